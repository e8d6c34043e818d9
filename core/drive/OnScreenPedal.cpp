/*
 * Counts pointers so that overlapping touches give one onPress and one onRelease: 0 to 1 presses,
 * 1 to 2 and back does nothing, 1 to 0 releases.
 */
#include "OnScreenPedal.h"

void OnScreenPedal::OnPointerDown(const bw::PointerEvent&) {
    if (pointers_++ > 0) return;
    restScale_ = transform().localScale();
    transform().setLocalScale(restScale_ * pressedScale);
    onPress.Invoke();
}

void OnScreenPedal::OnPointerUp(const bw::PointerEvent&) {
    // An up event that arrives after OnDisable has cleared the count must not take it below zero.
    if (pointers_ == 0) return;
    if (--pointers_ > 0) return;
    letGo();
}

void OnScreenPedal::OnDisable() {
    if (pointers_ == 0) return;
    pointers_ = 0;
    letGo();
}

void OnScreenPedal::letGo() {
    transform().setLocalScale(restScale_);
    onRelease.Invoke();
}
