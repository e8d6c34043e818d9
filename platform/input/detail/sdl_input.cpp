/*
 * Bridges SDL to the input system: it starts the SDL subsystems, drains the event queue and turns
 * SDL's units and names into the engine's own. Each pump polls events into
 * InputSystem::handleSdlEvent, which passes keys, mouse and fingers on to the input system and
 * sends controller hot-plug events back to SdlInput, where the list of open controllers lives.
 * Only after the queue is empty is the first controller in that list read, so a controller added
 * or removed in a pump already counts in that same pump. Everything depends on the constructor
 * having succeeded: without it pump does nothing, and the flags it recorded decide what the
 * destructor shuts down.
 */
#include "sdl_input.h"

#include <cmath>
#include <string>

#include "input_impl.h"
#include "platform/sdl/sdl.h"

namespace bw::input::detail {

namespace {

constexpr unsigned kWanted = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER;

float stick(Sint16 raw, float deadZone) {
    float v = static_cast<float>(raw) / 32767.0f;
    // Sint16 reaches -32768, which divides to slightly below -1, hence the clamp.
    v = v < -1 ? -1 : (v > 1 ? 1 : v);
    float a = std::fabs(v);
    if (a < deadZone) return 0;
    float scaled = (a - deadZone) / (1 - deadZone);
    return v < 0 ? -scaled : scaled;
}

// Works on scancodes, which name a key's physical place, so W, A, S and D stay in the same spot on
// any keyboard layout. Return and keypad Enter give the same key. Anything unlisted becomes
// Key::None, which the callers must filter out before reporting a key.
Key keyOf(SDL_Scancode sc) {
    switch (sc) {
        case SDL_SCANCODE_UP:
            return Key::Up;
        case SDL_SCANCODE_DOWN:
            return Key::Down;
        case SDL_SCANCODE_LEFT:
            return Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Key::Right;
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Key::Return;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_L:
            return Key::L;
        case SDL_SCANCODE_F:
            return Key::F;
        case SDL_SCANCODE_H:
            return Key::H;
        case SDL_SCANCODE_P:
            return Key::P;
        case SDL_SCANCODE_M:
            return Key::M;
        case SDL_SCANCODE_R:
            return Key::R;
        case SDL_SCANCODE_N:
            return Key::N;
        case SDL_SCANCODE_C:
            return Key::C;
        case SDL_SCANCODE_G:
            return Key::G;
        case SDL_SCANCODE_Q:
            return Key::Q;
        case SDL_SCANCODE_E:
            return Key::E;
        case SDL_SCANCODE_F1:
            return Key::F1;
        case SDL_SCANCODE_F2:
            return Key::F2;
        case SDL_SCANCODE_F11:
            return Key::F11;
        case SDL_SCANCODE_F12:
            return Key::F12;
        case SDL_SCANCODE_0:
            return Key::Num0;
        case SDL_SCANCODE_1:
            return Key::Num1;
        case SDL_SCANCODE_2:
            return Key::Num2;
        case SDL_SCANCODE_3:
            return Key::Num3;
        case SDL_SCANCODE_4:
            return Key::Num4;
        case SDL_SCANCODE_5:
            return Key::Num5;
        case SDL_SCANCODE_6:
            return Key::Num6;
        case SDL_SCANCODE_7:
            return Key::Num7;
        case SDL_SCANCODE_8:
            return Key::Num8;
        case SDL_SCANCODE_9:
            return Key::Num9;
        case SDL_SCANCODE_LSHIFT:
            return Key::LeftShift;
        default:
            return Key::None;
    }
}

// Window coordinates (origin top left, window units) to screen pixels (origin bottom left).
Vec2 toScreen(Engine& e, Uint32 windowId, float x, float y) {
    // The fallback when the window can't be found or reports an empty size: scale 1 and the shared
    // screen height.
    const SharedState& sh = e.shared();
    float h = static_cast<float>(sh.screenHeight);
    float sx = 1, sy = 1;
    const sdl::Api* lib = sdl::loaded();
    if (SDL_Window* win = lib ? lib->SDL_GetWindowFromID(windowId) : nullptr) {
        int ww = 0, wh = 0, dw = 0, dh = 0;
        lib->SDL_GetWindowSize(win, &ww, &wh);
        lib->SDL_GL_GetDrawableSize(win, &dw, &dh);
        if (ww > 0 && wh > 0 && dw > 0 && dh > 0) {
            // On high-density displays the drawable has more pixels than the window has units. For
            // an 800x600 window with a 1600x1200 drawable, the point (100, 50) scales to (200,
            // 100) and flips to (200, 1100).
            sx = static_cast<float>(dw) / static_cast<float>(ww);
            sy = static_cast<float>(dh) / static_cast<float>(wh);
            h = static_cast<float>(dh);
        }
    }
    return {x * sx, h - y * sy};
}

// The event's w and h are in window units, so they serve only as a fallback; the drawable's pixel
// size replaces them when it is available.
void resized(Engine& e, Uint32 windowId, int w, int h) {
    const sdl::Api* lib = sdl::loaded();
    if (SDL_Window* win = lib ? lib->SDL_GetWindowFromID(windowId) : nullptr) {
        int dw = 0, dh = 0;
        lib->SDL_GL_GetDrawableSize(win, &dw, &dh);
        if (dw > 0 && dh > 0) {
            w = dw;
            h = dh;
        }
    }
    // An empty size is ignored and the last good one stays, so code dividing by the screen size
    // doesn't meet a zero from here.
    if (w <= 0 || h <= 0) return;
    e.shared().screenWidth = w;
    e.shared().screenHeight = h;
    e.application().screenWidth = w;
    e.application().screenHeight = h;
}

}  // namespace

// Any failure that returns early leaves started_ false and flags_ 0, which turns pump into a no-op
// and makes the destructor skip the SDL shutdown.
SdlInput::SdlInput(Log& log) : log_(log) {
    pads_.reserve(4);
    std::string why;
    if (!sdl::load(&why)) {
        log_.error("input: " + why);
        return;
    }
    // Held across both attempts and released by the early return too; the destructor takes the
    // same lock around its shutdown call.
    std::unique_lock lock(sdl::subsystemLock());
    if (sdl::api().SDL_InitSubSystem(kWanted) == 0) {
        // Records exactly what was started, because SDL counts subsystem starts and each one needs
        // a matching quit with the same flags.
        flags_ = kWanted;
    } else {
        log_.warning(std::string("input: no game controllers (") + sdl::api().SDL_GetError() + ")");
        if (sdl::api().SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) {
            // Keyboard, mouse and touch still work in this mode; the missing controller flag makes
            // controllerAdded return at once.
            flags_ = SDL_INIT_EVENTS;
        } else {
            log_.error(std::string("input: SDL events could not start: ") + sdl::api().SDL_GetError());
            return;
        }
    }
    lock.unlock();
    started_ = true;
    sdl::api()
        .SDL_StopTextInput();  // desktops start with it on; a text field turns it on while it has the focus
    // Controllers already plugged in arrive as added events on the first poll.
}

SdlInput::~SdlInput() {
    // Controllers must be closed while their subsystem is still running, so this comes before the
    // quit call.
    for (auto& p : pads_)
        if (p.controller) sdl::api().SDL_GameControllerClose(p.controller);
    if (flags_) {
        std::lock_guard lock(sdl::subsystemLock());
        sdl::api().SDL_QuitSubSystem(flags_);
    }
}

void SdlInput::pump(InputSystem& system, InputState& state, float deadZone) {
    if (!started_) return;
    // The platform's text input (the on-screen keyboard on a phone) follows the focused text field.
    if (state.textInputActive != textInput_) {
        // Remembers the last requested state, so SDL is told only when it changes and not on every
        // pump.
        textInput_ = state.textInputActive;
        if (textInput_)
            sdl::api().SDL_StartTextInput();
        else
            sdl::api().SDL_StopTextInput();
    }
    SDL_Event ev;
    while (sdl::api().SDL_PollEvent(&ev) == 1) system.handleSdlEvent(&ev);
    readGamepad(state, deadZone);
}

// deviceIndex is only a position in SDL's current device list and can shift as devices come and
// go. The instance id stays with the controller while it is connected, so that is what gets stored
// and compared.
void SdlInput::controllerAdded(int deviceIndex) {
    if (!(flags_ & SDL_INIT_GAMECONTROLLER) || !sdl::api().SDL_IsGameController(deviceIndex)) return;
    int id = sdl::api().SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (auto& p : pads_)
        if (p.instanceId == id) return;  // reported twice (start-up and hot-plug)
    SDL_GameController* c = sdl::api().SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        log_.warning(std::string("input: game controller could not open: ") + sdl::api().SDL_GetError());
        return;
    }
    // Appended at the end, so a newly plugged controller doesn't take over from the one being
    // read.
    pads_.push_back(Pad{c, id});
    const char* name = sdl::api().SDL_GameControllerName(c);
    log_.info(std::string("input: game controller ") + (name ? name : "?") + " connected");
}

// Takes an instance id, not a device index. An id that was never opened is ignored. Erasing keeps
// the order, so when the first controller leaves, the next oldest becomes the one readGamepad
// uses.
void SdlInput::controllerRemoved(int instanceId) {
    for (size_t i = 0; i < pads_.size(); ++i)
        if (pads_[i].instanceId == instanceId) {
            sdl::api().SDL_GameControllerClose(pads_[i].controller);
            pads_.erase(pads_.begin() + static_cast<long>(i));
            log_.info("input: game controller disconnected");
            return;
        }
}

void SdlInput::readGamepad(InputState& st, float deadZone) {
    constexpr int n = static_cast<int>(GamepadButton::Count);
    if (pads_.empty()) {
        // Resets only on the change from connected to disconnected, so that no stick or button
        // stays stuck. On later calls without a controller the gamepad state is left untouched,
        // and values set by other code survive.
        if (st.gamepadConnected) {
            st.gamepadConnected = false;
            st.gamepadLeftX = st.gamepadLeftY = st.gamepadLeftTrigger = st.gamepadRightTrigger = 0;
            for (int i = 0; i < n; ++i) st.padHeld[i] = false;
        }
        return;
    }
    SDL_GameController* c = pads_.front().controller;
    st.gamepadConnected = true;
    st.gamepadLeftX = stick(sdl::api().SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX), deadZone);
    st.gamepadLeftY =
        -stick(sdl::api().SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY), deadZone);  // +y up
    // Triggers rest at 0 and go one way. Values under 0.02 count as released, but the rest isn't
    // rescaled as it is for sticks: 0.05 stays 0.05.
    auto trigger = [c](SDL_GameControllerAxis a) {
        float v = static_cast<float>(sdl::api().SDL_GameControllerGetAxis(c, a)) / 32767.0f;
        return v < 0.02f ? 0.0f : (v > 1 ? 1.0f : v);
    };
    st.gamepadLeftTrigger = trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    st.gamepadRightTrigger = trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    // Indexed by GamepadButton's value, so the order here must follow that enum. If Count grew
    // beyond this list, the extra entries would be zero, which is SDL's A button.
    static constexpr SDL_GameControllerButton map[n] = {SDL_CONTROLLER_BUTTON_A,
                                                        SDL_CONTROLLER_BUTTON_B,
                                                        SDL_CONTROLLER_BUTTON_X,
                                                        SDL_CONTROLLER_BUTTON_Y,
                                                        SDL_CONTROLLER_BUTTON_BACK,
                                                        SDL_CONTROLLER_BUTTON_START,
                                                        SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                        SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
                                                        SDL_CONTROLLER_BUTTON_DPAD_UP,
                                                        SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                                        SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                                                        SDL_CONTROLLER_BUTTON_DPAD_RIGHT};
    for (int i = 0; i < n; ++i) {
        bool held = sdl::api().SDL_GameControllerGetButton(c, map[i]) != 0;
        // Compares with the previous read before padHeld is overwritten. Reads of up, down, down
        // set padDown only on the second; it is never cleared here.
        if (held && !st.padHeld[i]) st.padDown[i] = true;
        st.padHeld[i] = held;
    }
}

}  // namespace bw::input::detail

namespace bw {

// raw must point to a complete SDL_Event, and it is only read during the call.
void InputSystem::handleSdlEvent(const void* raw) {
    const SDL_Event& ev = *static_cast<const SDL_Event*>(raw);
    Engine& e = engine_;
    switch (ev.type) {
        case SDL_QUIT:
            e.application().Quit();
            break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    e.application().Quit();
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                // SDL can send both events for one resize; handling it twice just stores the same
                // size again.
                case SDL_WINDOWEVENT_RESIZED:
                    input::detail::resized(e, ev.window.windowID, ev.window.data1, ev.window.data2);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    // Checked against hasFocus first, so gaining focus that is already held sends
                    // nothing.
                    if (!e.application().hasFocus) e.sendFocus(true);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (e.application().hasFocus) e.sendFocus(false);
                    break;
                default:
                    break;
            }
            break;
        case SDL_APP_DIDENTERBACKGROUND:
            e.sendPause(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            e.sendPause(false);
            break;
        case SDL_TEXTINPUT:
            e.input().typeText(ev.text.text);
            break;
        case SDL_KEYDOWN: {
            // Editing keys repeat while held.
            if (ev.key.keysym.scancode == SDL_SCANCODE_BACKSPACE) ++e.input().backspaces;
            // A net count: two presses right and one left add up to +1.
            if (ev.key.keysym.scancode == SDL_SCANCODE_LEFT) --e.input().caretMoves;
            if (ev.key.keysym.scancode == SDL_SCANCODE_RIGHT) ++e.input().caretMoves;
            // Everything below runs once per physical press, so holding F11 doesn't keep flipping
            // full screen.
            if (ev.key.repeat) break;
            SDL_Scancode sc = ev.key.keysym.scancode;
            // Must come before keyOf, which has no entry for this key and would drop it. Its
            // release maps to Key::None and is ignored.
            if (sc == SDL_SCANCODE_AC_BACK || ev.key.keysym.sym == SDLK_AC_BACK) {
                backKey();
                break;
            }
            Key k = input::detail::keyOf(sc);
            if (k != Key::None) keyDown(k);
            if (k == Key::F11) e.application().setFullScreen(!e.application().fullScreen);
            break;
        }
        case SDL_KEYUP: {
            Key k = input::detail::keyOf(ev.key.keysym.scancode);
            if (k != Key::None) keyUp(k);
            break;
        }
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;  // a finger already reported as a touch
            mouseMove(input::detail::toScreen(e, ev.motion.windowID, static_cast<float>(ev.motion.x),
                                              static_cast<float>(ev.motion.y)));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            // The position is updated before the button, so a press or release lands where the
            // button event happened and not at the last motion.
            mouseMove(input::detail::toScreen(e, ev.button.windowID, static_cast<float>(ev.button.x),
                                              static_cast<float>(ev.button.y)));
            mouseButton(ev.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (ev.tfinger.touchId == SDL_MOUSE_TOUCHID) break;  // the mouse, already a touch
            // SDL gives finger positions as fractions of the window from the top left, so they
            // need the screen size and not toScreen. On a 1000x500 screen, (0.25, 0.2) becomes
            // (250, 400).
            float w = static_cast<float>(e.shared().screenWidth),
                  h = static_cast<float>(e.shared().screenHeight);
            Vec2 p{ev.tfinger.x * w, (1 - ev.tfinger.y) * h};
            impl_->fingerEvent(ev.type == SDL_FINGERDOWN ? 0 : (ev.type == SDL_FINGERUP ? 2 : 1),
                               static_cast<long long>(ev.tfinger.fingerId), p);
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index, while in the removed event below it is an instance id.
            // The null check matters because events can also be fed in without the pump.
            if (impl_->sdl) impl_->sdl->controllerAdded(ev.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (impl_->sdl) impl_->sdl->controllerRemoved(ev.cdevice.which);
            break;
        default:
            break;
    }
}

}  // namespace bw
