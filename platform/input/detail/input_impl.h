// The input system's state, shared by its SDL-free part (input_system.cpp) and its SDL part.
#pragma once

#include <memory>

#include "platform/input/input.h"
#include "touch_tracker.h"

namespace bw::input::detail {

class SdlInput;

struct InputImpl {
    InputOptions options;
    TouchTracker touches;
    int mouseFinger = -1;  // finger id of the touch the held mouse button makes, -1 when up
    Vec2 mousePosition;    // screen pixels, origin bottom left
    bool mouseHeld = false;
    std::unique_ptr<SdlInput> sdl;
    // SDL's finger ids to ours.
    struct Finger {
        bool used = false;
        long long sdlId = 0;
        int fingerId = 0;
    };
    Finger fingers[InputState::kMaxTouches];

    // kind 0 down, 1 move, 2 up, for a finger as SDL names it.
    void fingerEvent(int kind, long long sdlId, Vec2 position);

    InputImpl();
    ~InputImpl();
};

}  // namespace bw::input::detail

namespace bw {
struct InputSystem::Impl : input::detail::InputImpl {};
}  // namespace bw
