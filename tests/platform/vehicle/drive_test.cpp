// Driving the easy bus (B1) on the test track: the ramp, reverse, holding brakes, control taken
// away, the kinematic switch, the steering lock, bumps, damage and a thin trigger at top speed.
#include "tests/platform/physics/physics_fixture.h"
#include "tests/platform/vehicle/vehicle_fixture.h"

using namespace bw;
using bw::test::ContactLog;
using bw::test::VehicleTest;

namespace {

// Drives one bus through scripted inputs and checks how it moves, stops, steers and collides. Most
// tests call start first, which builds the track, places the bus and lets it settle; car is null
// until then. They then set throttle, brake and steering in that order with inputs, or gain speed
// with accelerateTo, which leaves the throttle pressed. Inputs stay in force while frames are
// stepped, so a test has to change them itself before the next phase. State is read from the car,
// its wheels and its transform.
struct DriveTest : VehicleTest {
    RCC_CarController* car = nullptr;
    void start(Vec3 at, float yaw = 0) {
        track();
        car = bus(0, at, yaw);
        ASSERT_NE(car, nullptr);
        seconds(1);
    }
};

TEST_F(DriveTest, TheRampLaunchesIt) {
    start({-30, 0, -60});  // the ramp rises from z = 113 to 2 m at z = 127
    int airborneSteps = 0, longest = 0;
    float highest = 0;
    inputs(car, 1, 0, 0);
    // Gives up after 1200 frames, 20 s, or ends once the bus is well past the ramp.
    for (int i = 0; i < 60 * 20 && car->transform().position().z < 200; ++i) {
        engine.stepFrames(1);
        bool anyDown = false;
        for (auto* w : car->wheels()) anyDown = anyDown || w->isGrounded;
        // Counts frames in a row with no wheel down; a single wheel touching starts the count
        // again. The longest run is kept, so small hops don't add up.
        airborneSteps = anyDown ? 0 : airborneSteps + 1;
        longest = std::max(longest, airborneSteps);
        highest = std::max(highest, car->transform().position().y);
    }
    EXPECT_GT(longest, 20) << "a third of a second or more with no wheel on anything";
    // The ramp ends at 2 m, so merely rolling off its edge would not be enough.
    EXPECT_GT(highest, 2.05f) << "higher than the ramp's top";
    inputs(car, 0, 1, 0);
    seconds(5);
    EXPECT_GT(car->transform().up().y, 0.95f) << "it lands on its wheels";
}

TEST_F(DriveTest, HoldingTheBrakeAtAStandstillReversesAndTheThrottleGoesForwardAgain) {
    start({100, 0, 0});
    inputs(car, 0, 1, 0);
    // Still within the time for which a held brake only brakes; the next 3 s take it past that.
    seconds(0.3);
    EXPECT_EQ(car->direction, 1) << "a short press only brakes";
    seconds(3);
    EXPECT_EQ(car->direction, -1);
    // Speed carries a sign: below zero means backwards.
    EXPECT_LT(car->speed, -5);
    EXPECT_GE(car->speed, -car->maxReverseSpeed - 1) << "reverse has its own top speed";
    EXPECT_LT(car->transform().position().z, -2);
    inputs(car, 1, 0, 0);
    // Long enough to cancel the backward motion first and then pick up speed forwards.
    seconds(4);
    EXPECT_EQ(car->direction, 1);
    EXPECT_GT(car->speed, 5);
}

TEST_F(DriveTest, ABrakeInputOfTenHoldsAFullStopAndNeverReverses) {
    start({100, 0, 0});
    ASSERT_TRUE(accelerateTo(car, 50));
    // A plain brake input runs from 0 to 1, and holding 1 at a standstill reverses. This larger
    // value has to hold the bus instead.
    inputs(car, 0, 10, 0);
    // Covers the stop from 50 km/h and then a wait well beyond the moment a normal brake would
    // have switched to reverse.
    seconds(8);
    EXPECT_NEAR(car->speed, 0, 0.1f);
    EXPECT_EQ(car->direction, 1);
    Vec3 at = car->transform().position();
    seconds(2);
    EXPECT_LT(distance(at, car->transform().position()), 0.02f);
}

TEST_F(DriveTest, WithoutControlItIgnoresTheInputsAndBrakesToAStandstill) {
    start({100, 0, 0});
    ASSERT_TRUE(accelerateTo(car, 50));
    car->canControl = false;  // the throttle stays pressed
    seconds(8);
    EXPECT_NEAR(car->speed, 0, 0.1f);
    Vec3 at = car->transform().position();
    // Steering is tried as well as the throttle, so both inputs are shown to be ignored.
    car->steerInput = 1;
    seconds(2);
    EXPECT_LT(distance(at, car->transform().position()), 0.02f);
    // The throttle has been pressed since accelerateTo, so handing control back is enough to set
    // the bus moving.
    car->canControl = true;
    seconds(2);
    EXPECT_GT(car->speed, 5);
}

TEST_F(DriveTest, TheKinematicSwitchFreezesItWhereItIs) {
    start({100, 0, 0});
    ASSERT_TRUE(accelerateTo(car, 40));
    car->rigidbody()->setIsKinematic(true);
    // Read straight after the switch with no frame between, so even one step of further motion
    // would show.
    Vec3 at = car->transform().position();
    Quat rot = car->transform().rotation();
    seconds(3);
    // Compared exactly: a kinematic body isn't moved by forces, so no tolerance is needed.
    EXPECT_EQ(car->transform().position(), at);
    EXPECT_EQ(car->transform().rotation(), rot);
    EXPECT_EQ(car->speed, 0);
    car->rigidbody()->setIsKinematic(false);
    seconds(2);
    EXPECT_GT(car->transform().position().z, at.z + 2) << "released, it drives off from rest";
}

TEST_F(DriveTest, TheSteeringLockNarrowsWithSpeed) {
    start({100, 0, -150});
    inputs(car, 0, 0, 1);
    seconds(1.5);
    // Read without throttle, so this is the lock of a standing bus. The sign depends on the side,
    // hence fabs below.
    float lockAtRest = car->wheels()[0]->steerAngle;
    EXPECT_NEAR(std::fabs(lockAtRest), car->steerAngle, 0.5f);
    // Straightens the wheels again, so that the run up to 85 km/h goes along the lane.
    inputs(car, 0, 0, 0);
    ASSERT_TRUE(accelerateTo(car, 85));
    // The throttle stays on, or the bus would slow down and its lock would widen again.
    inputs(car, 1, 0, 1);
    seconds(1);
    float front = 0;
    for (auto* w : car->wheels())
        if (w->steer) front = std::max(front, std::fabs(w->steerAngle));
    // With a high-speed lock of 8 degrees, the greatest angle must lie between 4 and 10.5.
    EXPECT_LT(front, car->highSpeedSteerAngle + 2.5f);
    EXPECT_GT(front, car->highSpeedSteerAngle * 0.5f);
    EXPECT_GT(car->transform().up().y, 0.97f) << "full lock at speed does not tip it";
}

TEST_F(DriveTest, AntiRollBarsKeepTheBodyFlatterInATurn) {
    track();
    // Runs the same turn for any bar strength and returns the lean. The two runs use lanes 240 m
    // apart, because the first bus is still there during the second.
    auto rollInTurn = [&](float bars, float x) {
        RCC_CarController* c = bus(0, {x, 0, -150});
        c->antiRollFront = c->antiRollRear = bars;
        c->setEnabled(false);  // set up again with these bars
        c->setEnabled(true);
        seconds(0.5);
        EXPECT_TRUE(accelerateTo(c, 40, 30));
        inputs(c, 0.5f, 0, 0.6f);
        seconds(3);
        // The height of the body's right-hand direction is the sine of its lean: 0 is level, and
        // 0.01 is a little over half a degree.
        return std::fabs(c->transform().right().y);  // how far the body leans over
    };
    float with = rollInTurn(90000, -120);
    float without = rollInTurn(0, 120);
    // There has to be some lean without bars, or the comparison below would say nothing about
    // them.
    EXPECT_GT(without, 0.002f) << "a turn leans the body out";
    // The bars must take away more than a fifth: from 0.010 to below 0.008, say.
    EXPECT_LT(with, without * 0.8f) << with << " vs " << without;
}

TEST_F(DriveTest, OverTheSpeedBumpTheSpringsTakeItAndItDrivesOn) {
    start({0, 0, 20});  // the bump lies across x = -4..4 at z = 60
    ASSERT_TRUE(accelerateTo(car, 30));
    inputs(car, 0.4f, 0, 0);
    float most = 0;
    for (int i = 0; i < 60 * 6; ++i) {
        engine.stepFrames(1);
        // Takes the deepest compression of any wheel in any frame, since the axles meet the bump
        // at different moments.
        for (auto* w : car->wheels()) most = std::max(most, w->compression);
    }
    EXPECT_GT(car->transform().position().z, 75);
    // Read once the bump is behind, as the measure of a spring on flat ground.
    float standing = car->wheels()[0]->compression;
    EXPECT_GT(most, standing + 0.05f) << "the bump pushed a spring in";
    EXPECT_GT(car->transform().up().y, 0.99f);
}

TEST_F(DriveTest, HittingAWallDamagesItAndTheDamageCanBeReset) {
    track();  // the wall stands across x = 59.5..60.5, z = 180..220: come at it from the side
    // A yaw of 90 degrees faces it towards +x. At z = 210 it is in line with the wall, with about
    // 70 m to gain speed.
    car = bus(0, {-10, 0, 210}, 90);
    seconds(1);
    ASSERT_TRUE(accelerateTo(car, 35, 10));
    inputs(car, 1, 0, 0);
    // Stops at the first damage, or after 8 s if there is none.
    for (int i = 0; i < 60 * 8 && car->damage == 0; ++i) engine.stepFrames(1);
    EXPECT_GT(car->damage, 0);
    EXPECT_LT(car->transform().position().x, 59.5f) << "the wall stopped it";
    car->ResetDamage();
    EXPECT_EQ(car->damage, 0);
}

TEST_F(DriveTest, AThinTriggerAtTopSpeedIsEnteredAndLeftOnce) {
    start({100, 0, -150});
    SceneObject* gate = engine.CreateObject("Gate");
    gate->transform().setPosition({100, 2, 900});
    auto* box = gate->AddComponent<BoxCollider>();
    // Only half a metre deep. At 80 km/h and 60 frames a second a bus moves 0.37 m per frame, so
    // it has very little time to be noticed.
    box->setSize({6, 4, 0.5f});
    box->setIsTrigger(true);
    auto* gateLog = gate->AddComponent<ContactLog>();
    auto* busLog = car->gameObject()->AddComponent<ContactLog>();
    ASSERT_TRUE(accelerateTo(car, car->maxSpeed * 0.97f));
    // Makes sure the bus gained its speed before the gate and not while passing through it.
    ASSERT_LT(car->transform().position().z, 880);
    for (int i = 0; i < 60 * 60 && car->transform().position().z < 930; ++i) engine.stepFrames(1);
    // Tells a bus that got through from a loop that ran out of its 60 s.
    ASSERT_GT(car->transform().position().z, 930);
    EXPECT_GT(car->speed, car->maxSpeed * 0.95f);
    // The whole log is compared, so a repeated call, the wrong order or a contact with anything
    // else fails too.
    EXPECT_EQ(busLog->calls, (std::vector<std::string>{"Enter:Gate", "Exit:Gate"}));
    EXPECT_EQ(gateLog->count("Enter:Bus"), 1u);
    EXPECT_EQ(gateLog->count("Exit:Bus"), 1u);
    EXPECT_EQ(gateLog->count("Enter:DashCollider"), 0u) << "two triggers never report each other";
}

TEST_F(DriveTest, WheelModelsSpinForwardAndSteer) {
    start({100, 0, 0});
    RCC_WheelCollider* front = nullptr;
    // Any steered wheel will do; the last one found is kept.
    for (auto* w : car->wheels())
        if (w->steer) front = w;
    ASSERT_NE(front, nullptr);
    Transform* model = front->transform().GetChild(0);
    inputs(car, 0.5f, 0, 1);
    seconds(1.5);
    EXPECT_GT(front->rpm, 10);
    // The model's axle turned with the steering (spinning leaves the axle where it is).
    Vec3 axle = model->localRotation() * Vec3::right();
    // At rest the axle points along +x. Turned right by an angle, its z becomes minus the sine of
    // it, so -0.4 means more than about 23.6 degrees.
    EXPECT_LT(axle.z, -0.4f) << "a right turn swings the axle's outer end back";
    EXPECT_GT(front->rotation, 0.5f) << "rolled forwards";
}

}  // namespace
