// The test-drive scene as a developer uses it: the keys drive the game's bus, and its engine hum
// follows the engine.
#include <gtest/gtest.h>

#include "app/PlatformSetup.h"
#include "core/GameStatics.h"
#include "core/progress/PlayerPrefs.h"
#include "platform/audio/audio.h"
#include "platform/content/content.h"
#include "platform/prefs/prefs.h"
#include "platform/vehicle/vehicle.h"
#include "tests/support/test_support.h"

namespace {

TEST(TestDrive, KeysDriveTheBusAndTheEngineSoundRisesWithIt) {
    resetGameStatics();
    bw::test::TempDir data;
    bw::Engine engine;
    engine.log().setLevel(bw::LogLevel::Off);
    bw::ComponentRegistry registry;
    registerPlatformTypes(registry);
    registerCoreTypes(registry);
    installPlatform(engine, {});
    auto& prefs = bw::PrefsSystem::install(engine, data.str());
    PlayerPrefs::bind(&prefs.prefs());
    const char* dir = std::getenv("BW_CONTENT_DIR");
    ASSERT_NE(dir, nullptr) << "run through ctest, which names the content folder";
    bw::ContentLibrary content(engine, registry, dir);
    content.install();
    ASSERT_TRUE(engine.LoadSceneNow("TestDrive"));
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
    EXPECT_GT(bw::distance(bus->transform().position(), start), 10.0f);
    engine.input().releaseKey(bw::Key::Up);

    engine.time().timeScale = 0;  // the pause page
    engine.stepFrames(30);
    EXPECT_LT(hum->volume, 0.05f) << "the hum fades out while the game is paused";
    PlayerPrefs::bind(nullptr);
    resetGameStatics();
}

}  // namespace
