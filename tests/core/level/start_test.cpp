// Level begin (the level template, the bus, the reports) and the level screen's switches.
#include "core/level/EngineSlot.h"
#include "core/level/HUDFPS.h"
#include "level_fixture.h"
#include "online/video/BWK_VideoAd_bs.h"
#include "platform/render/render.h"
#include "platform/vehicle/vehicle.h"

namespace level_test {
namespace {

using StartTest = LevelFixture;

TEST_F(StartTest, TheCarriedBusIsPlacedAtTheStartFacingTheRamp) {
    SceneOptions o;
    // Needed for the page report checked further down, which is read from the ad manager.
    o.withAdManager = true;
    openLevel(o);
    ASSERT_NE(MissionController::max, nullptr);
    EXPECT_EQ(bus(), carriedBus_);
    EXPECT_TRUE(bus()->activeInHierarchy());
    EXPECT_EQ(bus()->transform().parent(), &M_GameManager::currentMissionObject->transform());
    bw::Vec3 at = bus()->transform().position();
    EXPECT_NEAR(at.x, 0, 1e-3);
    EXPECT_NEAR(at.z, 0, 1e-3);
    EXPECT_GT(bus()->transform().forward().z, 0.99f);
    EXPECT_TRUE(M_GameManager::PlayerCarAlive);
    EXPECT_EQ(player()->walkingManager.get(), CharacterWalkingManager::mee.get())
        << "the level's passengers walk again at its end";
    // Logged even in this good start, where no level template was loaded beforehand. The bus
    // message at the end must be absent, because the bus was carried in.
    EXPECT_TRUE(log_->contains("Error Level memory..!"));
    // Level and bus are counted from 0 in reports but from 1 in template names, so L0 here is the
    // template Levels/L1.
    EXPECT_TRUE(log_->contains("L0,B0"));
    EXPECT_FALSE(find("Canvas/Boost")->GetComponent<bw::Image>()->enabled());
    ASSERT_FALSE(AdManager::instance->reportedPages.empty());
    EXPECT_EQ(AdManager::instance->reportedPages.front(), std::make_pair(PageType::InGame, 0));
    // One of three tracks is playing, and the test does not say which. A sum of 1 rules out both
    // silence and two tracks at once.
    int music = int(playing("bg")) + int(playing("bg1")) + int(playing("bg2"));
    EXPECT_EQ(music, 1);
    EXPECT_FALSE(log_->contains("Error Bus memory"));
}

TEST_F(StartTest, AMissingBusIsMadeFromTheChosenBusTemplateAndReported) {
    SceneOptions o;
    o.withBus = false;
    o.withAdManager = true;  // analytics ready
    openLevel(o);
    ASSERT_NE(bus(), nullptr);
    EXPECT_NE(player(), nullptr);
    EXPECT_EQ(bw::UISystem::of(e()).toastText(), "Error Bus memory....!");
    EXPECT_TRUE(bw::UISystem::of(e()).toastVisible());
    // The toast has four dots and the log line two, so the toast's text written to the log could
    // not satisfy this check.
    EXPECT_TRUE(log_->contains("Error Bus memory..!"));
    EXPECT_EQ(events("ErroBusMemory"), 1u);
}

TEST_F(StartTest, AChosenBusWithoutATemplateFallsBackToTheFirstBus) {
    // Stored before the level opens, since the missing bus is made during the start. Choice 7 asks
    // for Buses/B8, and with no such template the first bus is used so that the level stays
    // playable.
    PlayerPrefs::SetInt(GameEnum::selectedCar, 7);
    SceneOptions o;
    o.withBus = false;
    openLevel(o);
    EXPECT_NE(player(), nullptr);
    EXPECT_TRUE(log_->contains("no bus template \"Buses/B8\""));
}

TEST_F(StartTest, APreloadedTemplateOfAnotherLevelIsReplaced) {
    // The template builds an object named "Wrong", so using it would show in the name of the
    // mission object.
    e().addTemplate(std::make_shared<bw::CodeTemplate>(
        "Levels/L2", [](bw::Engine& en, bw::Transform* parent) { return en.CreateObject("Wrong", parent); }));
    // Handed over as if loaded ahead of time, while the level to be played is Levels/L1. The start
    // must compare the path and not just accept a template because one is there.
    M_GameManager::currentMissionRef = e().Load("Levels/L2");
    openLevel();
    EXPECT_EQ(M_GameManager::currentMissionRef.path, "Levels/L1");
    EXPECT_EQ(M_GameManager::currentMissionObject->name(), "L1");
}

TEST_F(StartTest, AMissingLevelTemplateIsLoggedAndNothingIsPlaced) {
    SceneOptions o;
    o.withLevelTemplate = false;
    openLevel(o);
    EXPECT_TRUE(log_->contains("no level template \"Levels/L1\""));
    EXPECT_EQ(MissionController::max, nullptr);
    EXPECT_FALSE(bus()->activeSelf()) << "the bus waits where the menu left it";
    // Without a mission the clock has no limit to read. Running on for a while shows that it
    // neither crashes nor treats the missing limit as time run out.
    seconds(3);  // the clock has no level to count
    EXPECT_FALSE(shown("Canvas/Revive"));
}

TEST_F(StartTest, TheTutorialShowsOnTheFirstPlayOnly) {
    openLevel();
    EXPECT_TRUE(shown("Canvas/Tutorial"));
    // Stored as soon as the tutorial shows, not when it is finished, so a restart straight away
    // already counts as a second play.
    EXPECT_EQ(PlayerPrefs::GetInt("tutorial", 0), 1);
    gm().RestartButtonInPause();
    e().stepFrames(2);
    EXPECT_FALSE(shown("Canvas/Tutorial"));
}

struct WatchCase {
    int quality;  // -1: no stored quality
    bool watching;
};

// Each row runs in a new fixture, so the stored quality of one row cannot reach the next.
class WatchTest : public LevelFixture, public ::testing::WithParamInterface<WatchCase> {};

TEST_P(WatchTest, TheFrameRateWatchStartsTwoSecondsInAboveTheLowestQuality) {
    const WatchCase& c = GetParam();
    if (c.quality >= 0) PlayerPrefs::SetInt(GameEnum::QualityKey, c.quality);
    // Starts at the opposite of the expected result. At 1.9 s it must be untouched, and at 2.1 s
    // it must have been written, which for low quality means that the watch is actively switched
    // off.
    HUDFPS::startCheckingQualityNow = !c.watching;
    openLevel();
    seconds(1.9);
    EXPECT_EQ(HUDFPS::startCheckingQualityNow, !c.watching);
    seconds(0.2);
    EXPECT_EQ(HUDFPS::startCheckingQualityNow, c.watching);
}

INSTANTIATE_TEST_SUITE_P(Qualities, WatchTest,
                         ::testing::Values(WatchCase{-1, false}, WatchCase{0, false}, WatchCase{2, true},
                                           WatchCase{4, true}));

TEST_F(StartTest, SteeringModeSwitchesFromItsFirstPress) {
    openLevel();
    bw::RCC_Settings& settings = bw::RCC_Settings::Instance(e());
    bw::Image& face = *gm().controlImage;
    EXPECT_EQ(settings.controllerType, bw::RCC_Settings::TouchScreen) << "the level begins on the buttons";
    // The button's picture shows the mode that a press would switch to, not the current one: on
    // the touch buttons it shows the steering wheel face.
    EXPECT_EQ(face.sprite, "face-steering");
    const struct {
        int type;
        const char* face;
    } presses[] = {{bw::RCC_Settings::SteeringWheel, "face-buttons"},
                   {bw::RCC_Settings::TouchScreen, "face-steering"},
                   {bw::RCC_Settings::SteeringWheel, "face-buttons"}};
    // The third press repeats the first, which shows that the two modes alternate without a dead
    // press in between.
    for (auto p : presses) {
        gm().controls();
        EXPECT_EQ(settings.controllerType, p.type);
        EXPECT_EQ(face.sprite, p.face);
    }
}

TEST_F(StartTest, FogSwitchesOffAtTheFirstPress) {
    openLevel();
    bw::RenderSettings& settings = bw::RenderWorld::of(e()).settings;
    // Set after the level has opened, so the first press meets fog that is on and must switch it
    // off. The label is then red for off and green for on.
    settings.fog = true;
    bw::SceneObject* label = find("Canvas/FogLabel");
    const struct {
        bool fog;
        bw::Color colour;
    } presses[] = {{false, {1, 0, 0}}, {true, {0, 1, 0}}, {false, {1, 0, 0}}};
    for (auto p : presses) {
        gm().enableFog(label);
        EXPECT_EQ(settings.fog, p.fog);
        EXPECT_EQ(label->GetComponent<bw::Text>()->color, p.colour);
    }
}

TEST_F(StartTest, HornAndClick) {
    openLevel();
    gm().HornButtonClick();
    // Either horn sound will do, so the test does not depend on which one is picked.
    EXPECT_TRUE(playing("Horn") || playing("Horn2"));
    gm().ButtonClickSound();
    EXPECT_TRUE(playing("CLICK"));
}

TEST_F(StartTest, DevelopmentKeysCompleteOrOfferTheRevive) {
    openLevel();
    e().input().pressKey(bw::Key::F);
    e().stepFrames(1);
    // Released before the next key, so that the frame with L does not also see F held down.
    e().input().releaseKey(bw::Key::F);
    EXPECT_TRUE(shown("Canvas/Revive"));
    e().input().pressKey(bw::Key::L);
    e().stepFrames(1);
    // The level can be completed while the revive offer is open, since the offer alone does not
    // decide it.
    EXPECT_TRUE(results().isLevelCompleted);
}

TEST_F(StartTest, TheFuelPopupWithoutStationsStaysOpen) {
    SceneOptions o;
    o.withAdManager = true;
    openLevel(o);
    find("Canvas/Fuel")->SetActive(true);
    gm().YesButtonClickInFuelPopup();
    videoAnswer(true);
    // The granted video alone does not close the popup, so the player has to leave it with the No
    // button.
    EXPECT_TRUE(shown("Canvas/Fuel")) << "nothing to refuel from in this level";
    gm().NoButtonClickInFuelPopup();
    EXPECT_FALSE(shown("Canvas/Fuel"));
}

TEST_F(StartTest, TheRewardedVideoContractWithAdRemovalBought) {
    SceneOptions o;
    o.withAdManager = true;
    openLevel(o);
    PlayerPrefs::SetString("NoAds", "true");
    int calls = 0;
    bool got = false;
    // With ads bought off the reward is granted without a video, but still through the callback in
    // a later frame. Callers can thus finish their own changes before the answer arrives, as they
    // would with a real video.
    AdManager::instance->ShowRewardVideoWithCallback([&](bool r) {
        ++calls;
        got = r;
    });
    EXPECT_EQ(calls, 0) << "never inside the request";
    e().stepFrames(2);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(got);
    e().stepFrames(2);
    EXPECT_EQ(calls, 1) << "a callback is called at most once";
}

TEST_F(StartTest, ASecondRequestReplacesTheFirstCallback) {
    SceneOptions o;
    o.withAdManager = true;
    openLevel(o);
    int first = 0, second = 0;
    AdManager::instance->ShowRewardVideoWithCallback([&](bool) { ++first; });
    // There is room for one waiting callback. The first is dropped without an answer, so a caller
    // must not rely on being told when another request takes its place.
    AdManager::instance->ShowRewardVideoWithCallback([&](bool) { ++second; });
    EXPECT_EQ(bw::UISystem::of(e()).toastText(), "Video not ready to display, check Internet..!");
    videoAnswer(true);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(StartTest, ThePromotionTileShowsOnTheFailedPageAndHidesWhenItCloses) {
    bw::SceneObject* player = e().CreateObject("VideoPlayer");
    player->AddComponent<BWK_VideoAd_bs>();
    openLevel();
    EXPECT_EQ(BWK_VideoAd_bs::foundVideoImage, nullptr);
    gm().LevelFailed();
    // Opening the page makes its tile the remembered one, and the failed page takes over in the
    // same way below. The player object has to exist before the level opens for this.
    EXPECT_EQ(BWK_VideoAd_bs::foundVideoImage.get(),
              find("Canvas/Revive/Tile")->GetComponent<BWKVideoAdButton>());
    results().LevelFailed();
    EXPECT_EQ(BWK_VideoAd_bs::foundVideoImage.get(),
              find("Canvas/Fail/Tile")->GetComponent<BWKVideoAdButton>());
    find("Canvas/Results")->SetActive(true);
    find("Canvas/Results")->SetActive(false);
    auto* tile = find("Canvas/Fail/Tile")->GetComponent<BWKVideoAdButton>();
    EXPECT_EQ(BWK_VideoAd_bs::foundVideoImage.get(), tile) << "a hidden tile stays remembered";
    EXPECT_FALSE(tile->isShowing());
}

TEST(ToastTest, WithoutAUserInterfaceTheToastIsALogLine) {
    // Used without a fixture, so the game's statics are cleared by hand. The first toast depends
    // on this: an engine left bound by an earlier test would receive it.
    resetGameStatics();
    bw::Engine engine;
    bw::test::LogCapture log(engine);
    AdManager::ShowToast("dropped");  // no engine known yet: nowhere to show it
    EngineSlot::bind(&engine);
    AdManager::ShowToast("Error Bus memory....!");
    EXPECT_TRUE(log.contains("Toast=Error Bus memory....!"));
    EXPECT_FALSE(log.contains("dropped"));
    // The bound engine is a local of this test, so the slot has to be cleared before the engine is
    // destroyed at the closing brace.
    resetGameStatics();
}

}  // namespace
}  // namespace level_test
