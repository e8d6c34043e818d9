#include <algorithm>
#include <cmath>

#include "platform/vehicle/vehicle.h"

namespace bw {

void RCC_InputManager::feed(Engine& engine, const RCC_Settings& settings, const MobileInputState& mobile,
                            float& keyboardSteer, RCC_CarController& v) {
    const InputState& in = engine.input();
    bool onScreen = settings.controllerType >= RCC_Settings::TouchScreen &&
                    settings.controllerType <= RCC_Settings::Joystick;
    if (onScreen && in.touchCount > 0) {
        v.throttleInput = std::clamp(mobile.gas, 0.0f, 1.0f);
        v.brakeInput = std::clamp(mobile.brake, 0.0f, 1.0f);
        v.steerInput = std::clamp(mobile.steer, -1.0f, 1.0f);
        v.handbrakeInput = std::clamp(mobile.handbrake, 0.0f, 1.0f);
        keyboardSteer = v.steerInput;
        return;
    }
    // Keys and the left stick share the "Vertical" axis; the triggers add to it.
    float vertical = in.GetAxis("Vertical");
    v.throttleInput = std::max(vertical, 0.0f);
    v.brakeInput = std::max(-vertical, 0.0f);
    float dt = engine.time().unscaledDeltaTime;
    float stick = in.gamepadConnected ? in.gamepadLeftX : 0;
    if (std::fabs(stick) > settings.gamepadDeadZone) {
        keyboardSteer = std::clamp(stick, -1.0f, 1.0f);  // a stick is already smooth
    } else {
        float keys = 0;
        if (in.GetKey(Key::Right) || in.GetKey(Key::D)) keys += 1;
        if (in.GetKey(Key::Left) || in.GetKey(Key::A)) keys -= 1;
        // Keys swing the steering at a steady rate, and back to the centre faster.
        float rate = settings.keyboardSteerSpeed * (keys == 0 || keys * keyboardSteer < 0 ? 2.0f : 1.0f);
        keyboardSteer = moveTowards(keyboardSteer, keys, rate * dt);
    }
    v.steerInput = keyboardSteer;
    bool handbrake =
        in.GetKey(Key::Space) || (in.gamepadConnected && in.padHeld[static_cast<int>(GamepadButton::X)]);
    v.handbrakeInput = handbrake ? 1.0f : 0.0f;
}

}  // namespace bw
