/*
 * Derives the texture offset from absolute game time rather than adding to it each frame; with no
 * renderer found, Update does nothing.
 */
#include "SavePointEffect.h"

void SavePointEffect::Start() { renderer_ = GetComponent<bw::Renderer>(); }

void SavePointEffect::Update() {
    if (!renderer_) return;
    float t = static_cast<float>(engine().time().time);
    renderer_->material().SetTextureOffset("_MainTex", {t * scrollSpeed, -t * scrollSpeed});
}
