// Launches and visits: the welcome gift, "SessionCount", the discount offer once, the visit-count
// offers, rating or sharing after chosen levels, coins with and without the popup.
#include "core/progress/GameEnum.h"
#include "monetisation/pages/OfferPages.h"
#include "tests/monetisation/monetisation_fixture.h"

namespace monetisation_test {
namespace {

using Offers = MonetisationFixture;

// The two launches share one set of stored values: nothing is wiped between them, so SessionCount
// goes from 1 to 2 and the gift claimed in the first run stays away in the second.
TEST_F(Offers, FirstAndSecondLaunch) {
    launch();
    EXPECT_TRUE(shown("AdManager/Pages/WelcomeGift")) << "first launch";
    EXPECT_EQ(PlayerPrefs::GetInt("SessionCount", -1), 1);
    seconds(1.2);
    ads().RunActions(PageType::Menu, 0);
    EXPECT_FALSE(shown("AdManager/Pages/UnlockBuses")) << "no discount offer on the first launch";
    seconds(0.5);
    tap("AdManager/Pages/WelcomeGift/PopUp/Claim");
    EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::TotalCoins, 0), 500);
    EXPECT_EQ(toast(), "500 Coins added..!");
    EXPECT_FALSE(shown("AdManager/Pages/CoinsAdded")) << "the welcome gift opens no popup";

    launch();
    EXPECT_FALSE(shown("AdManager/Pages/WelcomeGift")) << "only once";
    EXPECT_EQ(PlayerPrefs::GetInt("SessionCount", -1), 2);
    ads().RunActions(PageType::Menu, 0);
    EXPECT_TRUE(shown("AdManager/Pages/UnlockBuses"));
    EXPECT_TRUE(shown("AdManager/Pages/UnlockBuses/PopUp/Discount")) << "the discount variant";
    // The page is closed before the second menu visit, so the check after it sees a refusal to
    // open and not a page left over from the first visit.
    UpgradesInAppPage::instance->Close();
    ads().RunActions(PageType::Menu, 0);
    EXPECT_FALSE(shown("AdManager/Pages/UnlockBuses")) << "at most one menu offer a run";
}

// Level visits 3 and 6 open the level offer and bus visits 2 and 4 the bus offer. The level
// counter is back at 0 when its page opens; the default of -1 in that check tells a stored 0 from
// a missing key.
TEST_F(Offers, VisitCountsOpenTheFullPriceOffersAndRestart) {
    launch();
    for (int visit = 1; visit <= 6; ++visit) {
        ads().RunActions(PageType::LvlSelection, 0);
        bool open = shown("AdManager/Pages/UnlockLevels");
        EXPECT_EQ(open, visit % 3 == 0) << "level visit " << visit;
        if (open) {
            EXPECT_TRUE(shown("AdManager/Pages/UnlockLevels/PopUp/UnlockAll"));
            EXPECT_EQ(PlayerPrefs::GetInt("LevelsPageNavigationCount", -1), 0);
            LevelsInAppPage::instance->Close();
            // Visit 6 expects the UnlockAll variant again, so the flag is put back before the next
            // opening.
            LevelsInAppPage::instance->IsShowDiscountPop = false;
        }
    }
    for (int visit = 1; visit <= 4; ++visit) {
        ads().RunActions(PageType::Upgrade, 0);
        bool open = shown("AdManager/Pages/UnlockBuses");
        EXPECT_EQ(open, visit % 2 == 0) << "bus visit " << visit;
        UpgradesInAppPage::instance->Close();
    }
    AdManager::UpgradeUnlocked(1);
    int before = PlayerPrefs::GetInt("UpgradePageNavigationCount", 0);
    // Two visits are needed here: the bus offer came on every second one, so a single visit could
    // stay quiet even if counting went on.
    ads().RunActions(PageType::Upgrade, 0);
    ads().RunActions(PageType::Upgrade, 0);
    EXPECT_FALSE(shown("AdManager/Pages/UnlockBuses"));
    EXPECT_EQ(PlayerPrefs::GetInt("UpgradePageNavigationCount", 0), before) << "stops counting";
}

TEST_F(Offers, TwoOpensOfTheBusOfferShowBothVariants) {
    launch();
    UpgradesInAppPage& page = *UpgradesInAppPage::instance;
    page.Open();
    EXPECT_TRUE(shown("AdManager/Pages/UnlockBuses/PopUp/UnlockAll"));
    EXPECT_FALSE(shown("AdManager/Pages/UnlockBuses/PopUp/Close")) << "the close button waits 2 s";
    seconds(2.1);
    EXPECT_TRUE(shown("AdManager/Pages/UnlockBuses/PopUp/Close"));
    // Opened again without a Close in between; the variant still changes from UnlockAll to
    // Discount.
    page.Open();
    EXPECT_TRUE(shown("AdManager/Pages/UnlockBuses/PopUp/Discount"));
    EXPECT_FALSE(shown("AdManager/Pages/UnlockBuses/PopUp/UnlockAll"));
}

TEST_F(Offers, RatingOrSharingAfterChosenLevels) {
    // A null rated leaves IsRated unset. Level 3 with rating {3, 8} opens Rate; once rated, the
    // same level falls through to sharing {3} and opens Share; level 4 is in no list and opens
    // nothing.
    struct Case {
        std::vector<int> rating, sharing;
        int level;
        const char* rated;
        const char* opens;  // page path or ""
    };
    for (const Case& c :
         {Case{{3, 8}, {}, 3, nullptr, "AdManager/Pages/Rate"},
          Case{{3, 8}, {3}, 3, "true", "AdManager/Pages/Share"}, Case{{3, 8}, {}, 4, nullptr, ""},
          Case{{}, {5}, 5, nullptr, "AdManager/Pages/Share"}}) {
        // Each row needs its own first launch, or the IsRated stored by the second row would still
        // hold in the rows after it.
        fresh();
        launch();
        ads().RatingPopInLevels = c.rating;
        ads().SharingPopInLevels = c.sharing;
        if (c.rated) PlayerPrefs::SetString("IsRated", c.rated);
        find("AdManager/Pages/WelcomeGift")->SetActive(false);
        ads().RunActions(PageType::LC, c.level);
        // The page comes about 1 s after the level: not yet at 0.9 s, open at 1.1 s.
        seconds(0.9);
        EXPECT_FALSE(shown("AdManager/Pages/Rate"));
        seconds(0.2);
        if (*c.opens) {
            EXPECT_TRUE(shown(c.opens)) << c.level;
        }
        // Fails when Rate is open in a row that expects Share or no page.
        EXPECT_FALSE(shown("AdManager/Pages/Rate") && std::string(c.opens) != "AdManager/Pages/Rate");
        shutDown();
    }
}

// The reward type decides about the popup, while the coins and the toast come with all four types.
// The total is exactly 40 in each row because fresh() drops the coins of the row before.
TEST_F(Offers, AddCoinsWithAndWithoutThePopup) {
    struct Case {
        RewardType type;
        bool popup;
    };
    for (const Case& c : {Case{RewardType::Coins, true}, Case{RewardType::DoubleCoins, true},
                          Case{RewardType::WelcomeGift, false}, Case{RewardType::WatchVideoAgain, false}}) {
        fresh();
        launch();
        find("AdManager/Pages/WelcomeGift")->SetActive(false);
        CallbacksController::instance->AddCoins(40, RewardDescType::Rating, c.type);
        EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::TotalCoins, 0), 40);
        EXPECT_EQ(toast(), "40 Coins added..!");
        EXPECT_EQ(shown("AdManager/Pages/CoinsAdded"), c.popup);
        if (c.popup) {
            EXPECT_EQ(text("AdManager/Pages/CoinsAdded/PopUp/Desc"), "Thank you for Rating!");
        }
        shutDown();
    }
}

}  // namespace
}  // namespace monetisation_test
