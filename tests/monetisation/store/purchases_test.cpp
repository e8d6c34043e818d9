// Purchases through the purchase sheet: what each catalogue position unlocks, refusals, restore, the
// buy buttons, and a purchase interrupted between payment and completion.
#include <sqlite3.h>

#include "core/progress/GameEnum.h"
#include "monetisation/pages/BuyItem.h"
#include "monetisation/pages/OfferPages.h"
#include "platform/prefs/prefs.h"
#include "tests/monetisation/monetisation_fixture.h"

namespace monetisation_test {
namespace {

using Purchases = MonetisationFixture;

// Starts a purchase of the catalogue position and answers the sheet.
void buy(Purchases& t, int index, bool nonConsumable, bool confirm = true) {
    // The frame stepped after the request lets the sheet appear before it is looked up, and
    // untilSheetCloses() holds the caller back until the answer has been dealt with.
    t.iap().BuyProductID(index, nonConsumable, nullptr);
    t.frames(1);
    // A failed ASSERT returns from this helper only; the calling test carries on with its own
    // checks.
    ASSERT_TRUE(t.shown("AdManager/PurchaseSheet/Sheet")) << index;
    t.tap(confirm ? "AdManager/PurchaseSheet/Sheet/Card/Buy" : "AdManager/PurchaseSheet/Sheet/Card/Cancel");
    t.untilSheetCloses();
}

TEST_F(Purchases, WhatEachCataloguePositionUnlocks) {
    struct Case {
        int index;
        bool nonConsumable;
        bool cars, levels;                // unlock written (bus 9 owned, levels unlocked)
        const char *carMark, *levelMark;  // stored marks expected, nullptr: absent
        int upgradeOffer, levelOffer;     // "UpgradeUnlockedA", "LevelsUnlockedA"
        const char* toast;
    };
    // Positions 1 and 4 unlock the same things, and so do 2 and 5. Position 3 unlocks both cars
    // and levels, yet leaves neither mark and neither offer flag. The last row buys position 0 as
    // a consumable: ads still go off, but the row names no toast to look for.
    for (const Case& c : {
             Case{0, true, false, false, nullptr, nullptr, 0, 0, "Congratulations..! Removed All Ads..!"},
             Case{1, true, true, false, "true", nullptr, 1, 0, nullptr},
             Case{2, true, false, true, nullptr, "true", 0, 1, nullptr},
             Case{3, true, true, true, nullptr, nullptr, 0, 0, nullptr},
             Case{4, true, true, false, "true", nullptr, 1, 0, nullptr},
             Case{5, true, false, true, nullptr, "true", 0, 1, nullptr},
             Case{0, false, false, false, nullptr, nullptr, 0, 0, nullptr},
         }) {
        // Every case needs a store of its own: key "9" written by position 1 would otherwise still
        // be there when position 2 expects it absent.
        fresh();
        launch();
        find("AdManager/Pages/WelcomeGift")->SetActive(false);
        int successes = 0;
        // Starts as true so that a handler which never runs also fails the order check below.
        bool adsOffWhenRaised = true;
        // The handler refers to two locals of this loop pass, so it must not be raised after the
        // pass ends. It samples NoAds at the moment of the event, which is how the order of event
        // and entitlement becomes visible.
        InAppController::addSuccessHandler([&] {
            ++successes;
            adsOffWhenRaised = PlayerPrefs::GetString("NoAds", "") == "true";
        });
        buy(*this, c.index, c.nonConsumable);
        std::string label = std::to_string(c.index) + (c.nonConsumable ? "" : " (consumable)");
        EXPECT_EQ(successes, 1) << label;
        EXPECT_FALSE(adsOffWhenRaised) << label << ": the event comes before the entitlement";
        EXPECT_EQ(PlayerPrefs::GetString("NoAds", ""), "true") << label;
        EXPECT_EQ(PlayerPrefs::HasKey("9"), c.cars) << label;
        // The default of 0 makes an absent key count as locked; 11 is the lowest stored value
        // accepted as unlocked.
        EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::TotalUnlockedLevels, 0) >= 11, c.levels) << label;
        EXPECT_EQ(PlayerPrefs::HasKey("allCarsBaughtInapps"), c.carMark != nullptr) << label;
        EXPECT_EQ(PlayerPrefs::HasKey("allLevelsBaughtInapps"), c.levelMark != nullptr) << label;
        EXPECT_EQ(AdManager::UpgradeUnlocked(), c.upgradeOffer) << label;
        EXPECT_EQ(AdManager::LevelsUnlocked(), c.levelOffer) << label;
        // The toast may be on screen already or only in the log, so either is enough. Rows with
        // nullptr make no claim about toasts.
        if (c.toast) {
            EXPECT_TRUE(log().contains(std::string("Toast=") + c.toast) || toast() == c.toast) << label;
        }
        shutDown();
    }
}

TEST_F(Purchases, CancelledAndDeclinedPurchasesRaiseTheFailEventAndGrantNothing) {
    Launch declining;
    declining.store.declineNext = 1;
    // The first pass cancels on the sheet with an ordinary store. The second confirms, and the
    // store itself declines the payment, so the two passes reach the fail event by different
    // routes.
    for (bool cancel : {true, false}) {
        fresh();
        launch(cancel ? Launch{} : declining);
        find("AdManager/Pages/WelcomeGift")->SetActive(false);
        int fails = 0;
        InAppController::addFailHandler([&] { ++fails; });
        buy(*this, 1, true, /*confirm=*/!cancel);
        EXPECT_EQ(fails, 1);
        // In the table test every purchase writes NoAds, whatever its position, so its absence
        // stands for nothing having been granted.
        EXPECT_FALSE(PlayerPrefs::HasKey("NoAds"));
        EXPECT_TRUE(log().contains(cancel ? "PurchaseFailureReason: UserCancelled"
                                          : "PurchaseFailureReason: PaymentDeclined"));
        shutDown();
    }
}

TEST_F(Purchases, BeforeTheStoreIsUpNoEventIsRaisedAndTheButtonComesBack) {
    Launch l;
    l.store.unavailable = true;
    launch(l);
    EXPECT_TRUE(log().contains("OnInitializeFailed InitializationFailureReason:PurchasingUnavailable"));
    bw::SceneObject* b = find("AdManager/Pages/UnlockLevels/PopUp/UnlockAll/Buy");
    ASSERT_NE(b, nullptr);
    auto* item = b->GetComponent<InAppPopBuyItem>();
    LevelsInAppPage::instance->Open();
    frames(1);
    // With the store down the request is turned away at once, so no success or fail event can be
    // relied on to enable the button again; the click itself has to leave it usable.
    item->BuyClicked(item->Index);
    EXPECT_TRUE(log().contains("BuyProductID FAIL. Not initialized."));
    EXPECT_TRUE(b->GetComponent<bw::Button>()->interactable) << "the button is not left waiting";
    EXPECT_TRUE(item->subscribed()) << "the handlers stay, as the page does not know";
}

TEST_F(Purchases, RestoreAtEveryLaunchWithItsToasts) {
    launch();
    find("AdManager/Pages/WelcomeGift")->SetActive(false);
    buy(*this, 0, true);
    // The second pass begins with IsRestored already "true", and the restore is expected again all
    // the same.
    for (int run = 0; run < 2; ++run) {
        launch();
        frames(3);
        EXPECT_TRUE(log().contains("Restored id is=com.brindlewick.removeads"));
        EXPECT_TRUE(log().contains("Toast=Congratulations..! Removed All Ads..!") ||
                    toast() == "Congratulations..! Removed All Ads..!");
        EXPECT_EQ(PlayerPrefs::GetString("IsRestored", ""), "true");
    }
}

TEST_F(Purchases, TheDiscountedUnlockDisablesTheFullPriceButton) {
    launch();
    find("AdManager/Pages/WelcomeGift")->SetActive(false);
    // Position 5 unlocks levels just as position 2 does, so owning it has to close the other offer
    // too.
    buy(*this, 5, true);
    LevelsInAppPage::instance->IsShowDiscountPop = false;
    LevelsInAppPage::instance->Open();
    frames(1);
    auto* full = find("AdManager/Pages/UnlockLevels/PopUp/UnlockAll/Buy")->GetComponent<bw::Button>();
    EXPECT_FALSE(full->interactable);
    EXPECT_EQ(text("AdManager/Pages/UnlockLevels/PopUp/UnlockAll/Buy/Label"), "$2.99") << "the stored price";
}

TEST_F(Purchases, AGameStoppedBetweenPaymentAndCompletionGetsThePurchaseOnceAtTheNextLaunch) {
    launch();
    find("AdManager/Pages/WelcomeGift")->SetActive(false);
    // The steps are spelled out because buy() waits for the sheet to close, which would run past
    // the moment this test needs.
    iap().BuyProductID(2, true, nullptr);
    frames(1);
    tap("AdManager/PurchaseSheet/Sheet/Card/Buy");
    // Stop in the frame the receipt is written as paid, before the game hears of it.
    for (int i = 0; i < 120 && store().receipts().empty(); ++i) frames(1);
    ASSERT_EQ(store().receipts().size(), 1u);
    // State 1 is paid but not completed; state 2 is completed.
    EXPECT_EQ(store().receipts()[0].state, 1);
    EXPECT_FALSE(PlayerPrefs::HasKey("allLevelsBaughtInapps"));
    launch({}, /*kill=*/true);
    frames(3);
    EXPECT_EQ(PlayerPrefs::GetString("allLevelsBaughtInapps", ""), "true") << "re-delivered";
    // The grant is recorded under the transaction id, which ties it to this one receipt rather
    // than to the product.
    std::string tx = store().receipts()[0].transactionId;
    EXPECT_EQ(PlayerPrefs::GetInt("InAppGranted_" + tx, 0), 1);
    EXPECT_EQ(store().receipts()[0].state, 2);
    launch();
    frames(3);
    EXPECT_EQ(PlayerPrefs::GetInt("InAppGranted_" + tx, 0), 1) << "never granted twice";
}

TEST_F(Purchases, AReceiptIsCompletedOnlyOnceTheGrantIsWritten) {
    launch();
    find("AdManager/Pages/WelcomeGift")->SetActive(false);
    frames(2);
    // Another program holds the settings file, so the game's commits fail and the grant waits in memory.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((data() + "/prefs.db").c_str(), &other), SQLITE_OK);
    // An exclusive transaction keeps other connections from writing until it ends, so the file
    // stays locked up to the COMMIT further down.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr), SQLITE_OK);
    iap().BuyProductID(2, true, nullptr);
    frames(1);
    tap("AdManager/PurchaseSheet/Sheet/Card/Buy");
    // GetString already sees the value held in memory, so this loop ends although nothing has
    // reached the disk.
    for (int i = 0; i < 240 && PlayerPrefs::GetString("allLevelsBaughtInapps", "") != "true"; ++i) frames(1);
    ASSERT_EQ(PlayerPrefs::GetString("allLevelsBaughtInapps", ""), "true");
    // Extra frames give a premature completion the chance to show itself before the state is
    // checked.
    frames(5);
    ASSERT_EQ(store().receipts().size(), 1u);
    EXPECT_EQ(store().receipts()[0].state, 1) << "completed while the grant was not on disk";
    // The lock goes; the next commit writes the grant, and the frame after completes the receipt.
    ASSERT_EQ(sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // Waits out the retry interval of the failed commit, plus a few frames for the write and for
    // the completion that follows it.
    frames(static_cast<int>(bw::PrefsSystem::kRetryFrames) + 3);
    EXPECT_EQ(store().receipts()[0].state, 2);
}

}  // namespace
}  // namespace monetisation_test
