// The revive offer: who opens it, declining it, the damage reset, water and the bus brought back,
// the alternating all-buses offer, the skip-the-level count and the purchase offers.
#include "core/pieces/DashCollider.h"
#include "core/level/PopUp.h"
#include "level_fixture.h"
#include "monetisation/store/InAppController.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"
#include "platform/vehicle/vehicle.h"

namespace level_test {
namespace {

class ReviveTest : public LevelFixture {
protected:
    // The limit becomes the mission's missionValue, which some tests read back. Without an ad
    // manager a revive is granted on the button press; with one it waits for videoAnswer.
    void drive(bool withAdManager = false, int limit = 100) {
        SceneOptions o;
        o.withAdManager = withAdManager;
        o.missionValue = limit;
        openLevel(o);
        gm().isGameStarted = true;
        seconds(0.5);
    }
    // Hides the page without declining or reviving, so the level is still undecided and the next
    // LevelFailed opens the offer again.
    void closeOffer() { find("Canvas/Revive")->SetActive(false); }
};

// What opens the offer, and the cause the failed page reports when the player declines it.
struct DeclineCase {
    // Matched by text in the test's if chain. An opener that has no branch there opens nothing,
    // and the test stops at its first ASSERT.
    const char* opener;
    const char* reported;
};

class DeclineTest : public ReviveTest, public ::testing::WithParamInterface<DeclineCase> {};

// Four ways into the offer share one way out. The reported cause is whatever currentReason holds
// when the player declines, so the openers differ only in whether they record one.
TEST_P(DeclineTest, DecliningFailsTheLevelWithTheCauseRecordedLast) {
    const DeclineCase& c = GetParam();
    // The short limit lets the clock row run out within its two seconds. The other openers act at
    // once, before the clock could open the offer in their place.
    drive(/*withAdManager=*/true, /*limit=*/5);
    std::string opener = c.opener;
    if (opener == "water") {
        busEnters("L1/water");
    } else if (opener == "clock") {
        seconds(2);
    } else if (opener == "damage") {
        gm().LevelFailed();  // the damage sensor's limit records no cause
    } else if (opener == "damage after escape") {
        // Recorded before LevelFailed, which leaves the cause alone. The plain damage row records
        // nothing and so reports "slipped", the value that was already there.
        Firebase_Manager_bs::currentReason = failCoz::escape;
        gm().LevelFailed();
    }
    e().stepFrames(1);
    ASSERT_TRUE(shown("Canvas/Revive"));
    EXPECT_TRUE(playing("Savelife"));
    EXPECT_FALSE(shown("Canvas/Controls/Gas")) << "the first opening hides the driving buttons";

    revivePage().NothanksButton();
    e().stepFrames(1);
    EXPECT_FALSE(shown("Canvas/Revive"));
    EXPECT_TRUE(shown("Canvas/Controls/Gas"));
    EXPECT_TRUE(revivePage().isFillCompleted);
    EXPECT_TRUE(shown("Canvas/Fail"));
    EXPECT_TRUE(results().isLevelFailed);
    EXPECT_FALSE(M_GameManager::PlayerCarAlive);
    EXPECT_TRUE(playing("levelfail"));
    // ASSERT rather than EXPECT, because the next checks dereference the last event. The count of
    // one also rules out a second report for the same failure.
    ASSERT_EQ(events("level_end"), 1u);
    EXPECT_EQ(lastEvent("level_end")->param("failcoz"), c.reported);
    EXPECT_EQ(lastEvent("level_end")->param("level"), "0");
    ASSERT_FALSE(AdManager::instance->reportedPages.empty());
    // The last entry is read because the start of the level reports a page of its own first.
    EXPECT_EQ(AdManager::instance->reportedPages.back().first, PageType::LF);
    // Long enough for the 5 s limit to pass in every row, so a clock still running after the
    // failure would show up here.
    seconds(5);
    EXPECT_FALSE(shown("Canvas/Revive")) << "a failed level does not offer the revive again";
}

INSTANTIATE_TEST_SUITE_P(Openers, DeclineTest,
                         ::testing::Values(DeclineCase{"water", "water"}, DeclineCase{"clock", "time"},
                                           DeclineCase{"damage", "slipped"},
                                           DeclineCase{"damage after escape", "escape"}));

TEST_F(ReviveTest, AReviveAfterTheDamageLimitRestoresTheHealth) {
    drive();
    DashCollider* sensor = DashCollider::mee.get();
    ASSERT_NE(sensor, nullptr);
    // Puts the bus in a damaged state by hand: hits counted, the bar nearly empty and red. Every
    // value differs from what the revive must restore, so none of the later checks can pass by
    // default.
    sensor->busDashCount = 7;
    bw::Image& bar = *gm().BusDamage;
    bar.fillAmount = 0.1f;
    bar.color = bw::Color{1, 0, 0};
    auto* animator = bar.gameObject()->GetComponent<bw::Animator>();
    // Checked beforehand so that finding the animator off after the revive means that the revive
    // switched it off.
    ASSERT_TRUE(animator->enabled());
    gm().LevelFailed();
    // drive() made no ad manager here, so the revive happens inside this call and can be checked
    // straight away.
    revivePage().saveButton();

    EXPECT_FLOAT_EQ(bar.fillAmount, 1.0f);
    EXPECT_EQ(bar.color, (bw::Color{0, 1, 0}));
    EXPECT_FALSE(animator->enabled());
    EXPECT_EQ(sensor->busDashCount, 0) << "the next offer needs the full number of hits again";
    // What a revive repairs depends on what opened the offer: this one resets the hits and the bar
    // but adds no time, and the next check shows that the bus keeps its place.
    EXPECT_EQ(mission().missionValue, 100) << "a damage revive leaves the time alone";
    EXPECT_EQ(player()->gameObject(), carriedBus_) << "the bus is not moved or replaced";
    EXPECT_FALSE(shown("Canvas/Revive"));
    EXPECT_TRUE(gm().isGameStarted);
}

TEST_F(ReviveTest, WaterAfterTheFinishBeganDoesNothing) {
    drive();
    // The finish must come first. In the other order the water would destroy the bus and open the
    // offer.
    player()->CallLevelComplete();
    busEnters("L1/water");
    e().stepFrames(2);
    EXPECT_TRUE(bus() != nullptr && player() != nullptr) << "the bus is still there";
    EXPECT_FALSE(shown("Canvas/Revive"));
    // The water must not even be recorded as a cause, or a later report could name it.
    EXPECT_EQ(Firebase_Manager_bs::currentReason, failCoz::slipped);
}

TEST_F(ReviveTest, WaterTakesTheBusAndAGrantedReviveBringsADrivableOneBack) {
    drive(/*withAdManager=*/true);
    // The bus drives off the course into the pond (the physics step reports the water).
    bus()->transform().setPosition(find("L1/water")->transform().position());
    // The bus is put into the water by hand, so its speed is cleared to keep it from rolling out
    // again before a physics step finds the contact.
    bus()->GetComponent<bw::Rigidbody>()->setVelocity({0, 0, 0});
    // One save point passed, the one with index 0. The revive must use its place, x 0 and z 100,
    // instead of the start of the level.
    gm().savepointNum = 1;
    gm().currentSavePoint = 0;
    // The contact is found by a physics step, which need not fall in the first frame, and the bus
    // is destroyed after that.
    e().stepFrames(3);
    ASSERT_EQ(player(), nullptr) << "water destroys the bus";
    EXPECT_TRUE(shown("Canvas/Revive"));
    EXPECT_EQ(Firebase_Manager_bs::currentReason, failCoz::water);

    revivePage().saveButton();
    // With an ad manager the button only asks for the video, so the bus comes back on the granted
    // answer and not before.
    videoAnswer(true);
    ASSERT_NE(player(), nullptr);
    bw::SceneObject* back = bus();
    ASSERT_NE(back, nullptr);
    // carriedBus_ points to a destroyed object by now, so only its address may be compared;
    // reading through it would be undefined behaviour.
    EXPECT_NE(back, carriedBus_);
    EXPECT_TRUE(back->activeInHierarchy());
    EXPECT_TRUE(M_GameManager::PlayerCarAlive);
    EXPECT_FALSE(shown("Canvas/Revive"));
    EXPECT_TRUE(gm().isGameStarted);
    // The new bus must hang under the current mission, as the carried one did, so that it belongs
    // to the level.
    EXPECT_EQ(back->transform().parent(), &M_GameManager::currentMissionObject->transform());
    bw::Vec3 at = back->transform().position();
    EXPECT_NEAR(at.x, 0, 0.01);
    EXPECT_NEAR(at.z, 100, 0.01) << "at the last save point passed";
    // The next save point lies towards positive x, so the forward direction is close to (1, 0, 0).
    // The check on y makes sure that the bus stands level and is not pitched.
    bw::Vec3 facing = back->transform().forward();
    EXPECT_NEAR(facing.x, 1, 0.01) << "facing the next save point";
    EXPECT_NEAR(facing.y, 0, 0.01);

    // It drives.
    auto* car = back->GetComponent<bw::RCC_CarController>();
    ASSERT_NE(car, nullptr);
    for (int i = 0; i < 180; ++i) {
        // Set again before every frame, so the throttle is held down even if the controller
        // changes its input during a frame.
        car->throttleInput = 1;
        e().stepFrames(1);
    }
    // Moving along x while z stays near 100 shows that the bus drives the way it faces. One that
    // was only placed, with dead wheels or no ground under it, would fail here.
    EXPECT_GT(back->transform().position().x, 1.0f);
    EXPECT_NEAR(back->transform().position().z, 100, 1.0);
}

// The same water path, but with no save point set and no ad manager: the revive is immediate and
// falls back to the start at x 0, z 0.
TEST_F(ReviveTest, WithoutASavePointTheBusComesBackAtTheStart) {
    drive();
    busEnters("L1/water");
    e().stepFrames(1);
    ASSERT_EQ(player(), nullptr);
    revivePage().saveButton();
    ASSERT_NE(player(), nullptr);
    bw::Vec3 at = bus()->transform().position();
    EXPECT_NEAR(at.x, 0, 0.01);
    EXPECT_NEAR(at.z, 0, 0.01);
    EXPECT_NEAR(bus()->transform().forward().z, 1, 0.01) << "facing the ramp";
    EXPECT_TRUE(log_->contains("bus brought back at Start"));
}

TEST_F(ReviveTest, TheAllBusesOfferAlternatesFromTheSecondOpening) {
    drive();
    // One value for each opening. The first never shows the offer, then every second one does:
    // openings 2 and 4 here.
    const bool expected[] = {false, true, false, true, false};
    for (bool shownNow : expected) {
        gm().LevelFailed();
        EXPECT_EQ(shown("Canvas/Revive/AllCars"), shownNow);
        // Needed between openings, because LevelFailed does nothing while the offer is still open
        // and the alternation would not move on.
        closeOffer();
    }
}

TEST_F(ReviveTest, LaterOpeningsLeaveTheDrivingButtonsAlone) {
    drive();
    gm().LevelFailed();
    EXPECT_FALSE(shown("Canvas/Controls/Gas"));
    // The revive gives the buttons back. Only then can the second opening show that it leaves them
    // visible, unlike the first.
    revivePage().saveButton();
    EXPECT_TRUE(shown("Canvas/Controls/Gas"));
    gm().LevelFailed();
    EXPECT_TRUE(shown("Canvas/Controls/Gas"));
}

TEST_F(ReviveTest, SkippingTheLevelTakesTheRequiredVideosOfOneOpening) {
    // Set before the offer opens, because the message and the counter take the number at each
    // opening.
    PreLevelFail::requiredVideosToLC = 2;
    drive(/*withAdManager=*/true);
    gm().LevelFailed();
    ASSERT_TRUE(shown("Canvas/Revive/Skip"));
    auto text = [&](const char* path) { return find(path)->GetComponent<bw::Text>()->text(); };
    EXPECT_EQ(text("Canvas/Revive/Message"), "Watch 2 Video's to Unlock Next Level");
    EXPECT_EQ(text("Canvas/Revive/Counter"), "2");

    // Each click asks for one video and each granted answer takes one off: 2 becomes 1, and the
    // unfinished video after it leaves 1.
    revivePage().watch5VideosButtonClick();
    videoAnswer(true);
    EXPECT_EQ(text("Canvas/Revive/Counter"), "1");
    revivePage().watch5VideosButtonClick();
    videoAnswer(false);
    EXPECT_EQ(text("Canvas/Revive/Counter"), "1") << "a skipped video does not count";
    EXPECT_FALSE(results().isLevelCompleted);

    // One video is still owed at this point. After closing and reopening it is two again, so the
    // video already watched is lost and two more have to be granted.
    closeOffer();
    gm().LevelFailed();
    EXPECT_EQ(revivePage().currentVideoCount, 2) << "the count starts again at each opening";
    revivePage().watch5VideosButtonClick();
    videoAnswer(true);
    revivePage().watch5VideosButtonClick();
    videoAnswer(true);
    // Completed through the normal results page, with the level's coins, although the bus never
    // reached the finish.
    EXPECT_TRUE(results().isLevelCompleted);
    EXPECT_TRUE(shown("Canvas/Complete"));
    EXPECT_EQ(coins(), 100);
    EXPECT_FALSE(shown("Canvas/Revive")) << "a skipped level cannot be declined afterwards";
}

TEST_F(ReviveTest, NoSkipOfferWhenNoVideosAreRequired) {
    PreLevelFail::requiredVideosToLC = 0;
    drive();
    gm().LevelFailed();
    EXPECT_FALSE(shown("Canvas/Revive/Skip"));
}

TEST_F(ReviveTest, PurchasesMadeWhileTheOfferIsOpenRemoveTheirOffersWithinASecond) {
    drive();
    gm().LevelFailed();
    gm().LevelFailed();  // still open: nothing happens
    closeOffer();
    // The ignored call above does not count as an opening. If it did, this would be the third one
    // and the all-buses offer would be hidden.
    gm().LevelFailed();  // second opening: the all-buses offer shows
    ASSERT_TRUE(shown("Canvas/Revive/AllCars"));
    ASSERT_TRUE(shown("Canvas/Revive/AllLevels"));
    // Written straight to the settings, with no event sent to the page. The offers can only vanish
    // because the open page looks at the settings again, which 1.1 s leaves time for.
    PlayerPrefs::SetString("allCarsBaughtInapps", "true");
    PlayerPrefs::SetString("allLevelsBaughtInapps", "true");
    seconds(1.1);
    EXPECT_FALSE(shown("Canvas/Revive/AllCars"));
    EXPECT_FALSE(shown("Canvas/Revive/AllLevels"));
    // With all levels bought there is nothing left to skip to unlock, so this offer goes too, and
    // it stays away at the next opening.
    EXPECT_FALSE(shown("Canvas/Revive/Skip"));
    closeOffer();
    gm().LevelFailed();
    EXPECT_FALSE(shown("Canvas/Revive/AllCars"));
    EXPECT_FALSE(shown("Canvas/Revive/Skip"));
}

TEST_F(ReviveTest, ThePurchaseButtonsAskTheStoreOnThePhone) {
    drive();
    bw::SceneObject* store = e().CreateObject("Store");
    // The controller is created without being set up, so each purchase ends in the log line
    // checked below. The index is recorded before that, which lets the test see which product was
    // asked for.
    auto* iap = store->AddComponent<InAppController>();
    gm().LevelFailed();
    revivePage().UnlockAllLevels_BtnClick();
    EXPECT_EQ(iap->lastInAppIndex, 2);
    revivePage().UnlockAllCars_BtnClick();
    EXPECT_EQ(iap->lastInAppIndex, 1);
    EXPECT_TRUE(log_->contains("BuyProductID FAIL. Not initialized."));
}

TEST_F(ReviveTest, TheResumePopupResumesAfterAVideo) {
    drive(/*withAdManager=*/true, /*limit=*/40);
    bw::SceneObject* popup = e().CreateObject("Resume", &find("Canvas")->transform());
    bw::Text* label = e().CreateObject("Text", &popup->transform())->AddComponent<bw::Text>();
    PopUp* p = popup->AddComponent<PopUp>();
    p->descriptionTxt = label;
    // The popup hides itself when its component is added, so ShowPopupFor has to bring it back.
    EXPECT_FALSE(popup->activeSelf()) << "hidden when created";

    gm().isTimeAboutToOver = true;
    PopUp::ShowPopupFor(PopUpType::Timer);
    EXPECT_TRUE(PopUp::isOpenedThis(PopUpType::Timer));
    EXPECT_FALSE(PopUp::isOpenedThis(PopUpType::savepoint));
    EXPECT_EQ(label->text(), "run out of time.!, \nWatch Video To Increase Time..!");
    // Opening the popup stops play and hides the driving buttons. Both are undone by yesClick and
    // not by the video's answer.
    EXPECT_FALSE(gm().isGameStarted);
    EXPECT_FALSE(shown("Canvas/Controls/Left"));

    p->yesClick();
    EXPECT_TRUE(gm().isGameStarted) << "play goes on while the video is asked for";
    EXPECT_TRUE(shown("Canvas/Controls/Left"));
    videoAnswer(true);
    EXPECT_FALSE(popup->activeSelf());
    // The granted video turns the limit of 40 into 80. Nothing is added at the click, so a skipped
    // video would cost the player nothing but the popup.
    EXPECT_EQ(mission().missionValue, 80);
}

// The countdown ring: when it is full the offer ends as declined, unless a video was asked for.
TEST_F(ReviveTest, AFullRingEndsTheOfferAsDeclinedUnlessAVideoWasAsked) {
    struct Case {
        const char* name;
        bool askRevive;
        bool failed;
    };
    for (Case c :
         {Case{"nothing pressed", false, true}, Case{"revive asked, video still playing", true, false}}) {
        SCOPED_TRACE(c.name);
        // The first row ends in a failed level, which does not offer the revive again, so the
        // second needs a new world.
        TearDown();
        SetUp();
        drive(/*withAdManager=*/true);
        gm().LevelFailed();
        e().stepFrames(1);
        ASSERT_TRUE(shown("Canvas/Revive"));
        // No videoAnswer follows, so the request stays open for the rest of the row. That open
        // request is what must hold back the end of the offer.
        if (c.askRevive) revivePage().saveButton();
        // Takes the length from the page, so the test follows a changed ring time. The check falls
        // half a second before the ring is full, and the 0.7 s after it ends 0.2 s past that
        // point.
        seconds(revivePage().ringSeconds - 0.5);
        EXPECT_TRUE(shown("Canvas/Revive")) << "the ring is not full yet";
        EXPECT_FALSE(results().isLevelFailed);
        seconds(0.7);
        EXPECT_EQ(shown("Canvas/Revive"), !c.failed);
        EXPECT_EQ(results().isLevelFailed, c.failed);
        EXPECT_EQ(shown("Canvas/Fail"), c.failed);
    }
}

}  // namespace
}  // namespace level_test
