/*
 * Turns key events and gamepad values into held state and per-frame edges. beginFrame clears the
 * edges but leaves held keys alone, so it must run before the frame's presses, releases and text
 * are fed in, or they are lost.
 */
#include "shared.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace bw {

float InputState::GetAxis(const char* name) const {
    std::string_view n(name);
    auto key = [this](Key k) { return GetKey(k) ? 1.0f : 0.0f; };
    auto clampAxis = [](float v) { return v < -1 ? -1.0f : (v > 1 ? 1.0f : v); };
    if (n == "Horizontal") {
        // Opposite keys cancel, and Right with D sums to 2, which the clamp brings back to 1.
        float v = key(Key::Right) + key(Key::D) - key(Key::Left) - key(Key::A);
        if (gamepadConnected) v += gamepadLeftX;
        return clampAxis(v);
    }
    if (n == "Vertical") {
        float v = key(Key::Up) + key(Key::W) - key(Key::Down) - key(Key::S);
        if (gamepadConnected) v += gamepadLeftY + gamepadRightTrigger - gamepadLeftTrigger;
        return clampAxis(v);
    }
    if (n == "Jump") {
        bool on = GetKey(Key::Space) || (gamepadConnected && padHeld[static_cast<int>(GamepadButton::A)]);
        return on ? 1.0f : 0.0f;
    }
    return 0;
}

void InputState::beginFrame() {
    std::memset(keyDown, 0, sizeof keyDown);
    std::memset(keyUp, 0, sizeof keyUp);
    std::memset(padDown, 0, sizeof padDown);
    backPressed = false;
    // Resetting the length is enough; the old bytes stay in typed and are overwritten.
    typedBytes = 0;
    backspaces = 0;
    caretMoves = 0;
}

void InputState::typeText(std::string_view utf8) {
    size_t room = static_cast<size_t>(kMaxTypedBytes - typedBytes);
    // With 1 byte of room and a two-byte character, n drops from 1 to 0 and nothing is appended.
    size_t n = std::min(room, utf8.size());
    // Never cut a character: step back over continuation bytes to the start of the one cut off.
    if (n < utf8.size())
        while (n > 0 && (static_cast<unsigned char>(utf8[n]) & 0xC0) == 0x80) --n;
    std::memcpy(typed + typedBytes, utf8.data(), n);
    typedBytes += static_cast<int>(n);
}

void InputState::pressKey(Key k) {
    int i = static_cast<int>(k);
    // A repeated press of a held key makes no new edge, though Escape still sets backPressed.
    if (!keyHeld[i]) keyDown[i] = true;
    keyHeld[i] = true;
    if (k == Key::Escape) backPressed = true;
}

void InputState::releaseKey(Key k) {
    int i = static_cast<int>(k);
    // A press and release within one frame leave both edges set and the key not held.
    if (keyHeld[i]) keyUp[i] = true;
    keyHeld[i] = false;
}

}  // namespace bw
