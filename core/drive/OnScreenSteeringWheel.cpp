/*
 * Turns the drag of one pointer round the wheel's centre into a steering value. OnPointerDown
 * picks the pointer and its starting angle, Update adds up the angle changes frame by frame or
 * springs the wheel back, and apply passes the result on when it has changed.
 */
#include "OnScreenSteeringWheel.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle.h"

namespace {
constexpr float kDeadCentre = 8.0f;  // pixels round the centre where the pointer's angle means nothing

// Keeps a step across the seam at 180 degrees small: from 179 to -179 the raw difference is -358,
// which becomes 2.
float wrap180(float a) {
    while (a > 180) a -= 360;
    while (a < -180) a += 360;
    return a;
}
}  // namespace

bool OnScreenSteeringWheel::centre(bw::Vec2& out) const {
    auto* rt = GetComponent<bw::RectTransform>();
    if (!rt || !rt->laidOut()) return false;
    out = rt->screenRect().center();
    return true;
}

bool OnScreenSteeringWheel::pointerAngle(bw::Vec2 p, float& out) const {
    bw::Vec2 c;
    if (!centre(c)) return false;
    bw::Vec2 d = p - c;
    if (d.length() < kDeadCentre) return false;
    out = std::atan2(d.y, d.x) * bw::kRad2Deg;
    return true;
}

void OnScreenSteeringWheel::OnPointerDown(const bw::PointerEvent& e) {
    // The first pointer keeps the wheel; later ones are ignored until it lets go.
    if (held_) return;
    held_ = true;
    pointerId_ = e.pointerId;
    if (!pointerAngle(e.position, grabAngle_)) grabAngle_ = 90;
}

void OnScreenSteeringWheel::OnPointerUp(const bw::PointerEvent& e) {
    if (e.pointerId == pointerId_) held_ = false;
}

void OnScreenSteeringWheel::OnDisable() {
    held_ = false;
    angle_ = 0;
    // Reset here directly, not through the spring, so that a wheel hidden in mid-turn does not
    // leave its last steering in force.
    transform().setLocalEulerAngles({0, 0, 0});
    bw::RCC_MobileInputs::setSteer(engine(), 0);
    applied_ = 0;
}

void OnScreenSteeringWheel::Update() {
    const bw::InputState& in = engine().input();
    if (held_) {
        const bw::Touch* touch = nullptr;
        for (int i = 0; i < in.touchCount; ++i)
            if (in.touches[i].fingerId == pointerId_) touch = &in.touches[i];
        float now = 0;
        if (touch && touch->phase != bw::TouchPhase::Ended && touch->phase != bw::TouchPhase::Canceled &&
            pointerAngle(touch->position, now)) {
            // Turning the pointer clockwise (a falling screen angle) turns the wheel to the right.
            angle_ = std::clamp(angle_ - wrap180(now - grabAngle_), -maxAngle, maxAngle);
            // Measuring from the last angle seen, not from the first grab, lets the sum pass 180
            // degrees and reach maxAngle.
            grabAngle_ = now;
        } else if (!touch) {
            held_ = false;  // the pointer went away without telling this element
        }
    }
    // Unscaled time lets the wheel return even at time scale 0; from 200 degrees at 600 per second
    // it takes a third of a second.
    if (!held_) angle_ = bw::moveTowards(angle_, 0, returnSpeed * engine().time().unscaledDeltaTime);
    apply();
}

void OnScreenSteeringWheel::apply() {
    // With maxAngle 200, a turn of 50 degrees gives 0.25.
    float steer = maxAngle > 0 ? std::clamp(angle_ / maxAngle, -1.0f, 1.0f) : 0.0f;
    if (steer == applied_) return;
    applied_ = steer;
    transform().setLocalEulerAngles({0, 0, -angle_});
    bw::RCC_MobileInputs::setSteer(engine(), steer);
}
