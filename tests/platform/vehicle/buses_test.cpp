// The ten buses from their content files: each reaches its top speed, stops within the distance its
// tuning implies, steers the right way, stands still when parked and carries what the game uses.
#include <limits>
#include <set>

#include "tests/platform/vehicle/vehicle_fixture.h"

using namespace bw;
using bw::test::headingOf;
using bw::test::VehicleTest;

namespace {

// A clear lane of the test track, well away from its features.
constexpr Vec3 kLane{100, 0, -150};

// Runs each test once for each bus, the parameter being its index from zero. Every test starts
// with a bus that stands settled in the clear lane and is ready to drive. If an ASSERT in SetUp
// fails, the test body is not run, so the tests use car without checking it.
class BusTable : public VehicleTest, public ::testing::WithParamInterface<int> {
protected:
    RCC_CarController* car = nullptr;
    void SetUp() override {
        VehicleTest::SetUp();
        track();
        car = bus(GetParam(), kLane);
        ASSERT_NE(car, nullptr);
        seconds(1);  // settle on the springs
        ASSERT_TRUE(car->isReady());
    }
};

TEST_P(BusTable, ReachesItsTopSpeedOnFlatGroundAndNoMore) {
    float top = car->maxSpeed;
    ASSERT_TRUE(accelerateTo(car, 0.95f * top, 100))
        << car->displayName << " got to " << car->speed << " km/h";
    // Starts from the speed just reached, then follows the highest one over the next 600 frames,
    // 10 s, with the throttle still pressed.
    float fastest = car->speed;
    int gearAtTop = car->currentGear;
    for (int i = 0; i < 600; ++i) {
        engine.stepFrames(1);
        fastest = std::max(fastest, car->speed);
    }
    // With a top speed of 80 km/h the fastest moment may reach 81.6, and the speed at the end must
    // be at least 76.
    EXPECT_LE(fastest, top * 1.02f) << car->displayName;
    EXPECT_GE(car->speed, top * 0.95f);
    // Gears count from zero. A box with three or more ratios must have reached index 2; one with
    // two ratios can only reach index 1, hence the minimum.
    EXPECT_GE(gearAtTop, std::min(2, static_cast<int>(car->gearRatios.size()) - 1))
        << "the gearbox worked its way up";
    Vec3 p = car->transform().position();
    EXPECT_NEAR(p.x, kLane.x, 1.5f) << "it runs straight";
    EXPECT_GT(car->transform().up().y, 0.99f);
}

TEST_P(BusTable, StopsUnderFullBrakeWithinTheDistanceItsTuningImplies) {
    // A slow bus can't reach 70: with a top speed of 60 km/h it brakes from 54 instead.
    float from = std::min(70.0f, car->maxSpeed * 0.9f);
    ASSERT_TRUE(accelerateTo(car, from, 100));
    // The speed actually reached, which may be a little above the one asked for. The implied
    // distance is worked out from this value.
    float v0 = car->speed;
    float z0 = car->transform().position().z;
    inputs(car, 0, 1, 0);
    // Bounds the wait to 2000 frames. The loop must end as soon as the bus stands, because a brake
    // held at a standstill puts it into reverse after a while.
    int guard = 0;
    while (car->speed > 0.1f && guard++ < 2000) engine.stepFrames(1);
    float stopped = car->transform().position().z - z0;
    float implied = car->brakingDistance(v0);
    // For an implied 40 m the bus may take up to 40 * 1.08 + 0.5 = 43.7 m and must take at least
    // 30 m.
    EXPECT_LE(stopped, implied * 1.08f + 0.5f) << car->displayName << " from " << v0 << " km/h";
    EXPECT_GE(stopped, implied * 0.75f) << "drag helps a little, not much";
    // Released at a standstill, it stays put (no creep, no reverse).
    inputs(car, 0, 0, 0);
    // Lets the body finish rocking on its springs before the resting place is noted.
    seconds(0.5);
    Vec3 at = car->transform().position();
    seconds(3);
    EXPECT_LT(distance(at, car->transform().position()), 0.03f);
    EXPECT_EQ(car->direction, 1);
}

TEST_P(BusTable, SteersTheRightWay) {
    ASSERT_TRUE(accelerateTo(car, 25, 30));
    float h0 = headingOf(car->transform());
    float x0 = car->transform().position().x;
    inputs(car, 0.3f, 0, 1);
    seconds(2.5);
    float right = headingOf(car->transform()) - h0;
    EXPECT_GT(right, 20) << car->displayName << " turns right (towards +x) for a positive steer";
    EXPECT_GT(car->transform().position().x, x0 + 3);
    // The left turn is measured from the heading that the right turn ended on, not from the start.
    float h1 = headingOf(car->transform());
    inputs(car, 0.3f, 0, -1);
    // Longer than the right turn, as the wheels first have to swing over from the other side.
    seconds(4);
    EXPECT_LT(headingOf(car->transform()) - h1, -20) << "and left for a negative one";
    EXPECT_GT(car->transform().up().y, 0.97f) << "without tipping";
}

TEST_P(BusTable, StandsLevelOnItsWheelsWhenParked) {
    seconds(2);
    Vec3 at = car->transform().position();
    seconds(3);
    // Within 1 cm over 3 s, which also rules out a slow creep on the springs.
    EXPECT_LT(distance(at, car->transform().position()), 0.01f);
    EXPECT_NEAR(at.y, 0, 0.08f) << "the wheels sit where the model draws them";
    EXPECT_GT(car->transform().up().y, 0.998f);
    for (auto* w : car->wheels()) {
        EXPECT_TRUE(w->isGrounded);
        // Each spring must carry some weight, more than 2 cm of it, without being pushed to the
        // end of its travel.
        EXPECT_GT(w->compression, 0.02f);
        EXPECT_LT(w->compression, car->suspensionTravel);
    }
}

TEST_P(BusTable, CarriesTheDoorStepsSensorAndWheelsTheGameUses) {
    Transform& t = car->transform();
    for (const char* name :
         {"Door", "openRotRef", "closeRotRef", "busStepPos1", "busStepPos2", "busStepPos3"})
        EXPECT_NE(t.Find(name), nullptr) << name;
    // 260 degrees is the same as -100, a little over a quarter turn.
    EXPECT_NEAR(t.Find("openRotRef")->localEulerAngles().y, 260, 0.1f) << "opens outwards, to the right";
    Transform* dash = t.Find("DashCollider");
    ASSERT_NE(dash, nullptr);
    auto* sensor = dash->gameObject().GetComponent<BoxCollider>();
    ASSERT_NE(sensor, nullptr);
    EXPECT_TRUE(sensor->isTrigger());
    // The sensor is part of the bus's own body and moves with it.
    EXPECT_EQ(sensor->attachedRigidbody(), car->rigidbody());
    EXPECT_TRUE(car->gameObject()->CompareTag("Player"));
    EXPECT_GE(car->wheels().size(), 4u);
    for (auto* w : car->wheels()) EXPECT_GT(w->transform().childCount(), 0u) << "a model that spins";
    EXPECT_FALSE(car->displayName.empty());
    EXPECT_GT(car->accelerationFigure(), 1.5f);
    EXPECT_GT(car->maxBrakeDeceleration(), 4.0f);
}

// The range leaves out its end, so the indices are 0 to 9 and the test names B1 to B10.
INSTANTIATE_TEST_SUITE_P(Buses, BusTable, ::testing::Range(0, 10), [](const auto& caseInfo) {
    return std::string("B").append(std::to_string(caseInfo.param + 1));
});

TEST_F(VehicleTest, EveryBusHasItsOwnHandlingAndTheShowroomFiguresComeFromIt) {
    std::set<std::tuple<int, int, int>> seen;
    for (int i = 0; i < 10; ++i) {
        // Placed 20 m apart so that the buses don't overlap.
        RCC_CarController* c = bus(i, {static_cast<float>(i) * 20, 0, 0});
        ASSERT_NE(c, nullptr);
        c->gameObject()->SetActive(false);  // the showroom reads hidden buses
        float accel = c->accelerationFigure();
        // First gear at peak torque, through the final drive, over the mass.
        float r = 0;
        int n = 0;
        std::vector<RCC_WheelCollider*> ws;
        // The true asks for inactive objects too; the bus has just been hidden, so its wheels
        // would be missed without it.
        c->gameObject()->GetComponentsInChildren(ws, true);
        for (auto* w : ws)
            if (w->power) r += w->radius, ++n;
        // Turns the sum into the mean radius of the powered wheels, the only ones that push the
        // bus.
        r /= static_cast<float>(n);
        // For example, a torque of 800, a first gear of 6, a final drive of 4 and an efficiency of
        // 0.9 give 17280; over a radius of 0.5 and a mass of 10000 that is 3.456.
        EXPECT_NEAR(accel,
                    c->maxEngineTorque * c->gearRatios[0] * c->finalDriveRatio * c->drivetrainEfficiency /
                        (r * c->mass()),
                    1e-3f);
        // The casts drop fractions, so acceleration is compared in whole hundredths: 3.456 becomes
        // 345. A set keeps equal entries once, so two buses alike in all three values would leave
        // fewer than ten.
        seen.insert({static_cast<int>(c->maxEngineTorque), static_cast<int>(accel * 100),
                     static_cast<int>(c->suspensionStiffness)});
    }
    EXPECT_EQ(seen.size(), 10u) << "no two buses share torque, acceleration and suspension";
}

}  // namespace

TEST_F(VehicleTest, ABusPlacedOutOfRangeIsRefusedInsteadOfHanging) {
    // Wheel positions that are not numbers once made the axle grouping loop for ever.
    std::vector<std::string> errors;
    // Copies each error into a string, since a string_view need not outlive the call that hands it
    // over.
    engine.log().setSink([&](LogLevel l, std::string_view m) {
        if (l == LogLevel::Error) errors.emplace_back(m);
    });
    for (float at : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                     std::numeric_limits<float>::quiet_NaN()}) {
        // Each position has to produce its own message; one left from the previous round must not
        // count.
        errors.clear();
        RCC_CarController* car = bus(0, {at, 0, at});
        ASSERT_NE(car, nullptr);
        engine.stepFrames(3);
        EXPECT_FALSE(car->isReady()) << at;
        // ASSERT, because the next line reads the first entry.
        ASSERT_FALSE(errors.empty()) << at;
        EXPECT_NE(errors[0].find("has no finite position"), std::string::npos) << errors[0];
        // Removed at once, so the next position is tried without the refused bus still in the
        // scene.
        engine.DestroyImmediate(car->gameObject());
    }
}
