// SDL's event and game-controller subsystems: started and stopped here, events polled into a
// handler, game controllers opened on hot-plug and read into the shared input state.
#pragma once

#include <vector>

#include "platform/engine/engine.h"

union SDL_Event;
struct _SDL_GameController;

namespace bw {
class InputSystem;
}

namespace bw::input::detail {

class SdlInput {
public:
    explicit SdlInput(Log& log);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    bool started() const { return started_; }
    // Hands every queued event to the system, then reads the first game controller.
    void pump(InputSystem& system, InputState& state, float deadZone);
    void controllerAdded(int deviceIndex);
    void controllerRemoved(int instanceId);
    int controllers() const { return static_cast<int>(pads_.size()); }
    // Sticks, triggers and buttons of the first open controller into the state; edges from the
    // buttons' last held state.
    void readGamepad(InputState& state, float deadZone);

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        int instanceId = -1;
    };
    Log& log_;
    bool started_ = false;
    unsigned flags_ = 0;
    bool textInput_ = false;  // SDL's text input is on
    std::vector<Pad> pads_;
};

}  // namespace bw::input::detail
