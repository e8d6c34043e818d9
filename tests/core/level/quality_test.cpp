// The in-game quality presets, the frame-rate watch and its warning, and the pro-level countdown.
#include <gtest/gtest.h>

#include <ctime>
#include <optional>

#include "core/level/HUDFPS.h"
#include "core/level/M_GameManager.h"
#include "core/level/inGameQualityChecker.h"
#include "core/pieces/PoliceCar_Gameconfigs.h"
#include "core/progress/GameEnum.h"
#include "core/progress/PlayerPrefs.h"
#include "menu/pages/WaitingTime.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#include "tests/support/test_world.h"

namespace {

// A play scene's quality pieces: the checker with its border, sun and dropdown, and the watch.
const char* kScene = R"({"objects":[
  {"name":"Sun","components":[{"type":"Light","shadows":"Soft"}]},
  {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"Border","active":false,"components":[{"type":"RectTransform"},{"type":"Image"}]},
    {"name":"Quality","components":[{"type":"RectTransform"},{"type":"Image"},
      {"type":"Dropdown","options":["LOW","MEDIUM","HIGH"],"value":2,
       "onValueChanged":["Checker:OnChangeDropDownMenu"]}]}]},
  {"name":"Checker","components":[
    {"type":"inGameQualityChecker","WarningBorder":"Canvas/Border","directionalLight":"Sun",
     "QualityDropDown":"Canvas/Quality"},
    {"type":"HUDFPS","changeQualtiyWarning":"Checker"}]}]})";

// Every test follows the same order: store a quality in PlayerPrefs, call open(), then act on the
// scene. The checker reads the stored value as the scene opens, so writing it after open() changes
// what is stored but applies no preset.
class QualityTest : public ::testing::Test {
protected:
    void SetUp() override {
        world_.emplace(bw::test::WorldOptions{.bindEngineSlot = true});
        engine_ = &world_->engine();
        log_ = &world_->log();
        content_ = &world_->content();
        // The level manager, never woken: only whether the level is being driven is read.
        bw::SceneObject* level = engine_->CreateObject("LevelManager");
        // Switched off before the component goes on: on an active object M_GameManager would wake
        // and begin its own work. The static max is therefore filled by hand on the next line.
        level->SetActive(false);
        M_GameManager::max = level->AddComponent<M_GameManager>();
    }
    // This leaves engine_, log_ and content_ pointing into a destroyed world. Tests that call
    // TearDown and SetUp themselves must not keep references from before, such as one returned by
    // sun().
    void TearDown() override { world_.reset(); }
    void open() {
        content_->buildSceneFromString(kScene, "quality.json");
        // One frame lets the components start, so the stored quality is already applied when
        // open() returns.
        engine_->stepFrames(1);
    }
    inGameQualityChecker& checker() { return *inGameQualityChecker::mee; }
    HUDFPS& watch() { return *engine_->Find("Checker")->GetComponent<HUDFPS>(); }
    bw::Light& sun() { return *engine_->Find("Sun")->GetComponent<bw::Light>(); }
    bw::Dropdown& dropdown() { return *engine_->Find("Canvas/Quality")->GetComponent<bw::Dropdown>(); }
    // Border begins inactive in kScene, so it is reached through the transform of the active
    // Canvas. This works both while the border is hidden and while it shows.
    bw::SceneObject& border() { return engine_->Find("Canvas")->transform().Find("Border")->gameObject(); }
    bw::RenderWorld& world() { return *bw::RenderWorld::find(*engine_); }
    // Twenty frames: exactly one of them is judged by the watch (its number a multiple of 20).
    void toJudgedFrame() { engine_->stepFrames(20); }

    std::optional<bw::test::TestWorld> world_;  // each SetUp stores its settings in a folder of its own
    bw::Engine* engine_ = nullptr;
    bw::test::LogCapture* log_ = nullptr;
    bw::ContentLibrary* content_ = nullptr;
};

// One row per preset: the method to call and the whole state it must leave behind. A new preset
// needs a value for each of these fields.
struct PresetCase {
    const char* name;
    void (inGameQualityChecker::*apply)();
    int fps;
    float step;
    bw::LightShadows shadows;
    bw::ShadowResolution resolution;
    bool skidMarks;
    int tempTestFPS;
    bool fogAfter;  // the scene's fog was on before
    // The dropdown counts 0, 1, 2 while the stored quality counts 0, 2, 4, so entry 1 (MEDIUM)
    // goes with quality 2. Mixing up the two scales would store medium as 1, which the next
    // opening reads as low.
    int entry;
    int quality;
    const char* log;
};

// The three presets run one after another in the same scene, so each row also shows that a preset
// overrides what the previous one left.
TEST_F(QualityTest, EachPresetSetsFrameRateStepShadowsSkidMarksFogAndTheStoredQuality) {
    const PresetCase cases[] = {
        {"low", &inGameQualityChecker::SettingToLowQuality, 30, 0.04f, bw::LightShadows::Hard,
         bw::ShadowResolution::Low, false, 25, false, 0, 0, "Done SettingToLowQuality"},
        {"medium", &inGameQualityChecker::SettingToMedwQuality, 50, 0.03f, bw::LightShadows::Hard,
         bw::ShadowResolution::Low, true, 35, true, 1, 2, "Done SettingToMedwQuality"},
        {"high", &inGameQualityChecker::SettingToHighQuality, 60, 0.02f, bw::LightShadows::Soft,
         bw::ShadowResolution::Medium, true, 60, false, 2, 4, "Done SettingToHighQuality"},
    };
    PlayerPrefs::SetInt(GameEnum::QualityKey, 7);  // applies nothing at first
    open();
    for (const PresetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from 60, low must bring this down to 25 and medium to 35.
        HUDFPS::tempTestFPS = 60;
        // Low, the first row, switches the fog off, so it is switched on again for each row. Low
        // and high must then turn it off themselves, and medium must end with it on.
        world().settings.fog = true;
        // Set to the opposite of the expected value, so a preset that forgot the skid marks would
        // fail its row.
        PoliceCar_Gameconfigs::requireSkidMarks = !c.skidMarks;
        (checker().*c.apply)();
        EXPECT_EQ(engine_->time().targetFrameRate, c.fps);
        EXPECT_FLOAT_EQ(engine_->time().fixedDeltaTime, c.step);
        EXPECT_EQ(sun().shadows, c.shadows);
        EXPECT_EQ(sun().shadowResolution, c.resolution);
        EXPECT_EQ(PoliceCar_Gameconfigs::requireSkidMarks, c.skidMarks);
        EXPECT_EQ(HUDFPS::tempTestFPS, c.tempTestFPS);
        EXPECT_EQ(world().settings.fog, c.fogAfter);
        EXPECT_EQ(dropdown().value(), c.entry);
        EXPECT_EQ(inGameQualityChecker::currentQuality, c.quality);
        // The fallback of -1 keeps a missing key from passing as low, whose stored value is 0.
        EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::QualityKey, -1), c.quality);
        // The log keeps growing over the rows, but each preset writes its own name, so an earlier
        // row's line cannot satisfy a later check.
        EXPECT_TRUE(log_->contains(c.log));
    }
}

TEST_F(QualityTest, TheStoredQualityPicksThePresetWhenTheSceneOpens) {
    struct Case {
        int stored;  // -1: no stored quality
        int fps;     // the target frame rate afterwards
        int quality;
    };
    // Odd values fall to the even one below and are stored again in that form: 3 opens at 50
    // frames per second and the key then reads 2. With no key the scene opens at low and writes 0.
    // Values outside 0 to 5, here 6 and -7, apply nothing and stay in the store.
    const Case cases[] = {{-1, 30, 0}, {0, 30, 0}, {1, 30, 0},  {2, 50, 2},  {3, 50, 2},
                          {4, 60, 4},  {5, 60, 4}, {6, 17, -1}, {-7, 17, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Each row needs an empty settings store, or it would read the quality written by the row
        // before. The framework's own TearDown after the loop then takes down the last world.
        TearDown();
        SetUp();
        if (c.stored != -1) PlayerPrefs::SetInt(GameEnum::QualityKey, c.stored);
        // No preset uses 17, so finding it afterwards proves that none was applied. It has to be
        // set before open(), which is when a preset would overwrite it.
        engine_->time().targetFrameRate = 17;
        open();
        EXPECT_EQ(engine_->time().targetFrameRate, c.fps);
        if (c.quality >= 0) {
            EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::QualityKey, -1), c.quality) << "stored";
        } else {
            EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::QualityKey, -1), c.stored) << "left alone";
            EXPECT_EQ(inGameQualityChecker::currentQuality, 4);
        }
    }
}

TEST_F(QualityTest, TheDropdownSetsTheEngineQualityLevelAndThePreset) {
    // Quality 4 puts the dropdown on entry 2, so each of the entries 0, 1 and 2 that follow is a
    // real change of value.
    PlayerPrefs::SetInt(GameEnum::QualityKey, 4);
    open();
    struct Case {
        int entry, level, fps, quality;
    };
    for (const Case& c : {Case{0, 0, 30, 0}, Case{1, 2, 50, 2}, Case{2, 4, 60, 4}}) {
        SCOPED_TRACE(c.entry);
        // setValue raises onValueChanged, which kScene wires to the checker's
        // OnChangeDropDownMenu. The test thus covers the wiring as well as the handler.
        dropdown().setValue(c.entry);
        EXPECT_EQ(world().quality.GetQualityLevel(), c.level);
        EXPECT_EQ(engine_->time().targetFrameRate, c.fps);
        EXPECT_EQ(inGameQualityChecker::currentQuality, c.quality);
    }
    // The value is set without the event and the handler called by hand, so it runs once for this
    // entry. The level 4 expected below is what the last row of the loop left.
    dropdown().SetValueWithoutNotify(5);
    checker().OnChangeDropDownMenu();
    EXPECT_EQ(world().quality.GetQualityLevel(), 4) << "an unknown entry does nothing";
}

// What the presets change is what the physics and the renderer then do.
TEST_F(QualityTest, ThePresetsChangeThePhysicsStepsAndTheShadowMap) {
    PlayerPrefs::SetInt(GameEnum::QualityKey, 4);
    open();
    bw::PhysicsWorld& physics = *bw::PhysicsWorld::of(*engine_);
    struct Case {
        int entry;
        // One second divided by the preset's step: 1 / 0.04 is 25, 1 / 0.03 is about 33.3 and 1 /
        // 0.02 is 50.
        uint64_t stepsPerSecond;
        // Low expects no map at all although its preset sets the sun to hard shadows: the quality
        // level has the last word over the light's own setting.
        int shadowMap;  // texels
        int taps;
    };
    for (const Case& c : {Case{0, 25, 0, 0}, Case{1, 33, 512, 1}, Case{2, 50, 1024, 1}}) {
        SCOPED_TRACE(c.entry);
        dropdown().setValue(c.entry);
        engine_->stepSeconds(0.5);  // past any remainder of the last step
        uint64_t before = physics.stepCount();
        engine_->stepSeconds(1.0);
        // The tolerance of one step is needed for medium, where a second holds 33.3 steps and the
        // count depends on where the second begins. The casts come first because the counts are
        // unsigned.
        EXPECT_NEAR(static_cast<double>(physics.stepCount() - before), static_cast<double>(c.stepsPerSecond),
                    1.0);
        EXPECT_EQ(world().quality.shadowResolutionFor(sun()), c.shadowMap);
        EXPECT_EQ(world().quality.shadowTapsFor(sun()), c.taps);
    }
}

// A row without a warning can have two causes, a reading that is not low or a level that is not
// being driven. The test tells them apart by the warning counter.
struct WatchCase {
    const char* name;
    int quality;    // the stored quality when the scene opens
    int frameRate;  // the frames the game then manages
    bool driving;   // the level is being driven
    bool warned;    // the border and the toast appear
};

// Each row goes from a steady frame rate to two low readings, then the third, and for rows that
// warn through the whole blinking and past it. The rate that counts as low depends on the quality:
// 20 warns at high but not at medium, and at low even 5 does not.
TEST_F(QualityTest, ThreeLowReadingsWarnOncePerWatch) {
    const WatchCase cases[] = {
        {"high, 20 fps", 4, 20, true, true},   {"high, 30 fps", 4, 30, true, false},
        {"medium, 15 fps", 2, 15, true, true}, {"medium, 20 fps", 2, 20, true, false},
        {"low, 5 fps", 0, 5, true, false},     {"high, 20 fps, not driving", 4, 20, false, false},
    };
    for (const WatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        PlayerPrefs::SetInt(GameEnum::QualityKey, c.quality);
        open();
        M_GameManager::max->isGameStarted = c.driving;
        // Must follow open(), because the preset applied there sets its own target and would
        // overwrite this one.
        engine_->time().targetFrameRate = c.frameRate;
        engine_->stepSeconds(1.0);  // a measurement at that rate
        // Switched on only after the measurement has settled. Earlier, the first judged frame
        // could still see the rate of the preset, for example 60 instead of 20.
        HUDFPS::startCheckingQualityNow = true;
        for (int i = 0; i < 2; ++i) toJudgedFrame();
        EXPECT_FALSE(border().activeSelf()) << "two low readings are not enough";
        // Stepped one frame at a time so that the test stops on the very frame of the third
        // reading. Twenty frames at 20 per second last a whole second, in which the border would
        // already have blinked several times. Rows that never count use up all 20 steps, which
        // still include one judged frame.
        for (int i = 0; i < 20 && watch().warningCounter < 3; ++i) engine_->stepFrames(1);  // the third
        // Low readings are counted, and the third stops the watch, even when the level is not
        // being driven; only the border and the toast are held back. So "high, 20 fps, not
        // driving" ends with a count of 3 and no border, while "low, 5 fps" stays at 0.
        const bool low = c.warned || (!c.driving);
        EXPECT_EQ(watch().warningCounter, low ? 3 : 0);
        EXPECT_EQ(border().activeSelf(), c.warned);
        EXPECT_EQ(HUDFPS::startCheckingQualityNow, !low) << "the third low reading stops the watch";
        EXPECT_EQ(bw::UISystem::of(*engine_).toastText() == "FPS running Low..!, Reduce Quality", c.warned);
        if (!c.warned) continue;
        // The border blinks every 0.1 s for 3 s, then the watch comes back on above the low quality;
        // this watch has used its warning.
        engine_->stepSeconds(0.1);
        EXPECT_FALSE(border().activeSelf()) << "blinked off";
        engine_->stepSeconds(0.1);
        EXPECT_TRUE(border().activeSelf()) << "blinked on";
        // Together with the two steps of 0.1 s this makes 3.05 s, just past the end of the
        // blinking.
        engine_->stepSeconds(2.85);
        EXPECT_FALSE(border().activeSelf());
        // The border being off is not enough, as it is also off in every other blink; the
        // repeating call itself must have ended.
        EXPECT_FALSE(checker().IsInvoking("blinkwarning"));
        EXPECT_TRUE(HUDFPS::startCheckingQualityNow);
        for (int i = 0; i < 5; ++i) toJudgedFrame();
        // The count goes on from 3, and five more judged frames make at least 8. It can be higher,
        // since the watch may have judged a frame between coming back on and this loop.
        EXPECT_GE(watch().warningCounter, 8);
        EXPECT_FALSE(border().activeSelf()) << "one warning per watch";
    }
}

TEST_F(QualityTest, AfterTheWarningTheWatchStaysOffAtTheLowQuality) {
    PlayerPrefs::SetInt(GameEnum::QualityKey, 4);
    open();
    M_GameManager::max->isGameStarted = true;
    // Calls the warning directly, without the three low readings, so the test is only about what
    // happens when the blinking ends.
    checker().ShowQualityChecker();
    EXPECT_TRUE(border().activeSelf());
    // Only the key changes and no preset is applied. The choice at the end of the 3 s has to come
    // from the stored quality at that moment, not from the one the scene opened with.
    PlayerPrefs::SetInt(GameEnum::QualityKey, 0);  // the player lowered it meanwhile
    engine_->stepSeconds(3.1);
    EXPECT_FALSE(HUDFPS::startCheckingQualityNow);
    EXPECT_FALSE(border().activeSelf());
}

TEST_F(QualityTest, APausedFrameAddsNothingToTheMeasurement) {
    PlayerPrefs::SetInt(GameEnum::QualityKey, 4);
    open();
    engine_->stepSeconds(1.0);
    const float before = watch().fps;
    // At time scale 0 a frame adds no game time, and a rate obtained by dividing by such a time
    // would be infinite or not a number. The measurement taken before the pause must survive
    // unchanged.
    engine_->time().timeScale = 0;
    engine_->stepFrames(60);
    EXPECT_TRUE(std::isfinite(watch().fps));
    EXPECT_FLOAT_EQ(watch().fps, before);
}

// --- The pro-level countdown ---------------------------------------------------------------------

// Midnight local time of the built-in start date, 22/03/2020.
WaitingTime::Clock::time_point startDate() {
    std::tm t{};
    t.tm_mday = 22;
    // Months count from 0 in std::tm, so 2 is March, and years count from 1900, so 120 is 2020.
    t.tm_mon = 2;
    t.tm_year = 120;
    // A negative value lets mktime work out whether daylight saving applies on that date, which
    // keeps the result at local midnight in any time zone.
    t.tm_isdst = -1;
    return WaitingTime::Clock::from_time_t(std::mktime(&t));
}

WaitingTime::Clock::duration gNowBefore;  // how long before the start date "now" is
// This clock stands still while the engine steps. A label that goes from 24:00:01 to 24:00:00 is
// therefore counting engine seconds, not reading the clock again.
WaitingTime::Clock::time_point fakeNow() { return startDate() - gNowBefore; }

// Takes the world from QualityTest but never calls open(), so no checker or watch runs beside the
// countdown.
class CountdownTest : public QualityTest {
protected:
    std::string openCountdown(WaitingTime::Clock::duration before) {
        // The span and the clock are both set before the scene is built, because the component
        // works out the remaining time as it starts.
        gNowBefore = before;
        WaitingTime::now = &fakeNow;
        content_->buildSceneFromString(
            R"({"objects":[{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
              {"name":"Timer","components":[{"type":"RectTransform"},{"type":"Text","text":"--"},
               {"type":"WaitingTime","txtTimer":"Canvas/Timer"}]}]}]})",
            "countdown.json");
        engine_->stepFrames(1);
        return shown();
    }
    std::string shown() { return engine_->Find("Canvas/Timer")->GetComponent<bw::Text>()->text(); }
};

TEST_F(CountdownTest, TheLabelCountsDownOnceASecondInWholeHours) {
    using namespace std::chrono;
    // Hours are not carried into days, so a full day shows as 24 and not as 00.
    EXPECT_EQ(openCountdown(hours(24) + seconds(1)), "24:00:01");
    engine_->stepSeconds(1.0);
    EXPECT_EQ(shown(), "24:00:00");
    engine_->stepSeconds(1.0);
    EXPECT_EQ(shown(), "23:59:59");
    EXPECT_EQ(WaitingTime::Instance->DaysRemaining, 1);
    EXPECT_EQ(WaitingTime::Instance->StartDate, 22);
    EXPECT_EQ(WaitingTime::Instance->StartMonth, 3);
    EXPECT_EQ(WaitingTime::Instance->StartYear, 2020);
    EXPECT_TRUE(log_->contains("22 3 2020"));
}

TEST_F(CountdownTest, SpansFormatAsHoursMinutesSeconds) {
    using namespace std::chrono;
    struct Case {
        WaitingTime::Clock::duration span;
        const char* text;
        int days;  // to the nearest whole day, halves to even
    };
    // Days are rounded, not cut: 61 h is 2.54 days and gives 3. Exact halves go to the even
    // number, so 2.5 gives 2 and 3.5 gives 4. The label drops fractions of a second, and in a
    // negative span each part carries its own sign before its two digits: minus 2 h 3 s reads
    // -02:00:-03.
    const Case cases[] = {
        {hours(61), "61:00:00", 3},  // 2 days 13 h
        {hours(60), "60:00:00", 2},  // 2.5 days
        {hours(84), "84:00:00", 4},  // 3.5 days
        {hours(100) + minutes(7) + seconds(9), "100:07:09", 4},
        {milliseconds(900), "00:00:00", 0},
        {-minutes(5), "00:-05:00", 0},  // the date has passed
        {-(hours(2) + seconds(3)), "-02:00:-03", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TearDown();
        SetUp();
        EXPECT_EQ(openCountdown(c.span), c.text);
        EXPECT_EQ(WaitingTime::Instance->DaysRemaining, c.days);
    }
}

TEST(CountdownDate, OnlyStartsDdMmYyyyIsADate) {
    struct Case {
        const char* text;
        bool ok;
    };
    // The date has to follow "STARTS " as two, two and four digits, and text after it is ignored.
    // "20-0" has the right length for a year but is refused, since every place must hold a digit.
    for (const Case& c : {Case{"STARTS 22/03/2020", true}, Case{"STARTS 01/12/2031 at noon", true},
                          Case{"STARTS 22/03/202", false}, Case{"STARTS 2x/03/2020", false},
                          Case{"STARTS 22/03/20-0", false}, Case{"", false}}) {
        SCOPED_TRACE(c.text);
        int d = 0, m = 0, y = 0;
        EXPECT_EQ(WaitingTime::parseDate(c.text, d, m, y), c.ok);
    }
}

}  // namespace
