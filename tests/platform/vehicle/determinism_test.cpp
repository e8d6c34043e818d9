// Two drives with the same inputs end with every transform bit for bit the same.
#include "tests/platform/vehicle/vehicle_fixture.h"
#include "tests/support/transform_hash.h"

using namespace bw;

namespace {

struct DrivingRun : test::VehicleTest {
    void TestBody() override {}
    uint64_t drive(int busIndex, int steps) {
        SetUp();
        track();
        RCC_CarController* car = bus(busIndex, {0, 0, -20});
        for (int s = 0; s < steps; ++s) {
            // A scripted lap of sorts: go, weave, brake, reverse a little, go again.
            int phase = (s / 250) % 6;
            float steer = std::sin(static_cast<float>(s) * 0.013f);
            switch (phase) {
                case 0:
                    inputs(car, 1, 0, 0);
                    break;
                case 1:
                    inputs(car, 0.7f, 0, steer);
                    break;
                case 2:
                    inputs(car, 0, 1, steer * 0.5f);
                    break;
                case 3:
                    inputs(car, 0, 1, 0);
                    break;
                case 4:
                    inputs(car, 0.5f, 0, -steer, s % 50 < 5 ? 1.0f : 0);
                    break;
                default:
                    inputs(car, 1, 0, 0.3f);
                    break;
            }
            engine.step(engine.time().fixedDeltaTime);
        }
        test::TransformHash h;
        for (auto* r : engine.roots()) h.addTree(r->transform());
        return h.value();
    }
};

TEST(VehicleDeterminism, ThreeThousandStepsOfDrivingTwiceEndBitIdentical) {
    uint64_t a, b;
    {
        DrivingRun r;
        a = r.drive(0, 3000);
    }
    {
        DrivingRun r;
        b = r.drive(0, 3000);
    }
    EXPECT_EQ(a, b);
    {
        DrivingRun r;
        EXPECT_NE(a, r.drive(0, 2999)) << "the hash sees where the drive ends";
    }
    RecordProperty("hash", std::to_string(a));
    // Every transform of the track and bus B1 after the drive, with g++ 12 and Debian's Bullet 3.24, the
    // same in the debug and the release build (arm64's from the arm64 preset under qemu). A change here
    // means the simulation (or the bus's or the track's content) changed: check why, then take the new value.
    EXPECT_EQ(a, test::committedHash(9956082703174063548ull, 15750649624710549052ull))
        << "hash on this compiler and these flags";
}

}  // namespace
