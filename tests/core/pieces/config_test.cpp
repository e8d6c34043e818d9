// The slow-motion switch, the tuning statics and the start-and-end probe.
#include <cmath>

#include "core/pieces/GameConfigs.h"
#include "core/pieces/PoliceCar_Gameconfigs.h"
#include "core/pieces/startEndTrigger_bs.h"
#include "pieces_fixture.h"

namespace {

using bw::Vec3;

// Checks static tuning values, slow motion and the start-and-end probe by setting them up,
// stepping the engine and reading back the results. Slow motion lowers the clock and the music's
// pitch together, then restores both. The probe circles a given point on a timer and separately
// turns touches into a start and an end. Both components publish themselves in a static mee within
// one stepped frame, so tests step a frame before using the static calls.
struct ConfigTest : PiecesTest {};

TEST_F(ConfigTest, TuningStaticsStartAtTheirBuiltInValuesAfterAReset) {
    // These three writes differ from the values expected after the reset, so a reset that skipped
    // one of them would fail below.
    PoliceCar_Gameconfigs::myfixedDeltaTime = 0.04f;
    PoliceCar_Gameconfigs::mytargetFrameRate = 30;
    PoliceCar_Gameconfigs::requireSkidMarks = false;
    resetGameStatics();
    EXPECT_EQ(PoliceCar_Gameconfigs::FrameRateFor_LOW, 20);
    EXPECT_EQ(PoliceCar_Gameconfigs::FrameRateFor_MED, 25);
    EXPECT_EQ(PoliceCar_Gameconfigs::inGameWentCounter, 0);
    EXPECT_FLOAT_EQ(PoliceCar_Gameconfigs::myfixedDeltaTime, 0.02f);
    EXPECT_EQ(PoliceCar_Gameconfigs::mytargetFrameRate, 60);
    EXPECT_TRUE(PoliceCar_Gameconfigs::requireSkidMarks);
}

TEST_F(ConfigTest, SlowMotionSlowsTheClockAndTheMusicForItsGameTime) {
    // A clock already at 0.2 keeps its pace, while 0.5 and 1 both drop to 0.15.
    struct Case {
        float scaleBefore;
        float scaleDuring;
    } cases[] = {{1.0f, 0.15f}, {0.5f, 0.15f}, {0.2f, 0.2f}};
    for (auto c : cases) {
        SCOPED_TRACE(c.scaleBefore);
        // The previous row left inGameBGSound set to the music of an object that has since been
        // destroyed.
        resetGameStatics();
        auto* o = engine.CreateObject("Configs");
        o->AddComponent<GameConfigs>();
        auto* music = o->AddComponent<bw::AudioSource>();
        engine.stepFrames(1);
        ASSERT_EQ(GameConfigs::mee.get(), o->GetComponent<GameConfigs>());
        GameConfigs::inGameBGSound = music;
        engine.time().timeScale = c.scaleBefore;
        GameConfigs::onSlowMotionFor(0.5f);
        EXPECT_FLOAT_EQ(engine.time().timeScale, c.scaleDuring);
        EXPECT_FLOAT_EQ(music->pitch, 0.65f);
        // The 2 s bound ends the loop if the scale never returns. It returns to 1 and not to the
        // earlier scale, as the row that begins at 0.5 shows.
        double start = engine.time().time;
        while (engine.time().timeScale != 1.0f && engine.time().time - start < 2.0) engine.stepFrames(1);
        EXPECT_NEAR(engine.time().time - start, 0.5, 0.02) << "the end counts game time";
        EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
        EXPECT_FLOAT_EQ(music->pitch, 1.0f);
        engine.DestroyImmediate(o);
    }
}

TEST_F(ConfigTest, SlowMotionWithoutMusicOrSwitch) {
    GameConfigs::onSlowMotionFor(1.0f);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f) << "no switch: nothing could end it, so nothing starts";
    engine.CreateObject("Configs")->AddComponent<GameConfigs>();
    engine.stepFrames(1);
    GameConfigs::onSlowMotionFor(0.2f);  // no music set: only the clock slows
    EXPECT_FLOAT_EQ(engine.time().timeScale, 0.15f);
    engine.stepSeconds(0.25);
    EXPECT_FLOAT_EQ(engine.time().timeScale, 1.0f);
}

struct ProbeTest : PiecesTest {
    startEndTrigger_bs* probe = nullptr;
    void SetUp() override {
        PiecesTest::SetUp();
        probe = engine.CreateObject("Probe")->AddComponent<startEndTrigger_bs>();
        engine.stepFrames(1);
    }
    // Calls the trigger hook directly, so the thing needs no collider and no physics step; its
    // position is all that varies.
    void touch(Vec3 at) {
        auto* o = engine.CreateObject("Thing");
        o->transform().setPosition(at);
        bw::Contact c;
        c.other = o;
        probe->OnTriggerEnter(c);
    }
};

TEST_F(ProbeTest, FirstEnableSetsTwelveDegreeStepsAndLogsThem) {
    EXPECT_EQ(startEndTrigger_bs::mee.get(), probe);
    // A full circle in 30 steps: 360 / 30 = 12 degrees, about 0.2094 radians.
    EXPECT_NEAR(probe->angleDelta, 2 * bw::kPi / 30, 1e-6f);
    EXPECT_TRUE(log->contains("angleDelta=0.20943952"));
}

TEST_F(ProbeTest, SearchCirclesThePointOnceAndParks) {
    Vec3 p{100, 3, -50};
    startEndTrigger_bs::findStartAndEndNow(p);
    EXPECT_EQ(probe->currentAngleNow(), 0.0f);
    engine.stepSeconds(0.95);
    EXPECT_EQ(probe->transform().position(), Vec3()) << "the first position comes after 1 s";
    engine.stepSeconds(0.06);
    Vec3 first = probe->transform().position();
    EXPECT_NEAR(distance(first, Vec3(110, 3, -50)), 0.0f, 1e-3f)
        << "radius 10, angle 0, at the point's height";
    // Steps come 0.1 s apart; 15 of them turn 15 * 12 = 180 degrees, from x = 110 to x = 90.
    for (int i = 1; i < 16; ++i) {  // 15 more steps of 12 degrees
        engine.stepSeconds(0.1);
        Vec3 at = probe->transform().position();
        EXPECT_NEAR(distance(Vec3(at.x, 0, at.z), Vec3(p.x, 0, p.z)), 10.0f, 1e-3f);
        EXPECT_NEAR(at.y, 3.0f, 1e-4f);
    }
    EXPECT_NEAR(distance(probe->transform().position(), Vec3(90, 3, -50)), 0.0f, 1e-2f) << "half way round";
    // The other 15 steps need 1.5 s; the extra 0.1 s leaves room for parking and for the repeating
    // call to stop.
    engine.stepSeconds(1.6);
    EXPECT_EQ(probe->transform().position(), Vec3(0, 5000, 0));
    EXPECT_FALSE(probe->IsInvoking("loopCircle"));
}

TEST_F(ProbeTest, StartIsTheFirstTouchAndEndTheFarthestBeyondTheRadius) {
    // The rows run in order on one probe, so each builds on the points found before it. A zero
    // vector means not found yet.
    struct Case {
        Vec3 touch;
        Vec3 start, end;
    } cases[] = {
        {{5, 0, 0}, {5, 0, 0}, {}},           // the first touch is the start
        {{12, 0, 0}, {5, 0, 0}, {}},          // 7 m away: within the radius, no end
        {{20, 0, 0}, {5, 0, 0}, {20, 0, 0}},  // 15 m: the end
        {{15, 0, 0}, {5, 0, 0}, {20, 0, 0}},  // nearer than the end: kept
        {{5, 0, 30}, {5, 0, 0}, {5, 0, 30}},  // farther: the new end
    };
    for (auto c : cases) {
        touch(c.touch);
        EXPECT_EQ(probe->foundStart(), c.start);
        EXPECT_EQ(probe->foundEnd(), c.end);
    }
    startEndTrigger_bs::findStartAndEndNow({});
    EXPECT_EQ(probe->foundStart(), Vec3());
    EXPECT_EQ(probe->foundEnd(), Vec3()) << "a new search forgets the old points";
}

}  // namespace
