// Two drives with the same inputs end with every transform bit for bit the same.
#include "tests/platform/vehicle/vehicle_fixture.h"

using namespace bw;

namespace {

uint64_t mix(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

void hashTree(const Transform& t, uint64_t& h) {
    Vec3 p = t.position();
    Quat q = t.rotation();
    h = mix(h, &p, sizeof p);
    h = mix(h, &q, sizeof q);
    for (auto* c : t.children()) hashTree(*c, h);
}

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
        uint64_t h = 1469598103934665603ull;
        for (auto* r : engine.roots()) hashTree(r->transform(), h);
        return h;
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
    RecordProperty("hash", std::to_string(a));
}

}  // namespace
