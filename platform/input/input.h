// Input: touches (the mouse acting as one touch), keys, gamepads, the input axes and the back key, read
// into engine.input() once a frame in the input phase. With a window (or when asked) the system owns
// SDL's event pump and also handles the window's own events: close quits the application, a resize
// updates the shared screen size, F11 switches full screen, focus changes reach every component.
//
// Headless, no SDL is touched: scripted input (InputState::pressKey, the touch calls below) keeps
// working, and the system only advances touch phases and clears the per-frame edges.
//
// Timing: events that arrive in a frame's input phase, and scripted input given between two frames,
// are seen by the hooks of that frame; the per-frame edges (key went down or up, back key, gamepad
// button went down) are cleared at the end of the frame. A touch shows Began in the first frame it
// is listed, then Moved or Stationary, then Ended (or Canceled) for one frame, and then it is gone.
#pragma once

#include <memory>

#include "platform/engine/engine.h"

namespace bw {

struct InputOptions {
    // Own SDL's event pump (events and game-controller subsystems only; the window is the renderer's).
    bool useSdl = false;
    float stickDeadZone = 0.15f;  // fraction of the stick's travel read as 0
};

class InputSystem : public System {
public:
    InputSystem(Engine& engine, InputOptions options);
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    // Adds the system to the engine (or returns the one already there). Without options it uses SDL
    // when the engine is not headless.
    static InputSystem& install(Engine& engine);
    static InputSystem& install(Engine& engine, InputOptions options);

    void input(Engine& engine) override;
    void endOfFrame(Engine& engine) override;

    // --- Touches, as the SDL pump reports them and as scripts and tests give them ---------------
    // Positions are screen pixels, origin bottom left. What these do shows in the next input phase.
    // A new touch; returns its finger id (the lowest free one), or -1 when all slots are taken.
    int touchDown(Vec2 position);
    void touchMove(int fingerId, Vec2 position);
    void touchUp(int fingerId);
    void touchCancel(int fingerId);
    int activeTouches() const;  // touches down or still to be reported

    // --- Mouse: its left button is one touch ------------------------------------------------------
    void mouseMove(Vec2 position);
    void mouseButton(bool down);

    // --- Keys ------------------------------------------------------------------------------------
    void keyDown(Key k);
    void keyUp(Key k);
    // Android's back key: the back edge without a key of its own.
    void backKey();

    bool usingSdl() const;
    int gamepadCount() const;  // game controllers open now

    // Handles one SDL event (an SDL_Event passed as void* so that no SDL header shows here);
    // the pump calls it, and tests use it to feed events without a device.
    void handleSdlEvent(const void* sdlEvent);

private:
    struct Impl;
    Engine& engine_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace bw
