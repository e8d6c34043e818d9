// Keys into axes and edges, touches and the mouse as a touch, and SDL's events and game controllers.
#include <SDL.h>
#include <gtest/gtest.h>

#include <map>

#include "platform/input/input.h"

using namespace bw;

namespace {

// What the game's Update sees each frame.
struct Seen : Component {
    // A copy of the input taken during one Update. Edges last a single frame, so they are kept
    // here to be checked after the frame is over.
    struct Frame {
        float horizontal = 0, vertical = 0, jump = 0;
        bool rightDown = false, rightUp = false, back = false;
        int touches = 0;
        Touch first;
    };
    std::vector<Frame> frames;
    std::vector<bool> focus;
    void Update() override {
        const InputState& in = engine().input();
        Frame f;
        f.horizontal = in.GetAxis("Horizontal");
        f.vertical = in.GetAxis("Vertical");
        f.jump = in.GetAxis("Jump");
        f.rightDown = in.GetKeyDown(Key::Right);
        f.rightUp = in.GetKeyUp(Key::Right);
        f.back = in.backPressed;
        f.touches = in.touchCount;
        // Read only when there is a touch; otherwise first keeps its default values and says
        // nothing.
        if (in.touchCount > 0) f.first = in.GetTouch(0);
        frames.push_back(f);
    }
    void OnApplicationFocus(bool on) override { focus.push_back(on); }
    // Needs at least one stepped frame, since back() on an empty list is undefined.
    const Frame& last() const { return frames.back(); }
};

struct InputFixture : ::testing::Test {
    Engine engine;
    InputSystem* input = nullptr;
    Seen* seen = nullptr;
    void SetUp() override {
        input = &InputSystem::install(engine);
        seen = engine.CreateObject("Player")->AddComponent<Seen>();
    }
    // Runs one frame and returns what Update saw in it. The reference points into a growing
    // vector, so read it before the next step, which may move the elements.
    const Seen::Frame& step() {
        engine.stepFrames(1);
        return seen->last();
    }
};

// Installing without options leaves SDL out, so the tests on this fixture feed keys and touches in
// by hand.
TEST_F(InputFixture, HeadlessItTouchesNoSdl) { EXPECT_FALSE(input->usingSdl()); }

TEST_F(InputFixture, KeysPressedBetweenFramesGiveEdgesForOneFrameAndAxesWhileHeld) {
    engine.input().pressKey(Key::Right);
    const auto& f1 = step();
    EXPECT_TRUE(f1.rightDown);
    EXPECT_FLOAT_EQ(f1.horizontal, 1);
    const auto& f2 = step();
    EXPECT_FALSE(f2.rightDown);
    EXPECT_FLOAT_EQ(f2.horizontal, 1);
    // The release gives an up edge in the third frame and takes the axis back to 0 in that same
    // frame; by the fourth the edge is gone.
    input->keyUp(Key::Right);
    const auto& f3 = step();
    EXPECT_TRUE(f3.rightUp);
    EXPECT_FLOAT_EQ(f3.horizontal, 0);
    EXPECT_FALSE(step().rightUp);
}

TEST_F(InputFixture, AxesCombineTheirKeys) {
    struct Case {
        std::vector<Key> keys;
        float h, v, jump;
    };
    // Opposite keys cancel out, so Left with Right gives 0. Two keys for the same direction do not
    // add up: A with Left gives -1, not -2.
    const Case cases[] = {{{Key::Left}, -1, 0, 0},
                          {{Key::D}, 1, 0, 0},
                          {{Key::W}, 0, 1, 0},
                          {{Key::Down}, 0, -1, 0},
                          {{Key::Space}, 0, 0, 1},
                          {{Key::Left, Key::Right}, 0, 0, 0},
                          {{Key::A, Key::Left}, -1, 0, 0},
                          {{Key::Up, Key::D, Key::Space}, 1, 1, 1}};
    for (const Case& c : cases) {
        for (Key k : c.keys) input->keyDown(k);
        const auto& f = step();
        EXPECT_FLOAT_EQ(f.horizontal, c.h);
        EXPECT_FLOAT_EQ(f.vertical, c.v);
        EXPECT_FLOAT_EQ(f.jump, c.jump);
        for (Key k : c.keys) input->keyUp(k);
        // An extra frame with everything released, so that the next case starts from keys at rest.
        step();
    }
}

TEST_F(InputFixture, TheBackKeyIsAnEdgeFromEscapeOrAndroidsBack) {
    input->keyDown(Key::Escape);
    // Escape is still held in the second frame, yet back is reported only in the first.
    EXPECT_TRUE(step().back);
    EXPECT_FALSE(step().back);
    input->keyUp(Key::Escape);
    // Needs no matching release: one call gives one edge, and the next frame is clear again.
    input->backKey();
    EXPECT_TRUE(step().back);
    EXPECT_FALSE(step().back);
}

TEST_F(InputFixture, TheMouseIsTouchZeroThroughItsPhases) {
    input->mouseMove({100, 200});
    // Moving with no button down places the pointer but makes no touch.
    EXPECT_EQ(step().touches, 0);
    input->mouseButton(true);
    const auto& began = step();
    ASSERT_EQ(began.touches, 1);
    EXPECT_EQ(began.first.phase, TouchPhase::Began);
    EXPECT_EQ(began.first.fingerId, 0);
    EXPECT_EQ(began.first.position, (Vec2{100, 200}));
    EXPECT_EQ(step().first.phase, TouchPhase::Stationary);
    input->mouseMove({130, 190});
    const auto& moved = step();
    EXPECT_EQ(moved.first.phase, TouchPhase::Moved);
    // The delta is the move since the previous frame: 130 - 100 = 30 and 190 - 200 = -10.
    EXPECT_EQ(moved.first.deltaPosition, (Vec2{30, -10}));
    EXPECT_TRUE(engine.input().mouseHeld);
    input->mouseButton(false);
    const auto& ended = step();
    // The frame of the release still lists the touch, as Ended, so the game can react to it; it
    // leaves the list one frame later.
    ASSERT_EQ(ended.touches, 1);
    EXPECT_EQ(ended.first.phase, TouchPhase::Ended);
    EXPECT_EQ(step().touches, 0);
}

TEST_F(InputFixture, AClickWithinOneFrameStillBeginsBeforeItEnds) {
    input->mouseButton(true);
    input->mouseButton(false);
    // Both changes arrive before a single frame, but the phases are spread over two, so a quick
    // click is not lost to code that waits for Began.
    EXPECT_EQ(step().first.phase, TouchPhase::Began);
    EXPECT_EQ(step().first.phase, TouchPhase::Ended);
    EXPECT_EQ(step().touches, 0);
}

TEST_F(InputFixture, FingersGetTheLowestFreeIdsAndAreListedOldestFirst) {
    int a = input->touchDown({10, 10});
    int b = input->touchDown({20, 20});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    step();
    input->touchUp(a);
    step();  // a is reported Ended
    step();  // and gone
    int c = input->touchDown({30, 30});
    // Id 0 is free again only once its Ended frame has passed; the new finger then takes it in
    // preference to 2.
    EXPECT_EQ(c, 0);
    step();
    const InputState& in = engine.input();
    ASSERT_EQ(in.touchCount, 2);
    // The place in the list is not the id: the older finger 1 comes first and the newer finger 0
    // second.
    EXPECT_EQ(in.touches[0].fingerId, 1);
    EXPECT_EQ(in.touches[1].fingerId, 0);
    EXPECT_EQ(in.touches[1].phase, TouchPhase::Began);
    input->touchCancel(b);
    step();
    // The reference is to the engine's live state, so it shows the new phase without being fetched
    // again.
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Canceled);
}

// --- SDL -----------------------------------------------------------------------------------------

struct SdlFixture : ::testing::Test {
    Engine engine;
    InputSystem* input = nullptr;
    Seen* seen = nullptr;
    void SetUp() override {
        InputOptions o;
        o.useSdl = true;
        input = &InputSystem::install(engine, o);
        // Skipping here also keeps the test body from running, which matters because seen is still
        // null at this point.
        if (!input->usingSdl()) GTEST_SKIP() << "SDL's event subsystem is not available here";
        // SDL's event queue belongs to the whole process, so events left by an earlier test would
        // otherwise be read as input of this one.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        seen = engine.CreateObject("Player")->AddComponent<Seen>();
    }
    // SDL_PushEvent copies the event into the queue, so a local one will do. It returns 1 when
    // queued, 0 when filtered out and a negative value on error, hence the exact comparison.
    void push(SDL_Event ev) { ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError(); }
    // Builds a key event with scancode, key symbol and state agreeing with each other; the rest
    // stays zero, so it is not a repeat unless the caller marks it as one.
    static SDL_Event key(Uint32 type, SDL_Scancode sc) {
        SDL_Event ev{};
        ev.type = type;
        ev.key.keysym.scancode = sc;
        ev.key.keysym.sym = SDL_GetKeyFromScancode(sc);
        ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        return ev;
    }
    // For a size change the two numbers are width and height; the other window events here leave
    // them at 0.
    static SDL_Event window(Uint8 what, int a = 0, int b = 0) {
        SDL_Event ev{};
        ev.type = SDL_WINDOWEVENT;
        ev.window.event = what;
        ev.window.data1 = a;
        ev.window.data2 = b;
        return ev;
    }
};

TEST_F(SdlFixture, KeyEventsBecomeKeysAxesAndTheBackEdge) {
    push(key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT));
    engine.stepFrames(1);
    EXPECT_TRUE(seen->last().rightDown);
    EXPECT_FLOAT_EQ(seen->last().horizontal, 1);
    SDL_Event repeat = key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT);
    // A held key sends further down events marked as repeats; these must not produce a second down
    // edge.
    repeat.key.repeat = 1;
    push(repeat);
    engine.stepFrames(1);
    EXPECT_FALSE(seen->last().rightDown);
    push(key(SDL_KEYUP, SDL_SCANCODE_RIGHT));
    // Queued with the release above, so one frame has to deliver both edges.
    push(key(SDL_KEYDOWN, SDL_SCANCODE_AC_BACK));
    engine.stepFrames(1);
    EXPECT_TRUE(seen->last().rightUp);
    EXPECT_TRUE(seen->last().back);
    EXPECT_FLOAT_EQ(seen->last().horizontal, 0);
}

TEST_F(SdlFixture, WindowEventsReachTheApplication) {
    std::vector<bool> fullScreen;
    engine.application().fullScreenHandler = [&](bool on) { fullScreen.push_back(on); };
    push(key(SDL_KEYDOWN, SDL_SCANCODE_F11));
    push(window(SDL_WINDOWEVENT_SIZE_CHANGED, 1920, 1080));
    push(window(SDL_WINDOWEVENT_FOCUS_LOST));
    push(window(SDL_WINDOWEVENT_FOCUS_LOST));  // told twice, heard once
    engine.stepFrames(1);
    EXPECT_EQ(fullScreen, (std::vector<bool>{true}));
    // The new size has to reach both the shared state and the application, which hold their own
    // copies.
    EXPECT_EQ(engine.shared().screenWidth, 1920);
    EXPECT_EQ(engine.shared().screenHeight, 1080);
    EXPECT_EQ(engine.application().screenWidth, 1920);
    EXPECT_EQ(seen->focus, (std::vector<bool>{false}));
    push(window(SDL_WINDOWEVENT_FOCUS_GAINED));
    engine.stepFrames(1);
    EXPECT_EQ(seen->focus, (std::vector<bool>{false, true}));
    EXPECT_FALSE(engine.application().quitRequested());
    push(window(SDL_WINDOWEVENT_CLOSE));
    // Closing the window only raises the quit request; the engine can still be stepped.
    engine.stepFrames(1);
    EXPECT_TRUE(engine.application().quitRequested());
}

TEST_F(SdlFixture, MouseAndFingerEventsBecomeTouches) {
    // The positions below depend on this size: mouse rows are flipped against the height and
    // finger positions are fractions of it.
    engine.shared().screenWidth = 1280;
    engine.shared().screenHeight = 720;
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 100;
    down.button.y = 20;  // window rows count from the top
    push(down);
    SDL_Event fromFinger = down;
    fromFinger.button.which = SDL_TOUCH_MOUSEID;  // the same finger again, as a mouse: ignored
    push(fromFinger);
    engine.stepFrames(1);
    ASSERT_EQ(seen->last().touches, 1);
    // 720 - 20 = 700, as the game counts rows from the bottom.
    EXPECT_EQ(seen->last().first.position, (Vec2{100, 700}));

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 1;
    // SDL's finger ids can be any number; 77 becomes 1 here, the lowest id free while the mouse
    // holds 0.
    finger.tfinger.fingerId = 77;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    push(finger);
    engine.stepFrames(1);
    const InputState& in = engine.input();
    ASSERT_EQ(in.touchCount, 2);
    EXPECT_EQ(in.touches[1].fingerId, 1);
    // 0.5 * 1280 = 640 across and (1 - 0.25) * 720 = 540 up.
    EXPECT_EQ(in.touches[1].position, (Vec2{640, 540}));
    // Only the type changes; the same touch and finger ids are what match the release to its
    // press.
    finger.type = SDL_FINGERUP;
    push(finger);
    SDL_Event up = down;
    up.type = SDL_MOUSEBUTTONUP;
    push(up);
    engine.stepFrames(1);
    EXPECT_EQ(in.touches[0].phase, TouchPhase::Ended);
    EXPECT_EQ(in.touches[1].phase, TouchPhase::Ended);
    engine.stepFrames(1);
    EXPECT_EQ(in.touchCount, 0);
}

TEST_F(SdlFixture, AVirtualGameControllerIsOpenedReadAndLetGo) {
    int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
    // A negative index means that no virtual device could be made, in which case the test is
    // skipped and not failed.
    if (device < 0) GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
    // The test's own handle, used to set the axes and buttons that the input system reads through
    // the controller.
    SDL_Joystick* joy = SDL_JoystickOpen(device);
    ASSERT_NE(joy, nullptr) << SDL_GetError();
    // The input system notices the new device while a frame runs, so one has to pass before the
    // count is right.
    engine.stepFrames(1);
    EXPECT_EQ(input->gamepadCount(), 1);
    EXPECT_TRUE(engine.input().gamepadConnected);

    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // pushed up
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    engine.stepFrames(1);
    const InputState& in = engine.input();
    EXPECT_FLOAT_EQ(in.gamepadLeftX, 1);
    // SDL counts a stick's vertical axis downwards, so the sign is turned. The full -32768 must
    // come out as exactly 1 although the positive side ends at 32767.
    EXPECT_FLOAT_EQ(in.gamepadLeftY, 1);
    EXPECT_FLOAT_EQ(in.gamepadRightTrigger, 1);
    EXPECT_TRUE(in.padHeld[static_cast<int>(GamepadButton::A)]);
    // The stick and button A also feed the Horizontal and Jump axes, so game code reads them just
    // as it reads keys.
    EXPECT_FLOAT_EQ(seen->last().horizontal, 1);
    EXPECT_FLOAT_EQ(seen->last().jump, 1);
    // 3000 of 32767 is about 0.09 of full travel, and it must read as exactly 0.
    SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
    engine.stepFrames(1);
    EXPECT_FLOAT_EQ(in.gamepadLeftX, 0);

    SDL_JoystickClose(joy);
    SDL_JoystickDetachVirtual(device);
    // As with attaching, the removal is noticed only when a frame runs.
    engine.stepFrames(1);
    EXPECT_EQ(input->gamepadCount(), 0);
    EXPECT_FALSE(in.gamepadConnected);
    EXPECT_FLOAT_EQ(seen->last().horizontal, 0);
}

}  // namespace
