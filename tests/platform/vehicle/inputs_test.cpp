// Where a bus's inputs come from: the keyboard, the gamepad, the on-screen controls, and the game's
// own overrides during a frame.
#include "tests/platform/vehicle/vehicle_fixture.h"

using namespace bw;
using bw::test::VehicleTest;

namespace {

// Stands one bus on the track and hands it to the input manager, so the tests act through
// engine.input() and read the result off the car's own input fields.
struct InputTest : VehicleTest {
    RCC_CarController* car = nullptr;
    void SetUp() override {
        VehicleTest::SetUp();
        track();
        car = bus(0, {100, 0, 0});
        ASSERT_NE(car, nullptr);
        // bus() has just set this to true; left that way, the manager would not touch the inputs
        // and key presses would change nothing.
        car->externalController = false;  // the player drives it
        seconds(0.5);
    }
};

// The second bus still has externalController set by bus(), so becoming the active vehicle does
// not depend on that flag.
TEST_F(InputTest, TheActiveVehicleIsTheOneEnabledLast) {
    EXPECT_EQ(RCC_CarController::activePlayerVehicle(engine), car);
    RCC_CarController* second = bus(1, {120, 0, 0});
    EXPECT_EQ(RCC_CarController::activePlayerVehicle(engine), second);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(RCC_CarController::activePlayerVehicle(engine), car) << "back to the one still there";
}

TEST_F(InputTest, KeysDriveBrakeSteerAndHoldTheHandbrake) {
    InputState& in = engine.input();
    in.pressKey(Key::W);
    engine.stepFrames(1);
    EXPECT_EQ(car->throttleInput, 1);
    EXPECT_EQ(car->brakeInput, 0);
    in.releaseKey(Key::W);
    in.pressKey(Key::Down);
    engine.stepFrames(1);
    EXPECT_EQ(car->throttleInput, 0);
    EXPECT_EQ(car->brakeInput, 1);
    in.releaseKey(Key::Down);
    in.pressKey(Key::D);
    engine.stepFrames(6);  // 0.1 s
    // The product has to stay below 1, where the steering ends, so this check holds only for a
    // keyboardSteerSpeed under 10.
    float settled = RCC_Settings::Instance(engine).keyboardSteerSpeed * 0.1f;
    EXPECT_NEAR(car->steerInput, settled, 0.02f) << "the keys swing the steering, not snap it";
    engine.stepFrames(60);
    EXPECT_EQ(car->steerInput, 1);
    in.releaseKey(Key::D);
    in.pressKey(Key::Left);
    // The steering has twice the way to go here, from 1 to -1, within one second.
    engine.stepFrames(60);
    EXPECT_EQ(car->steerInput, -1);
    in.releaseKey(Key::Left);
    in.pressKey(Key::Space);
    engine.stepFrames(1);
    EXPECT_EQ(car->handbrakeInput, 1);
}

TEST_F(InputTest, TheGamepadStickAndTriggersDrive) {
    InputState& in = engine.input();
    in.gamepadConnected = true;
    in.gamepadRightTrigger = 0.6f;
    in.gamepadLeftX = -0.5f;
    engine.stepFrames(1);
    EXPECT_FLOAT_EQ(car->throttleInput, 0.6f);
    EXPECT_FLOAT_EQ(car->steerInput, -0.5f);
}

TEST_F(InputTest, OnScreenControlsTakeOverWhileATouchIsActive) {
    RCC_Settings::Instance(engine).controllerType = RCC_Settings::SteeringWheel;
    SceneObject* canvas = engine.CreateObject("RCCCanvas");
    auto* mobile = canvas->AddComponent<RCC_MobileInputs>();
    ASSERT_TRUE(mobile->callMethod("setGas", MethodArg::ofFloat(0.8f)));
    mobile->setSteer(0.25f);
    InputState& in = engine.input();
    in.pressKey(Key::S);  // the keyboard says brake, the screen says go
    // The touch count picks the source: at 1 the screen's values apply and the held S key is
    // ignored.
    in.touchCount = 1;
    engine.stepFrames(1);
    EXPECT_FLOAT_EQ(car->throttleInput, 0.8f);
    EXPECT_FLOAT_EQ(car->brakeInput, 0);
    EXPECT_FLOAT_EQ(car->steerInput, 0.25f);
    in.touchCount = 0;
    // S is still held from above, which is why the brake goes straight to 1.
    engine.stepFrames(1);
    EXPECT_EQ(car->brakeInput, 1) << "no touch: the keyboard again";
    mobile->steerLeft(true);
    in.touchCount = 1;
    engine.stepFrames(1);
    EXPECT_EQ(car->steerInput, -1);
    mobile->steerLeft(false);
    engine.stepFrames(1);
    // Releasing the button gives 0, not the 0.25 from setSteer, so the button has replaced that
    // value.
    EXPECT_EQ(car->steerInput, 0);
}

// The game's jump aid: whenever the throttle is off, it asks for a full stop.
struct JumpBrake : Component {
    void Update() override {
        RCC_CarController* v = RCC_CarController::activePlayerVehicle(engine());
        // The 10 is far above the 1 a key gives, and it counts only if written after the player's
        // inputs and before the physics reads them.
        if (v && v->throttleInput <= 0) v->brakeInput = 10;
    }
};

TEST_F(InputTest, AComponentsOverrideDuringTheFrameDrivesThePhysics) {
    engine.CreateObject("Aid")->AddComponent<JumpBrake>();
    // Rolling without throttle: the aid's brake stops the bus, although the player brakes nothing.
    car->rigidbody()->setVelocity(car->transform().forward() * 10);
    seconds(4);
    EXPECT_NEAR(car->speed, 0, 0.2f);
    // The throttle stays at 0 after the stop, so the aid goes on braking a standing bus; that must
    // not select reverse.
    EXPECT_EQ(car->direction, 1) << "the aid's stop never turns into reverse";
    // Nobody clears the aid's 10 here: the brake comes free only because the player's inputs are
    // written afresh.
    engine.input().pressKey(Key::W);
    seconds(3);
    EXPECT_GT(car->speed, 10) << "with the throttle on, the aid leaves the brake alone";
}

TEST_F(InputTest, AnExternallyControlledVehicleKeepsItsOwnInputs) {
    car->externalController = true;
    car->throttleInput = 0.5f;
    // For a bus driven by the player, S would set the brake to 1.
    engine.input().pressKey(Key::S);
    engine.stepFrames(5);
    EXPECT_EQ(car->throttleInput, 0.5f);
    EXPECT_EQ(car->brakeInput, 0);
}

}  // namespace
