// The end of a level: stars, the end-of-level timeline, the complete page with its coins, unlock and
// double coins, the failed page's latch, escape, and what the bus meets on the way.
#include "core/pieces/DashCollider.h"
#include "core/pieces/SoundManager.h"
#include "level_fixture.h"
#include "platform/physics/physics.h"

namespace level_test {
namespace {

class FinishTest : public LevelFixture {
protected:
    // Opens a level and waits for real boarding instead of setting the flag. The level is an index
    // from 0, so 2 means the third level. A failed assertion in here leaves only this helper, not
    // the test that called it.
    void drive(bool withAdManager = false, int level = 0) {
        SceneOptions o;
        o.withAdManager = withAdManager;
        o.level = level;
        openLevel(o);
        seconds(1.2);  // the passenger boards
        ASSERT_TRUE(gm().isGameStarted);
    }
    // The i-th star of the level (all stars carry the name "star").
    bw::SceneObject* star(int i) {
        int seen = 0;
        // seen goes up only for children with the right name, since the && skips the increment for
        // others. For i = 1 the first star compares 0 and the second compares 1 and is returned.
        // Taken stars are hidden but remain children, so the indices do not shift.
        for (bw::Transform* t : M_GameManager::currentMissionObject->transform().children())
            if (t->gameObject().name() == "star" && seen++ == i) return &t->gameObject();
        return nullptr;
    }
    void takeStar(int i) {
        bw::Contact c;
        c.other = star(i);
        // Calls the trigger handler directly, with no driving or physics step, so the star counts
        // at once.
        player()->OnTriggerEnter(c);
    }
    // Counts a log line written when the complete page is shown, which tells one showing from two;
    // looking at the page itself could not.
    size_t completePagesShown() { return log_->count("current level : "); }
};

TEST_F(FinishTest, StarsCountToThreeAndTheirIconsFollowTheCount) {
    drive();
    struct Step {
        int count;
        bool icons[3];
    };
    const Step steps[] = {{1, {true, false, false}},
                          {2, {true, true, false}},
                          {3, {true, true, true}},
                          {3, {true, true, true}}};  // a fourth star counts as three
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE("star " + std::to_string(i + 1));
        // The count stays at three for the fourth star, so the last icon is hidden first to prove
        // that taking the star shows it again.
        if (i == 3) find("Canvas/Stars/S2")->SetActive(false);  // the icon step shows entry 2 again
        takeStar(i);
        EXPECT_FALSE(star(i)->activeSelf());
        EXPECT_EQ(gm().collectedStarCount, steps[i].count);
        EXPECT_TRUE(playing("starsound"));
        // The icons follow after a short delay, while the count and the sound are there at once.
        seconds(0.35);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(shown("Canvas/Stars/S" + std::to_string(k)), steps[i].icons[k]) << "icon " << k;
    }
    int bursts = 0;
    for (bw::Transform* t : bus()->transform().children())
        if (t->gameObject().name() == "Burst") ++bursts;
    // The effect is not limited to three: the fourth star adds a burst although the count stands
    // still.
    EXPECT_EQ(bursts, 4) << "a burst effect on the bus for each star";

    gm().LevelCompleted();
    EXPECT_TRUE(shown("Canvas/Complete/S0"));
    EXPECT_TRUE(shown("Canvas/Complete/S2"));
}

TEST_F(FinishTest, TheCompletePageButtonsSlideAndPopIn) {
    drive();
    const char* slides[] = {"Canvas/Complete/Next", "Canvas/Complete/Retry", "Canvas/Complete/Menu",
                            "Canvas/Complete/Replay"};
    // Starting positions in the order of slides: Next and Menu come from the right, Retry and
    // Replay from the left.
    const float fromX[] = {2000, -250, 2000, -2500};
    gm().LevelCompleted();
    e().stepFrames(1);  // TweenLC runs the frame after the page shows; each button starts out there
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(find(slides[i])->transform().position().x, fromX[i], 1.0) << slides[i];
    // The double button grows from nothing instead of sliding, so its scale is checked and not its
    // position.
    EXPECT_NEAR(find("Canvas/Complete/Double")->transform().localScale().x, 0, 0.01);
    seconds(1.4);  // the last slide ends 0.7 + 0.6 s in
    // Back where the layout puts them: where the label that does not move stands.
    float restX = find("Canvas/Complete/Reward")->transform().position().x;
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(find(slides[i])->transform().position().x, restX, 1.0) << slides[i];
    EXPECT_NEAR(find("Canvas/Complete/Double")->transform().localScale().x, 1, 0.01);
    EXPECT_NEAR(find("Canvas/Complete/Unlock")->transform().localScale().y, 1, 0.01);
}

TEST_F(FinishTest, TheCompletePageShowsTheStarsCollected) {
    drive();
    takeStar(0);
    gm().LevelCompleted();
    EXPECT_TRUE(shown("Canvas/Complete/S0"));
    EXPECT_FALSE(shown("Canvas/Complete/S1"));
    EXPECT_FALSE(shown("Canvas/Complete/S2"));
}

// Ways of reaching the end; each shows the complete page exactly once.
enum class Ending { endPoint, endPointTwice, endPointAndPlatform };

// Runs the same timeline for each ending, so that extra contacts can be shown to change nothing
// but the moment the page appears.
class TimelineTest : public FinishTest, public ::testing::WithParamInterface<Ending> {};

// The finish triggers 3 s after the first touch and the page follows 3.5 s later, at 6.5 s. The
// checks sit 0.1 s to either side of each moment. Touching the platform brings the page forward
// but must not cause a second page, reward or unlock.
TEST_P(TimelineTest, EndPointThreeSecondsThenThreeAndAHalfThenTheCompletePageOnce) {
    drive(/*withAdManager=*/true);
    const Ending ending = GetParam();
    busEnters("L1/End");
    const double t0 = e().time().time;
    // Steps by the game clock and not by frames, because slow motion makes a game second last
    // longer. Offsets are measured from the first touch, so small overshoots do not add up.
    auto until = [&](double offset) {  // game seconds after the first touch
        while (e().time().time < t0 + offset) e().stepFrames(1);
    };
    EXPECT_TRUE(player()->isLevelEndTouched);
    EXPECT_TRUE(playing("slowmotion"));
    EXPECT_TRUE(bus()->GetComponent<bw::Rigidbody>()->isKinematic()) << "the bus stops where it is";
    EXPECT_FALSE(shown("Canvas/Rcc"));

    const bool platformFinished = ending == Ending::endPointAndPlatform;
    if (ending == Ending::endPointTwice) {
        until(1);
        // A second touch must not start a second countdown; the checks from 2.9 s on are the same
        // as for a single touch.
        busEnters("L1/End");
    } else if (platformFinished) {
        until(1);
        busCollides("L1/Platform");
        EXPECT_FLOAT_EQ(e().time().timeScale, 0.3f);
        EXPECT_TRUE(shown("Canvas/FinishCamera"));
        e().stepFrames(95);  // 0.475 s of game time: about 1.6 s of real time
        EXPECT_FALSE(shown("Canvas/Complete"));
        // Ten more frames make 105, which at a 0.3 time scale is 0.525 s of game time and so just
        // past the 0.5 s delay.
        e().stepFrames(10);
        EXPECT_TRUE(shown("Canvas/Complete")) << "the platform finishes the level 0.5 s later";
        EXPECT_TRUE(playing("Cheer"));
        EXPECT_FLOAT_EQ(e().time().timeScale, 1.0f);
    }
    until(2.9);
    EXPECT_FALSE(M_PlayerController::levelfinishTriggered);
    // When the platform has finished the level, the page is already up and the horn hidden;
    // otherwise the horn stays until the finish triggers at 3 s.
    EXPECT_EQ(shown("Canvas/Horn"), !platformFinished);
    until(3.1);
    EXPECT_TRUE(M_PlayerController::levelfinishTriggered);
    EXPECT_FALSE(shown("Canvas/Horn"));
    EXPECT_FALSE(gm().isGameStarted);
    until(6.4);
    EXPECT_EQ(shown("Canvas/Complete"), platformFinished);
    until(6.6);
    EXPECT_TRUE(shown("Canvas/Complete"));
    if (!platformFinished) {
        EXPECT_TRUE(playing("Cheer"));
    }
    EXPECT_FALSE(M_GameManager::PlayerCarAlive);
    until(12);  // every call still pending has run
    // Checked this late because a repeated page, payment or unlock would come from a delayed call.
    EXPECT_EQ(completePagesShown(), 1u);
    EXPECT_EQ(coins(), 100) << "the reward is paid once";
    EXPECT_EQ(events("level_up"), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::TotalUnlockedLevels, 0), 1);
    EXPECT_FALSE(shown("Canvas/Time"));
    EXPECT_FALSE(shown("L1")) << "the level object is put away";
    std::string title = find("Canvas/Complete/Title")->GetComponent<bw::Text>()->text();
    // The page has two titles, and either will do.
    EXPECT_TRUE(title == "Well driven!" || title == "Great job!") << title;
    EXPECT_EQ(find("Canvas/Complete/Reward")->GetComponent<bw::Text>()->text(), "100");
    // An assertion, since back() on an empty list is undefined.
    ASSERT_FALSE(AdManager::instance->reportedPages.empty());
    EXPECT_EQ(AdManager::instance->reportedPages.back(), std::make_pair(PageType::LC, 0));
}

INSTANTIATE_TEST_SUITE_P(Endings, TimelineTest,
                         ::testing::Values(Ending::endPoint, Ending::endPointTwice,
                                           Ending::endPointAndPlatform));

TEST_F(FinishTest, TheClockDoesNotCountWhileThePassengersWalkAtTheEnd) {
    drive();
    // Few enough seconds that a clock still running would reach 3, and with it the revive offer,
    // within the wait below.
    mission().missionValue = 5;
    busEnters("L1/End");
    seconds(5);  // the last walk ends (and starts play again) before the finish
    EXPECT_EQ(mission().missionValue, 5);
    EXPECT_FALSE(shown("Canvas/Revive")) << "no revive offer during the finish";
    // Seven seconds in all, past the 6.5 s at which the complete page comes.
    seconds(2);
    EXPECT_TRUE(results().isLevelCompleted);
}

TEST_F(FinishTest, LevelsWithoutAWalkFinishAtOnce) {
    SceneOptions o;
    o.level = 10;
    openLevel(o);
    EXPECT_TRUE(gm().isGameStarted) << "level 11 starts without boarding";
    busEnters("L1/End");
    // No three-second walk comes first here: the finish triggers on contact, the bus is not
    // frozen, and the page needs only the remaining 3.5 s.
    EXPECT_TRUE(M_PlayerController::levelfinishTriggered);
    EXPECT_FALSE(bus()->GetComponent<bw::Rigidbody>()->isKinematic());
    seconds(3.6);
    EXPECT_TRUE(results().isLevelCompleted);
}

TEST_F(FinishTest, DoubleCoinsPayTheRewardOnceMore) {
    // Index 2 pays 100 + 2 * 50 = 200 coins.
    drive(/*withAdManager=*/true, /*level=*/2);
    gm().LevelCompleted();
    ASSERT_EQ(coins(), 200);
    // Looks the label up at each call, so the text is the current one.
    auto reward = [&] { return find("Canvas/Complete/Reward")->GetComponent<bw::Text>()->text(); };

    results().getDoubleCoins();
    videoAnswer(false);
    EXPECT_EQ(coins(), 200) << "a video that was not earned changes nothing";
    results().getDoubleCoins();
    videoAnswer(true);
    EXPECT_EQ(coins(), 400);
    EXPECT_EQ(reward(), "400");
    EXPECT_TRUE(log_->contains("coins1=200"));
    EXPECT_TRUE(log_->contains("coins2=400"));
    // The reward can be doubled once: a third video, though earned, leaves 400 coins and shows a
    // toast.
    results().getDoubleCoins();
    videoAnswer(true);
    EXPECT_EQ(coins(), 400);
    EXPECT_EQ(bw::UISystem::of(e()).toastText(), "Already doubled this reward");
}

TEST_F(FinishTest, ALevelWithoutARewardPaysNothingInsteadOfFailing) {
    // Index 9 lies past the end of that list, so the level still has to complete, with no coins
    // and a log line.
    drive(false, /*level=*/9);  // the rewards list has six entries
    gm().LevelCompleted();
    EXPECT_TRUE(results().isLevelCompleted);
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(log_->contains("no reward for level 9"));
}

struct UnlockCase {
    int level;
    int unlockedBefore;  // -1: the key is missing
    int unlockedAfter;
    const char* log;
};

class UnlockTest : public FinishTest, public ::testing::WithParamInterface<UnlockCase> {};

// Covers new, old and final levels. The text in the log tells which branch was taken, which the
// stored number alone cannot: in the final level both 12 before and 12 after look the same.
TEST_P(UnlockTest, OnlyTheNewestLevelUnlocksTheNext) {
    const UnlockCase& c = GetParam();
    // With -1 nothing is written, so the missing key itself is tested and not a stored 0.
    if (c.unlockedBefore >= 0) PlayerPrefs::SetInt(GameEnum::TotalUnlockedLevels, c.unlockedBefore);
    SceneOptions o;
    o.level = c.level;
    openLevel(o);
    gm().LevelCompleted();
    EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::TotalUnlockedLevels, 0), c.unlockedAfter);
    EXPECT_TRUE(log_->contains(c.log));
    // Indices 0 to 5 pay 100, 150 and so on up to 350; later ones pay nothing.
    int reward = c.level < 6 ? 100 + 50 * c.level : 0;
    EXPECT_EQ(coins(), reward) << "an old level still pays";
}

// The rows fit one rule: a level is new when its index plus one is at least the unlocked count,
// held to 12. Index 1 with 3 unlocked gives 2, an old level; index 2 gives 3, a new one, and the
// count becomes 4. Index 4 with 3 unlocked also moves the count by one step only. A stored 40
// comes back down to 12.
INSTANTIATE_TEST_SUITE_P(
    Progress, UnlockTest,
    ::testing::Values(UnlockCase{0, -1, 1, "Played new Level now Unlock next level.....!"},
                      UnlockCase{0, 1, 2, "Played new Level now Unlock next level.....!"},
                      UnlockCase{0, 3, 3, "Played Old Level Can't Unlock next level.....!"},
                      UnlockCase{1, 3, 3, "Played Old Level Can't Unlock next level.....!"},
                      UnlockCase{2, 3, 4, "Played new Level now Unlock next level.....!"},
                      UnlockCase{4, 3, 4, "Played new Level now Unlock next level.....!"},
                      // The last level has no next one to unlock.
                      UnlockCase{11, 12, 12, "Played new Level now Unlock next level.....!"},
                      UnlockCase{11, 40, 12, "Played new Level now Unlock next level.....!"}));

// A reward or its doubling never takes the balance past the ceiling (it wrapped negative before).
struct CeilingCase {
    int before;
    int afterReward;  // level index 2 pays 200
    int afterDouble;
};

class CoinCeilingTest : public FinishTest, public ::testing::WithParamInterface<CeilingCase> {};

TEST_P(CoinCeilingTest, RewardsStopAtTheCeiling) {
    const CeilingCase& c = GetParam();
    // Stored before the level opens, so the reward is added to this balance.
    PlayerPrefs::SetInt(GameEnum::TotalCoins, c.before);
    drive(/*withAdManager=*/true, /*level=*/2);
    gm().LevelCompleted();
    EXPECT_EQ(coins(), c.afterReward);
    results().getDoubleCoins();
    videoAnswer(true);
    EXPECT_EQ(coins(), c.afterDouble);
}

constexpr int kMaxCoins = GameEnum::kMaxCoins;
// The first row has room for the reward but only half of the doubling: 300 below, then 100 below,
// then at the ceiling. The last starts 100 under the largest 32-bit int, where adding 200 directly
// would overflow, and must end at the ceiling.
INSTANTIATE_TEST_SUITE_P(Progress, CoinCeilingTest,
                         ::testing::Values(CeilingCase{kMaxCoins - 300, kMaxCoins - 100, kMaxCoins},
                                           CeilingCase{kMaxCoins, kMaxCoins, kMaxCoins},
                                           CeilingCase{2147483547, kMaxCoins, kMaxCoins}));

TEST_F(FinishTest, TheFailedPageIsShownAndReportedOnce) {
    drive(/*withAdManager=*/true);
    results().LevelFailed();
    // The second call is the point of the test: it may only write the "already failed" line, with
    // no further event or page report.
    results().LevelFailed();
    EXPECT_EQ(log_->count("already failed..!"), 1u);
    EXPECT_EQ(events("level_end"), 1u);
    size_t lf = 0;
    // Counts failed pages alone, because other pages may have been reported as well.
    for (auto& [page, level] : AdManager::instance->reportedPages)
        if (page == PageType::LF) ++lf;
    EXPECT_EQ(lf, 1u);
    EXPECT_FALSE(bus()->activeInHierarchy()) << "the bus is put away";
    EXPECT_FALSE(shown("Canvas/Horn"));
    // A completion after the failure is still shown once (each kind at most once).
    gm().LevelCompleted();
    EXPECT_TRUE(results().isLevelCompleted);
    EXPECT_FALSE(results().isLevelFailed);
}

TEST_F(FinishTest, EscapeWithALiveBusFailsTheLevelWithoutAnOffer) {
    drive(/*withAdManager=*/true);
    // While the bus is alive, escape means giving up: the failed page comes at once with its own
    // cause, and the scene stays.
    gm().EscapeToLevelFailOrCarSelection();
    EXPECT_TRUE(log_->contains("escape 0"));
    EXPECT_TRUE(results().isLevelFailed);
    EXPECT_FALSE(shown("Canvas/Revive"));
    EXPECT_EQ(lastEvent("level_end")->param("failcoz"), "escape");
    EXPECT_FALSE(GameEnum::fromGameOver);
    EXPECT_EQ(e().activeSceneName(), "Brindlewick");
}

TEST_F(FinishTest, EscapeWithoutALiveBusGoesToTheMenu) {
    drive();
    results().LevelFailed();  // the failed page: the bus is no longer in play
    ASSERT_FALSE(M_GameManager::PlayerCarAlive);
    // A Ref turns false once its object is destroyed, so it can be asked after the scene change,
    // where a plain pointer would dangle.
    bw::Ref<bw::SceneObject> carried = bus();
    gm().EscapeToLevelFailOrCarSelection();
    EXPECT_TRUE(GameEnum::fromGameOver);
    EXPECT_TRUE(shown("Canvas/Loading"));
    // The scene changes on the next step, not inside the call.
    e().stepFrames(1);
    EXPECT_EQ(e().activeSceneName(), "MainMenu");
    EXPECT_FALSE(carried) << "the bus is not carried back to the menu";
}

TEST_F(FinishTest, ResultButtonsLeaveAfterTheLoadingPicture) {
    drive();
    gm().LevelCompleted();
    results().NextButtonClick();
    EXPECT_TRUE(GameEnum::fromGameOver);
    EXPECT_TRUE(shown("Canvas/Loading"));
    // Still in the level at 0.9 s and in the menu at 1.1 s, which brackets the delay behind the
    // loading picture.
    seconds(0.9);
    EXPECT_EQ(e().activeSceneName(), "Brindlewick");
    seconds(0.2);
    EXPECT_EQ(e().activeSceneName(), "MainMenu");
}

TEST_F(FinishTest, AReplayAfterAFailureStartsTheSameBusAfresh) {
    drive();
    busEnters("L1/End");      // the end point froze the bus ...
    results().LevelFailed();  // ... and the player gave up on the page
    ASSERT_FALSE(M_GameManager::PlayerCarAlive);
    bw::SceneObject* carried = bus();
    // Any number but 0 will do; it has to be back at 0 after the replay.
    DashCollider::mee->busDashCount = 5;  // hits taken in the failed run
    results().gotoZolbrin();
    e().stepFrames(2);
    EXPECT_EQ(e().activeSceneName(), "Brindlewick");
    // Asserted before the state checks below, which mean something only if this is the carried bus
    // and not a new one.
    ASSERT_EQ(bus(), carried) << "the same bus object plays again";
    EXPECT_TRUE(bus()->activeInHierarchy());
    EXPECT_TRUE(M_GameManager::PlayerCarAlive);
    EXPECT_FALSE(M_PlayerController::levelfinishTriggered);
    EXPECT_FALSE(player()->isLevelEndTouched);
    EXPECT_FALSE(bus()->GetComponent<bw::Rigidbody>()->isKinematic()) << "it can drive again";
    EXPECT_EQ(DashCollider::mee->busDashCount, 0) << "the new run allows the full number of hits";
    EXPECT_TRUE(log_->contains("currentMissionRef: Levels/L1"));
    EXPECT_EQ(log_->count("Error Level memory..!"), 1u) << "the held level template is used again";
    gm().isGameStarted = true;
    // The end point was touched before the replay, and its delayed calls were due 3 s and 6.5 s
    // later. Eight seconds go past both, so a call that survived the scene change would show up as
    // a completed level.
    seconds(8);  // the old level's finishing calls do not reach into this one
    EXPECT_FALSE(results().isLevelCompleted);
    EXPECT_TRUE(M_GameManager::PlayerCarAlive);
}

TEST_F(FinishTest, PauseRestartKeepsTheBusAndMenuDropsIt) {
    drive();
    bw::Ref<bw::SceneObject> carried = bus();
    gm().OnPauseButton();
    gm().RestartButtonInPause();
    // Pausing had set the time scale to 0; without the reset the restarted level would stand
    // still.
    EXPECT_EQ(e().time().timeScale, 1);
    e().stepFrames(2);
    // The restart keeps the bus and the menu destroys it, so the same Ref is true here and false
    // at the end.
    EXPECT_TRUE(carried);
    EXPECT_EQ(bus(), carried.get());
    gm().MainMenuButtonInPause();
    e().stepFrames(1);
    EXPECT_EQ(e().activeSceneName(), "MainMenu");
    EXPECT_TRUE(GameEnum::fromGameOver);
    EXPECT_FALSE(carried);
}

TEST_F(FinishTest, MarkersTargetsAndFuelAreas) {
    drive();
    busEnters("L1/Marker500");
    EXPECT_TRUE(shown("Canvas/Info"));
    EXPECT_EQ(gm().InfoText->text(), "500 meters left.");
    seconds(1.5);
    busEnters("L1/Marker200");
    EXPECT_EQ(gm().InfoText->text(), "200 meters left, keep an eye on your speed.");
    // This is 3.1 s after the first marker: past the first hide at 2 s and before the second
    // message's own at 3.5 s.
    seconds(1.6);  // the first marker's hide takes the second message away before its own 2 s
    EXPECT_FALSE(shown("Canvas/Info"));
    EXPECT_EQ(gm().InfoText->text(), "");

    // Touching the holder frees the pieces of the target, which were kinematic until then, so
    // physics can scatter them.
    busEnters("L1/holder");
    EXPECT_TRUE(log_->contains("glass breaking started"));
    EXPECT_FALSE(find("L1/Target/Piece0")->GetComponent<bw::Rigidbody>()->isKinematic());
    EXPECT_FALSE(find("L1/Target/Piece1")->GetComponent<bw::Rigidbody>()->isKinematic());
}

// Both result pages stop the level's music, whichever track the level start picked.
TEST_F(FinishTest, ResultPagesStopWhicheverMusicPlays) {
    // Three tracks with two results each, six levels in all.
    for (const char* track : {"bg", "bg1", "bg2"})
        for (bool completed : {true, false}) {
            SCOPED_TRACE(std::string(track) + (completed ? " completed" : " failed"));
            // The framework has already set up one level, so that is torn down first. Each round
            // needs a new level because a result page is shown only once; the last one is torn
            // down by the framework.
            TearDown();
            SetUp();
            drive();
            // The level start has picked a track by itself, so all are stopped before the one
            // under test is played.
            for (const char* t : {"bg", "bg1", "bg2"}) SoundManager::_instance->Stop(t);
            SoundManager::_instance->play(track);
            ASSERT_TRUE(playing(track));
            if (completed)
                gm().LevelCompleted();
            else
                results().LevelFailed();
            EXPECT_FALSE(playing(track));
        }
}

// The device's back key gives the level up as the level screen's back button does, closes the pause
// page, declines an open revive offer, and from the failed page goes back to the menu.
TEST_F(FinishTest, TheBackKey) {
    // The four situations differ only in what is open when the key goes down; after names the one
    // reaction expected.
    struct Case {
        const char* name;
        int before;  // 0: driving, 1: paused, 2: revive offer open, 3: failed page shown
        const char* after;
    };
    const Case cases[] = {{"driving", 0, "failed by escape"},
                          {"paused", 1, "resumed"},
                          {"revive offer", 2, "declined"},
                          {"failed page", 3, "menu"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        drive(/*withAdManager=*/true);
        if (c.before == 1) gm().OnPauseButton();
        if (c.before == 2) {
            // Called on the game manager this opens the revive offer, while the same name on the
            // results controller, used below, goes straight to the failed page.
            gm().LevelFailed();
            e().stepFrames(1);
        }
        if (c.before == 3) results().LevelFailed();
        e().input().pressKey(bw::Key::Escape);
        e().stepFrames(1);
        e().input().releaseKey(bw::Key::Escape);
        e().input().beginFrame();  // as the input module does at each frame's start
        e().stepFrames(1);
        // Made a std::string so that the comparisons below compare text and not pointers.
        const std::string after = c.after;
        if (after == "failed by escape") {
            EXPECT_TRUE(results().isLevelFailed);
            EXPECT_FALSE(shown("Canvas/Revive"));
            EXPECT_EQ(lastEvent("level_end")->param("failcoz"), "escape");
        } else if (after == "resumed") {
            EXPECT_FALSE(shown("Canvas/Pause"));
            EXPECT_EQ(e().time().timeScale, 1.0f);
            EXPECT_FALSE(results().isLevelFailed);
        } else if (after == "declined") {
            EXPECT_FALSE(shown("Canvas/Revive"));
            EXPECT_TRUE(results().isLevelFailed);
        } else {
            // One press is enough to leave from the failed page, and the frames stepped above give
            // the scene time to change.
            EXPECT_EQ(e().activeSceneName(), "MainMenu");
        }
    }
}

}  // namespace
}  // namespace level_test
