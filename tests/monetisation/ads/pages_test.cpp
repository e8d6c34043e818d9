// The exit page, the focus watch, the rating and sharing pages, the social panel.
#include "core/progress/GameEnum.h"
#include "monetisation/pages/ExitPopUp.h"
#include "monetisation/pages/RatePage.h"
#include "monetisation/pages/SocialBtnsController.h"
#include "monetisation_fixture.h"

namespace monetisation_test {
namespace {

using Pages = MonetisationFixture;

// The key is down for one frame and released by hand, so that frames run later do not see another
// press.
void pressBack(Pages& t) {
    t.e().input().keyDown[static_cast<int>(bw::Key::Escape)] = true;
    t.frames(1);
    t.e().input().keyDown[static_cast<int>(bw::Key::Escape)] = false;
}

TEST_F(Pages, BackKeyOpensAndClosesTheExitPageAndYesQuits) {
    launch();
    find("AdManager/Pages/WelcomeGift")->SetActive(false);
    pressBack(*this);
    EXPECT_TRUE(shown("AdManager/Pages/Exit/Page"));
    EXPECT_EQ(text("AdManager/Pages/Exit/Page/PopUp/Description"), "Are you sure you want to exit GAME ?");
    pressBack(*this);
    EXPECT_FALSE(shown("AdManager/Pages/Exit/Page"));
    // The second press closed the page, so this one opens it again for the Yes answer.
    pressBack(*this);
    seconds(0.5);
    ExitPopUp::instance->YesClick();
    // 0.9 s and then 0.2 s more put the two checks on either side of the 1 s delay.
    seconds(0.9);
    EXPECT_FALSE(e().application().quitRequested());
    seconds(0.2);
    EXPECT_TRUE(e().application().quitRequested()) << "1 s after Yes";
    EXPECT_TRUE(log().contains("quit..!"));
}

TEST_F(Pages, NoClosesTheExitPage) {
    launch();
    find("AdManager/Pages/WelcomeGift")->SetActive(false);
    pressBack(*this);
    seconds(0.5);
    // This goes through the interface, so it also proves that the button can be reached, which a
    // direct call such as YesClick() does not.
    tap("AdManager/Pages/Exit/Page/PopUp/NoWithVideo");
    EXPECT_FALSE(shown("AdManager/Pages/Exit/Page"));
    EXPECT_FALSE(e().application().quitRequested());
}

TEST_F(Pages, AnAdTakesFocusWithinTheDeclarationSoNothingHappens) {
    launch();
    seconds(1.5);
    ExitPopUp& exit = *ExitPopUp::instance;
    EXPECT_TRUE(exit.expectedFocus) << "nothing is unexpected before the first declaration";
    ExitPopUp::setExpectedFocus();
    // By now the declaration has run out and the flag is false. The video request below therefore
    // has to declare its own focus change, or the message would be logged.
    seconds(2.1);
    EXPECT_FALSE(exit.expectedFocus);
    ads().ShowRewardVideoWithCallback([](bool) {});
    ASSERT_TRUE(network().showing());
    EXPECT_FALSE(log().contains("unExpected Focus lost..!"));
}

TEST_F(Pages, AnUndeclaredFocusLossIsLogged) {
    launch();
    // The flag starts out true, so a loss straight after launch would count as expected. A
    // declaration that has run out is what makes the next loss unexpected.
    ExitPopUp::setExpectedFocus();
    seconds(2.1);
    e().sendFocus(false);
    EXPECT_TRUE(log().contains("unExpected Focus lost..!"));
    // Without an exit message configured no gift is given.
    EXPECT_FALSE(ExitPopUp::givenUnlockForNotfocused);
}

TEST_F(Pages, RatingWithThreeOrFourStars) {
    // 3 and 4 lie on either side of the limit: below 4 the page offers only a thank-you, from 4 on
    // it offers the button that opens the market page.
    for (int stars : {3, 4}) {
        // A new install for each pass keeps the IsRated flag and any coins of the first pass out
        // of the second.
        fresh();
        launch();
        find("AdManager/Pages/WelcomeGift")->SetActive(false);
        ads().RateCoins = 30;
        ads().ShowRatePopUp();
        seconds(0.5);
        tap("AdManager/Pages/Rate/PopUp/Star" + std::to_string(stars));
        EXPECT_EQ(shown("AdManager/Pages/Rate/PopUp/ThankYou"), stars < 4);
        EXPECT_EQ(shown("AdManager/Pages/Rate/PopUp/Rate"), stars >= 4);
        // The stars fill up to the tapped one: for 3, fills 1 to 3 are on, 4 and 5 are off.
        for (int s = 1; s <= 5; ++s)
            EXPECT_EQ(shown("AdManager/Pages/Rate/PopUp/Star" + std::to_string(s) + "/Fill"), s <= stars);
        tap(stars < 4 ? "AdManager/Pages/Rate/PopUp/ThankYou" : "AdManager/Pages/Rate/PopUp/Rate");
        EXPECT_EQ(PlayerPrefs::GetString("IsRated", ""), "true");
        EXPECT_FALSE(shown("AdManager/Pages/Rate"));
        if (stars >= 4) {
            // back() on an empty list is undefined, so the test stops here when nothing was
            // opened.
            ASSERT_FALSE(device().opened.empty());
            EXPECT_EQ(device().opened.back(), "market://details?id=com.brindlewick.busdriver");
            seconds(2.1);
            EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::TotalCoins, 0), 30) << "2 s later";
        }
        shutDown();
    }
}

TEST_F(Pages, SharingCopiesTheTextAndPaysTwoSecondsLater) {
    launch();
    find("AdManager/Pages/WelcomeGift")->SetActive(false);
    ads().ShareCoins = 50;
    ads().ShareUrl = "https://brindlewick.example/get";
    ads().ShowSharePopUp();
    seconds(0.5);
    tap("AdManager/Pages/Share/PopUp/Share");
    ASSERT_EQ(device().shared.size(), 1u) << "handed over at once";
    EXPECT_EQ(device().shared[0], "Invite Friends To Join\nhttps://brindlewick.example/get");
    // The flag is saved at once while the coins are still pending, so the two must be checked at
    // different times.
    EXPECT_EQ(PlayerPrefs::GetString("IsFBShared", ""), "true");
    // 1.9 s and then 2.1 s after the tap enclose the 2 s delay of the payment.
    seconds(1.9);
    EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::TotalCoins, 0), 0);
    seconds(0.2);
    EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::TotalCoins, 0), 50);
    EXPECT_TRUE(shown("AdManager/Pages/CoinsAdded"));
}

TEST_F(Pages, TheSocialPanelShowsTheNextUnvisitedService) {
    struct Case {
        std::vector<const char*> visited;
        int stored;  // -1: none
        const char* shown;
        int storedAfter;
    };
    // The services are numbered Facebook 1, Youtube 2, Twitter 3, Instagram 4, and the search
    // starts after the stored number. With 1 stored and Youtube visited it passes 2 and stops at
    // 3. With 4 stored it wraps round, passes 1 to 3 as visited and comes back to 4. When all four
    // are visited no button shows and the stored 2 stays.
    for (const Case& c :
         {Case{{}, -1, "Facebook", 1}, Case{{"YoutubeUsed"}, 1, "Twitter", 3},
          Case{{"FacebookUsed", "YoutubeUsed", "TwitterUsed"}, 4, "Instagram", 4},
          Case{{"FacebookUsed", "YoutubeUsed", "TwitterUsed", "InstagramUsed"}, 2, nullptr, 2}}) {
        fresh();
        launch();
        for (const char* k : c.visited) PlayerPrefs::SetString(k, "true");
        // -1 leaves the key unset, which is the state of a new install and not the same as storing
        // a number.
        if (c.stored >= 0) PlayerPrefs::SetInt("ScocialBtnType", c.stored);
        ads().ShowSocialBtns();
        // All four buttons are checked, so a second one left visible fails the row. c.shown is
        // tested before it becomes a string because it is null in the last row.
        for (const char* b : {"Facebook", "Youtube", "Twitter", "Instagram"})
            EXPECT_EQ(shown(std::string("AdManager/Pages/Social/Panel/") + b),
                      c.shown && std::string(c.shown) == b)
                << b;
        EXPECT_EQ(PlayerPrefs::GetInt("ScocialBtnType", 0), c.storedAfter);
        shutDown();
    }
    fresh();
    launch();
    find("AdManager/Pages/WelcomeGift")->SetActive(false);
    ads().ShowSocialBtns();
    // The panel stored 1 when it showed Facebook, so after the visit the search goes on to 2,
    // Youtube.
    tap("AdManager/Pages/Social/Panel/Facebook");
    EXPECT_EQ(PlayerPrefs::GetString("FacebookUsed", ""), "true");
    EXPECT_EQ(device().opened.back(), ads().FacebookLink);
    EXPECT_TRUE(shown("AdManager/Pages/Social/Panel/Youtube")) << "the next one";
}

}  // namespace
}  // namespace monetisation_test
