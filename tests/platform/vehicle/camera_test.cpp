// The chase camera: behind the active vehicle with damping, never through the ground or a wall.
#include "tests/platform/vehicle/vehicle_fixture.h"

using namespace bw;
using bw::test::VehicleTest;

namespace {

struct CameraTest : VehicleTest {
    RCC_CarController* car = nullptr;
    RCC_Camera* cam = nullptr;
    void SetUp() override {
        VehicleTest::SetUp();
        track();
        car = bus(0, {100, 0, 0});
        cam = engine.CreateObject("MainCamera")->AddComponent<RCC_Camera>();
    }
};

TEST_F(CameraTest, SitsBehindAndAboveTheVehicleLookingAtIt) {
    seconds(1);
    Vec3 c = cam->transform().position();
    EXPECT_NEAR(c.x, 100, 0.1f);
    EXPECT_NEAR(c.z, -cam->distance, 0.2f);
    EXPECT_NEAR(c.y, cam->height, 0.2f);
    Vec3 look = cam->transform().forward();
    EXPECT_GT(look.z, 0.9f);
    EXPECT_LT(look.y, 0);
}

TEST_F(CameraTest, FollowsATurnWithDamping) {
    seconds(1);
    car->transform().setRotation(Quat::euler(0, 90, 0));  // now facing +x
    engine.stepFrames(2);
    Vec3 c = cam->transform().position();
    EXPECT_LT(c.x, 100 - 1) << "a moment later it is still swinging round";
    seconds(4);
    c = cam->transform().position();
    EXPECT_NEAR(c.x, 100 - cam->distance, 0.3f);
    EXPECT_NEAR(c.z, 0, 0.3f);
}

TEST_F(CameraTest, NeverGoesIntoABankBehindTheVehicle) {
    // A bank 7 m high starting 6 m behind the bus's middle: the camera's wanted place is inside it.
    SceneObject* bank = engine.CreateObject("Bank");
    bank->transform().setPosition({100, 3.5f, -26});
    bank->AddComponent<BoxCollider>()->setSize({40, 7, 40});
    seconds(1);
    Vec3 c = cam->transform().position();
    bool insideBank = c.z < -6 && c.y < 7 && std::fabs(c.x - 100) < 20;
    EXPECT_FALSE(insideBank) << c.x << " " << c.y << " " << c.z;
    EXPECT_GT(c.y, cam->groundClearance - 0.01f);
}

TEST_F(CameraTest, StaysAboveRisingGround) {
    // A slope rising behind the bus: the ground under the camera is higher than its wanted height.
    SceneObject* slope = engine.CreateObject("Slope");
    slope->transform().setPosition({100, 4, -20});
    slope->transform().setRotation(Quat::euler(0, 180, 0));  // rising away from the bus
    slope->AddComponent<MeshCollider>()->setMesh("wedge", {20, 8, 20});
    seconds(1);
    Vec3 c = cam->transform().position();
    RaycastHit hit;
    ASSERT_TRUE(PhysicsWorld::of(engine)->Raycast(c + Vec3{0, 20, 0}, {0, -1, 0}, 100, hit));
    EXPECT_GE(c.y, hit.point.y + cam->groundClearance - 0.05f);
}

}  // namespace
