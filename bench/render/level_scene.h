// A level-sized scene for the renderer's figures: ground and roads, about 300 primitive objects, a
// bus of a few dozen primitives, passengers, cars, sky and fog, and a HUD of 40 elements with text.
#pragma once

#include <memory>
#include <vector>

#include "platform/render/render.h"

namespace bw::bench {

struct LevelScene {
    SceneObject* bus = nullptr;
    Camera* camera = nullptr;
    Light* sun = nullptr;
    std::vector<SceneObject*> cars;
    std::vector<Transform*> wheels;  // of the bus, spun as it drives
    MeshRenderer* water = nullptr;   // scrolls its texture
    MeshRenderer* arrows = nullptr;  // scrolls its texture
    int objects = 0;                 // scene objects with a mesh
};

LevelScene buildLevelScene(Engine& engine);
// Moves the bus, the cars and the camera to where they are at time t (s).
void animateLevel(LevelScene& scene, float t);

// The HUD: 40 elements (panels, bars, buttons and text) into the shared UI draw list, as the UI
// module would submit them each frame.
class Hud {
public:
    // Bakes the font from the installed DejaVu Sans Bold; false when it is missing.
    bool load();
    void fill(DrawList2D& list, int width, int height, float t);
    int elements() const { return elements_; }

private:
    void rect(DrawList2D& list, float x, float y, float w, float h, Color c);
    void text(DrawList2D& list, float x, float y, const char* s, Color c, float scale = 1.0f);
    ImagePtr atlas_;
    struct Glyph {
        float x0, y0, x1, y1;  // atlas pixels
        float xoff, yoff, advance;
    };
    Glyph glyphs_[96];
    int elements_ = 0;
};

}  // namespace bw::bench
