// The on-screen steering wheel: the player grabs it and turns it round its centre; the wheel's turn
// is the steering (RCC_MobileInputs), full lock at maxAngle either way. Let go, it springs back to
// the centre. Touch and mouse alike (the mouse is a touch to the input module).
#pragma once

#include "platform/engine/engine.h"

class OnScreenSteeringWheel : public bw::Component {
public:
    float maxAngle = 200;     // degrees of wheel turn that give full steering either way
    float returnSpeed = 600;  // degrees per second back to the centre once let go

    void OnPointerDown(const bw::PointerEvent& e) override;
    void OnPointerUp(const bw::PointerEvent& e) override;
    void Update() override;
    void OnDisable() override;

    float angle() const { return angle_; }  // degrees, right positive
    bool held() const { return held_; }

    static void fields(bw::Fields<OnScreenSteeringWheel>& f) {
        f("maxAngle", &OnScreenSteeringWheel::maxAngle);
        f("returnSpeed", &OnScreenSteeringWheel::returnSpeed);
    }

private:
    bool centre(bw::Vec2& out) const;
    // Angle of a screen point round the wheel's centre, degrees, counter-clockwise from +x.
    bool pointerAngle(bw::Vec2 p, float& out) const;
    void apply();

    bool held_ = false;
    int pointerId_ = -1;
    float angle_ = 0;      // degrees, right (clockwise) positive
    float grabAngle_ = 0;  // pointer angle last seen, degrees
    float applied_ = 2;    // steering last written, -1..1 (2: none yet)
};
