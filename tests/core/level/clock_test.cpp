// The level clock: counting, the last seconds, the revive offer at 3 s, the revive's 80 s, pause.
#include "level_fixture.h"
#include "menu/motion/PingPong.h"

namespace level_test {
namespace {

// Compared for exact equality with the text's colour, so these must be the same numbers the clock
// sets.
const bw::Color kRed{1, 0, 0};
const bw::Color kYellow{1, 0.92f, 0.016f};

class ClockTest : public LevelFixture {
protected:
    bw::Text& timeText() { return *gm().timeText; }
    // A missing component and a disabled one both count as not pulsing.
    bool pulsing() {
        auto* p = timeText().gameObject()->GetComponent<PingPong>();
        return p && p->enabled();
    }
    // Opens a level whose clock starts at `limit` and lets the passengers board.
    void drive(int limit, bool withAdManager = false) {
        SceneOptions o;
        o.missionValue = limit;
        o.withAdManager = withAdManager;
        openLevel(o);
        // Set directly, so the clock runs without waiting for the walk to the door;
        // TheClockWaitsForTheDriveToStart covers the real boarding.
        gm().isGameStarted = true;
        seconds(0.5);  // half way between two ticks, so each further second holds exactly one
    }
};

TEST_F(ClockTest, LastSecondsBeepTurnRedAndOpenTheReviveOfferAtThree) {
    drive(8);
    struct Tick {
        int shows;
        bool red;
        bool beep;
        bool offer;
    };
    // One row for each second after the opening half second, starting from 8. Red and the pulse
    // begin at 6, the beep sounds at 6, 5 and 4, and at 3 the offer replaces it. The repeated last
    // row shows that the count stays at 3 while the offer is open.
    const Tick ticks[] = {
        {7, false, false, false}, {6, true, true, false}, {5, true, true, false},
        {4, true, true, false},   {3, true, false, true}, {3, true, false, true},  // stopped at 3
    };
    int n = 0;
    for (const Tick& t : ticks) {
        seconds(1);
        SCOPED_TRACE("tick " + std::to_string(++n));
        EXPECT_EQ(mission().missionValue, t.shows);
        EXPECT_EQ(timeText().text(), std::to_string(t.shows));
        EXPECT_EQ(timeText().color, t.red ? kRed : kYellow);
        EXPECT_EQ(pulsing(), t.red);
        EXPECT_EQ(playing("warningbeep"), t.beep);
        EXPECT_EQ(shown("Canvas/Revive"), t.offer);
    }
    // The running flag is off, which is what holds the clock at 3.
    EXPECT_FALSE(gm().isGameStarted);
    EXPECT_TRUE(gm().isTimeAboutToOver);
    EXPECT_FALSE(results().isLevelFailed) << "the offer comes first; the level is not failed yet";
}

TEST_F(ClockTest, TheClockWaitsForTheDriveToStart) {
    SceneOptions o;
    o.missionValue = 20;
    openLevel(o);
    EXPECT_FALSE(gm().isGameStarted) << "the passengers are still walking";
    EXPECT_TRUE(shown("Canvas/Time"));
    EXPECT_FALSE(shown("Canvas/Rcc")) << "no driving controls while they walk";
    seconds(1.2);  // the only passenger reaches the door in 1 s
    EXPECT_TRUE(shown("Canvas/Rcc"));
    EXPECT_TRUE(gm().isGameStarted);
    EXPECT_TRUE(log_->contains("walk Ended"));
    seconds(3);
    // A range rather than one number, because the start of the drive is not lined up with the
    // ticks: three seconds may take off up to three from 20.
    EXPECT_LT(mission().missionValue, 20);
    EXPECT_GE(mission().missionValue, 17);
}

TEST_F(ClockTest, AReviveAfterTheClockGivesEightySecondsAndLeavesTheDamage) {
    drive(5);
    // A value that is neither empty nor full, so a revive that reset the damage would show.
    gm().BusDamage->fillAmount = 0.4f;
    // Two ticks take 5 down to 3, where the offer opens.
    seconds(2);
    ASSERT_TRUE(shown("Canvas/Revive"));
    revivePage().saveButton();  // no orchestrator: granted at once
    EXPECT_FALSE(shown("Canvas/Revive"));
    EXPECT_EQ(mission().missionValue, 80) << "80 s even though the level allowed 5";
    EXPECT_FLOAT_EQ(gm().BusDamage->fillAmount, 0.4f) << "the health is not restored by a time revive";
    EXPECT_FALSE(gm().isTimeAboutToOver);
    EXPECT_TRUE(gm().isGameStarted);
    seconds(1);
    EXPECT_EQ(mission().missionValue, 79);
    EXPECT_EQ(timeText().color, kYellow);
}

TEST_F(ClockTest, AReviveVideoThatIsNotEarnedKeepsTheOfferAndTheStoppedClock) {
    drive(5, /*withAdManager=*/true);
    seconds(2);
    ASSERT_TRUE(shown("Canvas/Revive"));
    revivePage().saveButton();
    // The refused video must leave the offer usable, so the same button is pressed again below and
    // this time succeeds.
    videoAnswer(false);
    seconds(2);
    EXPECT_TRUE(shown("Canvas/Revive"));
    EXPECT_EQ(mission().missionValue, 3);
    revivePage().saveButton();
    videoAnswer(true);
    EXPECT_FALSE(shown("Canvas/Revive"));
    EXPECT_EQ(mission().missionValue, 80);
}

TEST_F(ClockTest, PauseStopsTheClockUntilResume) {
    drive(50);
    seconds(2);
    ASSERT_EQ(mission().missionValue, 48);
    gm().OnPauseButton();
    EXPECT_TRUE(shown("Canvas/Pause"));
    EXPECT_EQ(e().time().timeScale, 0);
    // Frames are stepped because game time does not advance during the pause.
    e().stepFrames(600);  // ten seconds of real time
    EXPECT_EQ(mission().missionValue, 48);
    gm().OnResumeButton();
    EXPECT_FALSE(shown("Canvas/Pause"));
    // The half-second offset from drive survives the pause, so three seconds are exactly three
    // ticks, 48 to 45.
    seconds(3);
    EXPECT_EQ(mission().missionValue, 45);
}

TEST_F(ClockTest, TheClockIdlesOnceAResultIsShown) {
    drive(10);
    seconds(1);
    gm().LevelCompleted();
    int left = mission().missionValue;
    // Long enough to matter: from 9 a running clock would pass 3 after six seconds and open the
    // offer.
    seconds(8);
    EXPECT_EQ(mission().missionValue, left);
    EXPECT_FALSE(shown("Canvas/Revive"));
}

TEST_F(ClockTest, RunningOutWithoutTheOfferFailsTheLevelForTime) {
    // The offer opens only on the level-complete controller's watch; a clock that reaches 0 anyway
    // (time taken away) fails the level with the cause "time".
    drive(10, /*withAdManager=*/true);
    // Jumps past 3, where the offer would open, so the next tick goes straight to 0.
    mission().missionValue = 1;
    seconds(1);
    EXPECT_TRUE(results().isLevelFailed);
    // The event is checked first because the next line reads through the pointer.
    ASSERT_NE(lastEvent("level_end"), nullptr);
    EXPECT_EQ(lastEvent("level_end")->param("failcoz"), "time");
}

TEST_F(ClockTest, TheLimitIsShownWhileThePassengersBoard) {
    SceneOptions o;
    o.missionValue = 20;
    openLevel(o);
    ASSERT_FALSE(gm().isGameStarted);
    EXPECT_TRUE(shown("Canvas/Time"));
    // No tick has run yet, so the text must have been written when the level opened.
    EXPECT_EQ(timeText().text(), "20") << "the clock panel was blank while they boarded";
}

}  // namespace
}  // namespace level_test
