/*
 * Punches the element's scale on a press and can animate its image's fill, both as tweens on the
 * same object.
 */
#include "ButtonClickEffect.h"

void ButtonClickEffect::Awake() {
    if (!_img) _img = GetComponent<bw::Image>();
}

void ButtonClickEffect::OnPointerDown(const bw::PointerEvent& e) {
    (void)e;
    // Any tween on the element counts, so a press during an earlier punch or a running fill is
    // ignored and punches do not pile up.
    if (bw::Tween::isTweening(gameObject()) || !_img || !_img->raycastTarget) return;
    bw::Tween::punchScale(gameObject(), bw::TweenArgs().y(1.0f).time(0.2f));
}

void ButtonClickEffect::OnPointerUp(const bw::PointerEvent& e) { (void)e; }

bw::Routine ButtonClickEffect::FillEffect(float fromVal, float to, float time, float delay, bw::Ease ease) {
    (void)delay;
    if (_img)
        bw::Tween::value(gameObject(),
                         bw::TweenArgs().from(fromVal).to(to).time(time).ease(ease).onUpdate("changeVal"));
    // The routine ends with this frame while the fill tween plays on.
    co_await bw::EndOfFrame();
}

void ButtonClickEffect::changeVal(float val) {
    if (_img) _img->fillAmount = val;
}
