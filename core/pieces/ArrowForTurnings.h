// Scrolls the arrows of a turn sign along their texture.
#pragma once

#include "platform/engine/engine.h"
#include "platform/render/render.h"

class ArrowForTurnings : public bw::Component {
public:
    float scrollSpeed = 0.6f;  // texture repeats per second of game time

    void Start() override;
    void Update() override;

    static void fields(bw::Fields<ArrowForTurnings>& f) { f("scrollSpeed", &ArrowForTurnings::scrollSpeed); }

private:
    bw::Ref<bw::Renderer> renderer_;  // looked up when first enabled
};
