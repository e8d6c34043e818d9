/*
 * Gathers touch, mouse and key input, from SDL where it runs and from direct calls, and hands it
 * to the engine's InputState. Touches meet in one shared `touches` object with finger ids of its
 * own; fingerEvent() maps SDL ids to them, and a held mouse button acts as one more finger. In
 * each frame input() publishes the state and endOfFrame() clears it, while keys are written to the
 * state directly.
 */
#include "platform/input/input.h"

#include "detail/input_impl.h"
#include "detail/sdl_input.h"

namespace bw {

namespace input::detail {

InputImpl::InputImpl() = default;
InputImpl::~InputImpl() = default;

// Kind 0 is a down, 1 a move and any other value an end. Moves and ends for an SDL id that has no
// entry are ignored.
void InputImpl::fingerEvent(int kind, long long sdlId, Vec2 position) {
    Finger* f = nullptr;
    for (auto& x : fingers)
        if (x.used && x.sdlId == sdlId) f = &x;
    if (kind == 0) {
        if (f) touches.up(f->fingerId);  // a down without its up: end the old one first
        int id = touches.down(position);
        if (id < 0) return;
        if (!f)
            for (auto& x : fingers)
                if (!x.used) {
                    f = &x;
                    break;
                }
        if (!f) return;
        *f = Finger{true, sdlId, id};
        return;
    }
    if (!f) return;
    if (kind == 1) {
        touches.move(f->fingerId, position);
    } else {
        // The end carries a position too, so the touch goes there before it is lifted.
        touches.move(f->fingerId, position);
        touches.up(f->fingerId);
        f->used = false;
    }
}

}  // namespace input::detail

InputSystem::InputSystem(Engine& engine, InputOptions options)
    : engine_(engine), impl_(std::make_unique<Impl>()) {
    impl_->options = options;
    if (options.useSdl) {
        impl_->sdl = std::make_unique<input::detail::SdlInput>(engine.log());
        // A backend that did not start is dropped, so a null `sdl` is the one sign of running
        // without it.
        if (!impl_->sdl->started()) impl_->sdl.reset();
    }
}

InputSystem::~InputSystem() = default;

InputSystem& InputSystem::install(Engine& engine) {
    InputOptions o;
    o.useSdl = !engine.headless();
    return install(engine, o);
}

InputSystem& InputSystem::install(Engine& engine, InputOptions options) {
    // A second install returns the first system, and the options given then have no effect.
    if (auto* s = engine.system<InputSystem>()) return *s;
    return *engine.addSystem(std::make_unique<InputSystem>(engine, options));
}

void InputSystem::input(Engine& e) {
    InputState& st = e.input();
    // SDL goes first: it is handed this system, so touches and mouse moves it passes on are in the
    // report and the copies below in the same frame.
    if (impl_->sdl) impl_->sdl->pump(*this, st, impl_->options.stickDeadZone);
    impl_->touches.report(st);
    st.mousePosition = impl_->mousePosition;
    st.mouseHeld = impl_->mouseHeld;
}

void InputSystem::endOfFrame(Engine& e) {
    // Cleared here rather than at the start of the next frame, so that input given between two
    // frames (scripts, tests) is seen by the hooks of the frame that follows it.
    e.input().beginFrame();
}

int InputSystem::touchDown(Vec2 position) { return impl_->touches.down(position); }
void InputSystem::touchMove(int fingerId, Vec2 position) { impl_->touches.move(fingerId, position); }
void InputSystem::touchUp(int fingerId) { impl_->touches.up(fingerId); }
void InputSystem::touchCancel(int fingerId) { impl_->touches.cancel(fingerId); }
int InputSystem::activeTouches() const { return impl_->touches.active(); }

void InputSystem::mouseMove(Vec2 position) {
    impl_->mousePosition = position;
    if (impl_->mouseFinger >= 0) impl_->touches.move(impl_->mouseFinger, position);
}

void InputSystem::mouseButton(bool down) {
    auto& m = *impl_;
    // A repeated press or release changes nothing, so one hold never takes a second finger.
    if (down == m.mouseHeld) return;
    m.mouseHeld = down;
    if (down) {
        m.mouseFinger = m.touches.down(m.mousePosition);
    } else if (m.mouseFinger >= 0) {
        m.touches.move(m.mouseFinger, m.mousePosition);
        m.touches.up(m.mouseFinger);
        m.mouseFinger = -1;
    }
}

void InputSystem::keyDown(Key k) { engine_.input().pressKey(k); }
void InputSystem::keyUp(Key k) { engine_.input().releaseKey(k); }
void InputSystem::backKey() { engine_.input().backPressed = true; }

bool InputSystem::usingSdl() const { return impl_->sdl != nullptr; }
int InputSystem::gamepadCount() const { return impl_->sdl ? impl_->sdl->controllers() : 0; }

}  // namespace bw
