// The jump brake: full hold brake on the player's bus while no throttle is given.
#include "core/pieces/CarJump.h"
#include "pieces_fixture.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle.h"

namespace {

struct JumpTest : PiecesTest {
    bw::RCC_CarController* bus = nullptr;
    void SetUp() override {
        PiecesTest::SetUp();
        bw::RCC_SceneManager::install(engine);
        auto* o = engine.createUnbuilt("Bus", nullptr);
        o->AddComponent<bw::Rigidbody>();
        bus = o->AddComponent<bw::RCC_CarController>();
        bus->externalController = true;  // the test gives the inputs
        engine.finishBuild(o);
        engine.CreateObject("Ramp")->AddComponent<CarJump>();
        engine.stepFrames(1);
    }
};

TEST_F(JumpTest, BrakesWhileTheThrottleIsOff) {
    ASSERT_EQ(bw::RCC_CarController::activePlayerVehicle(engine), bus);
    struct Case {
        float throttle;
        float brakeBefore;
        float brakeAfter;
    } cases[] = {
        {0.0f, 0.0f, 10.0f},   // no throttle: hold brake
        {-0.5f, 0.2f, 10.0f},  // below zero counts as none
        {0.01f, 0.0f, 0.0f},   // any positive throttle leaves the brake alone
        {1.0f, 0.3f, 0.3f},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.throttle);
        bus->throttleInput = c.throttle;
        bus->brakeInput = c.brakeBefore;
        engine.stepFrames(1);
        EXPECT_FLOAT_EQ(bus->brakeInput, c.brakeAfter);
    }
}

TEST_F(JumpTest, WithoutAPlayerVehicleNothingHappens) {
    engine.DestroyImmediate(bus->gameObject());
    engine.stepFrames(3);
    EXPECT_EQ(bw::RCC_CarController::activePlayerVehicle(engine), nullptr);
}

}  // namespace
