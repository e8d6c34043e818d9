// The test-drive scene as a developer uses it: the keys drive the game's bus, and its engine hum
// follows the engine.
#include <gtest/gtest.h>

#include "platform/audio/audio.h"
#include "platform/vehicle/vehicle.h"
#include "tests/support/test_world.h"

namespace {

TEST(TestDrive, KeysDriveTheBusAndTheEngineSoundRisesWithIt) {
    // Game sounds are switched on because the test reads the hum's pitch and volume.
    bw::test::TestWorld world(
        {.content = bw::test::Content::Game, .gameSounds = true, .logLevel = bw::LogLevel::Off});
    bw::Engine& engine = world.engine();
    ASSERT_TRUE(engine.LoadSceneNow("TestDrive"));
    // A second without input lets the bus settle, so that the idle pitch and the starting position
    // are fair values to compare with.
    engine.stepSeconds(1.0);

    bw::SceneObject* bus = engine.Find("Bus");
    ASSERT_NE(bus, nullptr);
    auto* car = bus->GetComponent<bw::RCC_CarController>();
    auto* hum = bus->GetComponent<bw::AudioSource>();
    ASSERT_NE(car, nullptr);
    ASSERT_NE(hum, nullptr);
    EXPECT_TRUE(hum->isPlaying());
    float idlePitch = hum->pitch;
    bw::Vec3 start = bus->transform().position();

    engine.input().pressKey(bw::Key::Up);
    engine.stepSeconds(4.0);
    EXPECT_GT(car->speed, 15.0f) << "km/h after 4 s of throttle";
    EXPECT_GT(hum->pitch, idlePitch);
    // Speed alone could come from spinning wheels; the distance shows that the bus really moved.
    EXPECT_GT(bw::distance(bus->transform().position(), start), 10.0f);
    engine.input().releaseKey(bw::Key::Up);

    engine.time().timeScale = 0;  // the pause page
    // Counted in frames, because game time stands still at a time scale of 0. The fade therefore
    // has to run on something other than game time.
    engine.stepFrames(30);
    EXPECT_LT(hum->volume, 0.05f) << "the hum fades out while the game is paused";
}

}  // namespace
