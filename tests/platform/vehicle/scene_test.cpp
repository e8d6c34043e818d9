// The TestTrack scene from the scene index, and a bus carried from one scene into the next (as the
// game carries the chosen bus from the menu into the play scene).
#include "tests/platform/vehicle/vehicle_fixture.h"

using namespace bw;
using bw::test::VehicleTest;

namespace {

// The renderer's Camera and Light as far as the scene file uses them.
struct CameraStandIn : Component {
    float farClip = 1000;  // m
    static void fields(Fields<CameraStandIn>& f) { f("farClip", &CameraStandIn::farClip); }
};
struct LightStandIn : Component {
    float intensity = 1;
    std::string shadows;
    static void fields(Fields<LightStandIn>& f) {
        f("intensity", &LightStandIn::intensity);
        f("shadows", &LightStandIn::shadows);
    }
};

TEST_F(VehicleTest, TheTestTrackSceneDrivesWithTheKeysAndTheCameraFollows) {
    registry.add<CameraStandIn>("Camera");
    registry.add<LightStandIn>("Light");
    lib->install();
    ASSERT_TRUE(engine.LoadSceneNow("TestTrack"));
    RCC_CarController* car = RCC_CarController::activePlayerVehicle(engine);
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->gameObject()->name(), "Bus");
    seconds(1);
    engine.input().pressKey(Key::W);
    seconds(3);
    EXPECT_GT(car->speed, 15);
    SceneObject* cam = engine.Find("MainCamera");
    ASSERT_NE(cam, nullptr);
    Vec3 behind = car->transform().position() - cam->transform().position();
    EXPECT_GT(behind.z, 5) << "the camera is behind the bus";
}

TEST_F(VehicleTest, ABusCarriedIntoTheNextSceneDrivesOnItsGround) {
    engine.addScene({"Menu", 1, [](Engine&) {}});
    engine.addScene({"Play", 2, [this](Engine&) { track(); }});
    engine.LoadSceneNow("Menu");
    RCC_CarController* car = bus(2, {0, 50, 0});  // the showroom has no ground: it falls
    seconds(0.5);
    // As the level manager does it: kept, switched off, the scene changes, placed, switched on.
    car->gameObject()->SetActive(false);
    engine.DontDestroyOnLoad(car->gameObject());
    engine.LoadScene("Play");
    engine.stepFrames(1);
    car->transform().setPositionAndRotation({100, 0, 0}, Quat::identity());
    car->gameObject()->SetActive(true);
    seconds(1);
    EXPECT_NEAR(car->transform().position().y, 0, 0.1f) << "it stands on the new scene's ground";
    EXPECT_TRUE(car->isReady());
    ASSERT_TRUE(accelerateTo(car, 30, 20));
    EXPECT_GT(car->transform().position().z, 20);
}

}  // namespace
