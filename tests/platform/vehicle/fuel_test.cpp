// Fuel: the tank empties with the throttle, an empty tank cuts the engine and the bus coasts; a
// station refills what stands in it only while it is switched on.
#include "tests/platform/vehicle/vehicle_fixture.h"

using namespace bw;
using bw::test::VehicleTest;

namespace {

TEST_F(VehicleTest, AnEmptyTankCutsTheEngineAndTheBusCoasts) {
    track();
    RCC_CarController* car = bus(0, {100, 0, -150});
    car->fuelTankFill = 1.0f;  // litres: about five seconds of full throttle
    seconds(0.5);
    inputs(car, 1, 0, 0);
    seconds(2);
    EXPECT_TRUE(car->engineRunning);
    EXPECT_NEAR(car->fuelTankFill, 1.0f - 2 * car->fuelConsumption, 0.02f);
    int guard = 0;
    while (car->engineRunning && guard++ < 60 * 20) engine.stepFrames(1);
    ASSERT_FALSE(car->engineRunning);
    EXPECT_EQ(car->fuelTankFill, 0);
    float atEmpty = car->speed;
    seconds(3);
    EXPECT_LT(car->speed, atEmpty) << "no more drive";
    EXPECT_GT(car->speed, atEmpty * 0.8f) << "it rolls on rather than stopping";
    car->Refuel(5);
    EXPECT_TRUE(car->engineRunning);
}

TEST_F(VehicleTest, TheStationRefillsOnlyWhileItIsOnAndTheBusIsInside) {
    SceneObject* t = track();
    auto* station = t->transform().Find("FuelStation")->gameObject().GetComponent<RCC_FuelStation>();
    ASSERT_NE(station, nullptr);
    station->setEnabled(false);                    // a level switches its stations off at the start
    RCC_CarController* car = bus(0, {25, 0, 40});  // inside the zone
    car->fuelTankFill = 0;
    seconds(3);
    EXPECT_EQ(car->fuelTankFill, 0) << "an off station gives nothing";
    station->setEnabled(true);
    seconds(2);
    EXPECT_NEAR(car->fuelTankFill, 2 * station->refillSpeed, station->refillSpeed * 0.05f);
    station->setEnabled(false);
    float now = car->fuelTankFill;
    seconds(2);
    EXPECT_EQ(car->fuelTankFill, now);
    station->setEnabled(true);
    seconds(20);
    EXPECT_EQ(car->fuelTankFill, car->fuelTank) << "never beyond a full tank";
    car->fuelTankFill = 10;
    car->transform().setPosition({100, 0, 40});  // out of the zone
    engine.stepFrames(2);                        // the station learns of it with the next step
    float left = car->fuelTankFill;
    EXPECT_LE(left, 10 + station->refillSpeed * engine.time().fixedDeltaTime + 1e-4f);
    seconds(2);
    EXPECT_EQ(car->fuelTankFill, left);
}

}  // namespace
