/*
 * Scales the element on press and release, and drives the image's fill amount through a tween that
 * calls changeVal by name.
 */
#include "longSooth.h"

void longSooth::Awake() {
    if (!_img) _img = GetComponent<bw::Image>();
}

void longSooth::OnPointerDown(const bw::PointerEvent& e) {
    (void)e;
    if (bw::Tween::isTweening(gameObject()) || !_img || !_img->raycastTarget) return;
    transform().setLocalScale({0.95f, 0.9f, 0.95f});
}

void longSooth::OnPointerUp(const bw::PointerEvent& e) {
    (void)e;
    transform().setLocalScale(bw::Vec3::one());
}

// The routine ends at the end of the frame, not when the fill does; the tween carries on by
// itself.
bw::Routine longSooth::FillEffect(float fromVal, float to, float time, float delay, bw::Ease ease) {
    (void)delay;
    if (_img)
        bw::Tween::value(gameObject(),
                         bw::TweenArgs().from(fromVal).to(to).time(time).ease(ease).onUpdate("changeVal"));
    co_await bw::EndOfFrame();
}

void longSooth::changeVal(float val) {
    if (_img) _img->fillAmount = val;
}
