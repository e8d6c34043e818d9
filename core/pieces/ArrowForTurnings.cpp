/*
 * The offset comes from total game time, not from a running sum: at speed 0.6 it is 3 after 5 s.
 */
#include "ArrowForTurnings.h"

void ArrowForTurnings::Start() { renderer_ = GetComponent<bw::Renderer>(); }

void ArrowForTurnings::Update() {
    if (!renderer_) return;
    float t = static_cast<float>(engine().time().time);
    renderer_->material().SetTextureOffset("_BaseMap", {t * scrollSpeed, 1.0f});
}
