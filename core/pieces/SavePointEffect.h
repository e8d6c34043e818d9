// Scrolls the main texture of a save point's glow diagonally.
#pragma once

#include "platform/engine/engine.h"
#include "platform/render/render.h"

class SavePointEffect : public bw::Component {
public:
    float scrollSpeed = 0.6f;  // texture repeats per second of game time

    void Start() override;
    void Update() override;

    static void fields(bw::Fields<SavePointEffect>& f) { f("scrollSpeed", &SavePointEffect::scrollSpeed); }

private:
    bw::Ref<bw::Renderer> renderer_;  // looked up when first enabled
};
