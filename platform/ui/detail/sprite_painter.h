// A small painter for the UI's own sprites: shapes as signed distance functions (pixels, negative
// inside), filled with one pixel of anti-aliasing and composited over each other in straight alpha.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace bw::ui::detail {

// RGBA in 0..1, straight alpha, row 0 at the bottom.
struct Bitmap {
    int w = 0, h = 0;
    std::vector<float> px;
    // fringe: the colour fully transparent pixels carry, so that filtering at shape edges does not
    // darken them.
    Bitmap(int w, int h, Color fringe = Color{1, 1, 1, 0});
    void over(int x, int y, Color c, float coverage);
};

// How to draw one sprite: its size, slicing border (pixels), pixels per canvas unit, the colour of its
// transparent pixels, and the painting itself (run the first time the sprite is used).
struct SpriteRecipe {
    std::string name;
    int w = 0, h = 0;
    Vec4 border;
    float pixelsPerUnit = 1;
    Color fringe{1, 1, 1, 0};
    std::function<void(Bitmap&)> draw;
};

float sdCircle(Vec2 p, Vec2 c, float r);
float sdRoundBox(Vec2 p, Vec2 c, Vec2 half, float r);
float sdSegment(Vec2 p, Vec2 a, Vec2 b, float r);
float sdPolygon(Vec2 p, const Vec2* v, int n);
// A ring arc around c: radius to the middle of the stroke, half the stroke width, the direction of
// the arc's middle and half its opening (degrees); the ends are round.
float sdArc(Vec2 p, Vec2 c, float radius, float halfWidth, float midDeg, float halfOpeningDeg);
float sdStar(Vec2 p, Vec2 c, float outer, float inner, int points, float rotationDeg = 0);
float sdHeart(Vec2 p, Vec2 tip, float size);
Vec2 rotateAround(Vec2 p, Vec2 c, float deg);

inline float unite(float a, float b) { return a < b ? a : b; }
inline float cut(float a, float b) { return a > -b ? a : -b; }  // a without b
inline float meet(float a, float b) { return a > b ? a : b; }

// Vertical gradient from bottom (y0) to top (y1).
inline Color vgrad(float y, float y0, float y1, Color bottom, Color top) {
    float t = y1 > y0 ? clamp01((y - y0) / (y1 - y0)) : 0;
    return lerp(bottom, top, t);
}

template <class Sd, class Paint>
void paint(Bitmap& b, Sd sd, Paint colour) {
    for (int y = 0; y < b.h; ++y)
        for (int x = 0; x < b.w; ++x) {
            Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            float d = sd(p);
            if (d >= 0.5f) continue;
            float cov = d <= -0.5f ? 1.0f : 0.5f - d;
            b.over(x, y, colour(p), cov);
        }
}

// Every sprite the UI offers.
std::vector<SpriteRecipe> uiSpriteRecipes();

}  // namespace bw::ui::detail
