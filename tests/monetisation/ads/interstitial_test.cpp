// The interstitial gate (ad removal, the rating wait, the 10 s spacing), the rotation and the page
// switches.
#include "tests/monetisation/monetisation_fixture.h"

namespace monetisation_test {
namespace {

using Interstitial = MonetisationFixture;

TEST_F(Interstitial, TheGate) {
    struct Case {
        const char* name;
        bool noAds, rated;
        double playedSeconds;
        bool shows;
    };
    // Each refused row breaks one condition and meets the other two, so a failure points at a
    // single rule: the second lacks only the rating, the third has only the purchase against it,
    // the fourth only the clock.
    for (const Case& c : {Case{"rated, after 10 s", false, true, 12, true},
                          Case{"not rated: held back", false, false, 12, false},
                          Case{"ad removal bought", true, true, 12, false},
                          Case{"first 10 s of play", false, true, 0, false}}) {
        fresh();
        launch();
        // AdController starts the network 1 s after launch and the fixture's readyDelay adds 0.5
        // s.
        seconds(1.5);  // the network is up
        if (c.noAds) PlayerPrefs::SetString("NoAds", "true");
        if (c.rated) PlayerPrefs::SetString("IsRated", "true");
        // With the last show pinned at 0, playedSeconds is the whole gap the spacing rule sees: 12
        // - 0 passes the 10 s limit, 0 - 0 does not.
        AdManager::Last_ShowNormalAdNow = 0;
        e().time().time = c.playedSeconds;
        ads().ShowAd();
        EXPECT_EQ(network().showing() != nullptr, c.shows) << c.name;
        // The row refused for spacing alone is left out here, because this message belongs to the
        // purchase and rating refusals.
        if (!c.shows && (c.noAds || !c.rated)) {
            EXPECT_TRUE(log().contains("----NoAds purchased so returning or rating not done..!")) << c.name;
        }
        shutDown();
    }
}

TEST_F(Interstitial, TwoAttemptsFiveSecondsApartShowOneAndTheSecondIsNotRetried) {
    launch();
    seconds(1.5);
    PlayerPrefs::SetString("IsRated", "true");
    e().time().time = 30;
    ads().ShowAd();
    ASSERT_TRUE(network().showing());
    EXPECT_FLOAT_EQ(AdManager::Last_ShowNormalAdNow, 30.0f);
    seconds(5.1);
    // The first ad has to be off the screen, otherwise the second refusal could come from an ad
    // still running instead of the 5 s gap.
    network().close();
    frames(2);
    ads().ShowAd();
    EXPECT_FALSE(network().showing());
    seconds(20);
    EXPECT_FALSE(network().showing()) << "no later retry";
}

TEST_F(Interstitial, TheRotationCallsTheEntryPointsInOrderWhetherOrNotAnAdShows) {
    launch({}, false);
    AdController::instance->startWithoutRemoteAfter = -1;
    ads().NormalAdsRotationType = {1, 2, 3};
    const char* expected[] = {"------- TryShowIronSource_Interstitial_OrAnythingElse Noads",
                              "BWK TryShowAdmob_Interstitial_..NotAdAvailble", nullptr,
                              "------- TryShowIronSource_Interstitial_OrAnythingElse Noads"};
    // The position after the four calls is 1, 2, 0, 1. The fourth call has wrapped round to code
    // 1, so its message is expected twice.
    for (int i = 0; i < 4; ++i) {
        ads().ShowNormalAdNow();
        if (expected[i]) {
            EXPECT_EQ(log().count(expected[i]), i == 3 ? 2u : 1u) << i;
        }
        EXPECT_EQ(ads().currentNormalVind, (i + 1) % 3);
    }
    ads().NormalAdsRotationType = {7};
    // The loop ended at position 1, which is outside a list of one entry.
    ads().currentNormalVind = 0;
    ads().ShowNormalAdNow();
    EXPECT_EQ(ads().currentNormalVind, 0) << "an unknown code leaves the position";
}

TEST_F(Interstitial, PageSwitchesScheduleTheAttemptAfterTheirDelay) {
    launch();
    seconds(1.5);
    PlayerPrefs::SetString("IsRated", "true");
    e().time().time += 15;
    ads().LcAdDelay = 1.0f;
    ads().RunActions(PageType::LC, 3);
    seconds(0.9);
    EXPECT_FALSE(network().showing());
    seconds(0.2);
    EXPECT_TRUE(network().showing()) << "AdInPages[3] is 4 by default";
    watchToTheEnd();
    // Jumping past the 10 s spacing again leaves the page setting as the reason for the silence
    // that follows.
    e().time().time += 15;
    ads().RunActions(PageType::LvlSelection, 0);
    seconds(2);
    EXPECT_FALSE(network().showing()) << "level selection is off by default";
}

}  // namespace
}  // namespace monetisation_test
