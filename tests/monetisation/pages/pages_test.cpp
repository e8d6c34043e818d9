// The exit page, the focus watch, the rating and sharing pages, the social panel.
#include <fstream>
#include <nlohmann/json.hpp>

#include "core/progress/GameEnum.h"
#include "menu/pages/UI_manager.h"
#include "monetisation/pages/ExitPopUp.h"
#include "online/firebase/Firebase_Manager_bs.h"
#include "monetisation/pages/RatePage.h"
#include "monetisation/pages/SocialBtnsController.h"
#include "tests/monetisation/monetisation_fixture.h"

namespace monetisation_test {
namespace {

using Pages = MonetisationFixture;

// Holds Escape down for one frame and then clears the flag without running another, so the caller
// sees the state right after that frame. Left set, the key would still read as pressed in the next
// frame, and the page it had just opened could close again.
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
    pressBack(*this);
    seconds(0.5);
    ExitPopUp::instance->YesClick();
    // Yes starts a delay of 1 s: no quit is requested at 0.9 s, and one is at 1.1 s.
    seconds(0.9);
    EXPECT_FALSE(e().application().quitRequested());
    seconds(0.2);
    EXPECT_TRUE(e().application().quitRequested()) << "1 s after Yes";
    EXPECT_TRUE(log().contains("quit..!"));
}

// How much of an element the player sees: the product of the canvas groups' alphas above it, 0 when
// it is not active.
float drawnAlpha(Pages& t, const std::string& path) {
    bw::SceneObject* o = t.find(path);
    // A path that finds nothing also gives 0, so a check for 0 means something only when the
    // element is known to exist, as the ASSERT on the gift's popup makes sure below.
    if (!o || !o->activeInHierarchy()) return 0;
    float a = 1;
    // The walk starts at the element itself, so its own group counts too. Groups of 0.5 on it and
    // 0.5 on a parent give 0.25; objects without a group leave the product alone.
    for (bw::Transform* at = &o->transform(); at; at = at->parent())
        if (auto* g = at->gameObject().GetComponent<bw::CanvasGroup>()) a *= g->alpha;
    return a;
}

TEST_F(Pages, OnAFreshInstallTheExitPageCoversTheWelcomeGiftAndGivesItBack) {
    launch();
    seconds(1.0);
    ASSERT_TRUE(shown("AdManager/Pages/WelcomeGift/PopUp"));
    pressBack(*this);
    ASSERT_TRUE(shown("AdManager/Pages/Exit/Page"));
    EXPECT_EQ(drawnAlpha(*this, "AdManager/Pages/WelcomeGift/PopUp"), 0.0f) << "one panel at a time";
    EXPECT_EQ(drawnAlpha(*this, "AdManager/Pages/Exit/Page/PopUp"), 1.0f);
    seconds(0.5);
    tap("AdManager/Pages/Exit/Page/PopUp/NoWithVideo");
    network().close();  // the decline button plays a video; the player closes it
    frames(2);
    EXPECT_FALSE(shown("AdManager/Pages/Exit/Page"));
    EXPECT_EQ(drawnAlpha(*this, "AdManager/Pages/WelcomeGift/PopUp"), 1.0f) << "back as it was";
    tap("AdManager/Pages/WelcomeGift/PopUp/Claim");
    EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::TotalCoins, 0), 500) << "the gift is not lost";

    // The same with the back key closing the page.
    ads().ShowRatePopUp();
    // The rating popup now takes the place of the gift, and a second back press takes the place of
    // the decline button, so no video is involved in giving the panel back.
    pressBack(*this);
    EXPECT_EQ(drawnAlpha(*this, "AdManager/Pages/Rate/PopUp"), 0.0f);
    pressBack(*this);
    EXPECT_FALSE(shown("AdManager/Pages/Exit/Page"));
    EXPECT_EQ(drawnAlpha(*this, "AdManager/Pages/Rate/PopUp"), 1.0f);
}

TEST_F(Pages, TheBackKeyIsTheAdsWhileAnAdCoversTheGame) {
    launch();
    find("AdManager/Pages/WelcomeGift")->SetActive(false);
    seconds(2.0);  // the network is up 1 s after launch, its videos half a second later
    ads().ShowRewardVideoWithCallback([](bool) {});
    ASSERT_TRUE(network().showing());
    pressBack(*this);
    EXPECT_FALSE(shown("AdManager/Pages/Exit/Page")) << "the game has no focus under the ad";
    seconds(5.5);
    // The ASSERT stops the test if the ad does not close, since the next press would then still
    // belong to the ad. The same key opening the page afterwards shows that the ad alone had held
    // it back.
    ASSERT_TRUE(network().close());
    frames(2);
    pressBack(*this);
    EXPECT_TRUE(shown("AdManager/Pages/Exit/Page"));
}

TEST_F(Pages, NoClosesTheExitPage) {
    launch();
    find("AdManager/Pages/WelcomeGift")->SetActive(false);
    pressBack(*this);
    // Only half a second into the run the network is not up yet, so the decline button has to
    // close the page without a video to play.
    seconds(0.5);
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
    // The flag has to drop to false before the ad starts. The quiet log then rests on the ad's own
    // declaration and not on this one or on the initial true.
    seconds(2.1);
    EXPECT_FALSE(exit.expectedFocus);
    ads().ShowRewardVideoWithCallback([](bool) {});
    ASSERT_TRUE(network().showing());
    EXPECT_FALSE(log().contains("unExpected Focus lost..!"));
}

TEST_F(Pages, AnUndeclaredFocusLossIsLogged) {
    launch();
    // A first declaration is needed because the flag starts out true; once its 2 s are over, the
    // focus loss counts as undeclared.
    ExitPopUp::setExpectedFocus();
    seconds(2.1);
    e().sendFocus(false);
    EXPECT_TRUE(log().contains("unExpected Focus lost..!"));
    // Without an exit message configured no gift is given.
    EXPECT_FALSE(ExitPopUp::givenUnlockForNotfocused);
}

// Leaving the game with nobody having declared it: the gift of a level (on the level page) or of the
// next bus (anywhere else), once a run, and level gifts three times in all.
TEST_F(Pages, TheFocusLossGiftKeepsItsLimits) {
    // Two limits meet here under one name: the static flag ExitPopUp::givenUnlockForNotfocused
    // stops a second gift in the same run, and the stored number of that name counts level gifts
    // over all runs, up to 3.
    struct Case {
        const char* what;
        const char* exitmessage;
        bool onLevelPage;
        int storedGifts;  // "givenUnlockForNotfocused" before
        int losses;       // undeclared focus losses in this run
        bool gift;
        int storedAfter;
    };
    // A bus gift leaves the stored number as it was (0 stays 0, 1 stays 1), yet a stored 3 refuses
    // the bus gift as well. The message must have at least 3 characters: "ok" gives nothing.
    const Case cases[] = {
        {"level page, first gift", "Come back!", true, 0, 1, true, 1},
        {"level page, third gift", "Come back!", true, 2, 1, true, 3},
        {"level page, a fourth is refused", "Come back!", true, 3, 1, false, 3},
        {"level page, twice in a run gives once", "Come back!", true, 0, 2, true, 1},
        {"main page, the next bus", "Come back!", false, 0, 1, true, 0},
        {"main page, twice in a run gives once", "Come back!", false, 1, 2, true, 1},
        {"main page after three level gifts", "Come back!", false, 3, 1, false, 3},
        {"no exit message", "", true, 0, 1, false, 0},
        {"an exit message under 3 characters", "ok", false, 0, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        launch();
        seconds(1.1);  // the menu scene is there
        PlayerPrefs::SetInt("givenUnlockForNotfocused", c.storedGifts);
        PlayerPrefs::SetInt(GameEnum::TotalUnlockedLevels, 4);
        // With bus 2 chosen the next one is 3, which is why the bus gift is looked up under the
        // key "3".
        PlayerPrefs::SetInt(GameEnum::selectedCar, 2);
        Firebase_Manager_bs::exitmessage = c.exitmessage;
        bw::SceneObject* menu = e().CreateObject("Menu");
        bw::SceneObject* levelPage = e().CreateObject("LevelSelection", &menu->transform());
        // Whether this object is active is what makes the row a level page or a main page case.
        levelPage->SetActive(c.onLevelPage);
        menu->AddComponent<UI_manager>()->LevelSelection = levelPage;
        frames(2);
        for (int i = 0; i < c.losses; ++i) {
            // Set again in each pass, so that the second loss is undeclared too and only the limit
            // of one gift a run can refuse it.
            ExitPopUp::instance->expectedFocus = false;  // more than 2 s after the last declaration
            e().sendFocus(false);
            e().sendFocus(true);
            frames(1);
        }
        EXPECT_EQ(PlayerPrefs::GetInt("givenUnlockForNotfocused", 0), c.storedAfter);
        // At most one of the two is true, and both are false in a row without a gift. The checks
        // below therefore also prove that the other kind of gift was not given: a level gift moves
        // 4 levels to 5 and leaves key "3" at 0.
        bool levelGift = c.gift && c.onLevelPage, busGift = c.gift && !c.onLevelPage;
        EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::TotalUnlockedLevels, 0), levelGift ? 5 : 4);
        EXPECT_EQ(PlayerPrefs::GetInt("3", 0), busGift ? 45677 : 0) << "the bus after the chosen one";
        EXPECT_EQ(PlayerPrefs::GetInt("leavingCars", 0), busGift ? 10 : 0);
        EXPECT_EQ(toast(), levelGift ? "Congratulations..! New Level Unlocked..!\nLevel 5"
                           : busGift ? "Congratulations..! New Car Unlocked..!"
                                     : "");
        // The flag of the run is set by either kind of gift, unlike the stored number.
        EXPECT_EQ(ExitPopUp::givenUnlockForNotfocused, c.gift);
        shutDown();
    }
}

// Over several runs on the level page: three level gifts, then none.
TEST_F(Pages, TheFourthFocusLossLevelGiftIsRefused) {
    // There is no fresh() in this loop on purpose: the stored number has to survive from run to
    // run, while launch() resets the statics and so allows a new gift. Runs 1 to 3 store 1, 2 and
    // 3; run 4 leaves 3 and unlocks nothing.
    for (int run = 1; run <= 4; ++run) {
        SCOPED_TRACE(run);
        launch();
        seconds(1.1);
        // Set after every launch, because a launch puts the statics back to the game's own values.
        Firebase_Manager_bs::exitmessage = "Come back!";
        bw::SceneObject* menu = e().CreateObject("Menu");
        bw::SceneObject* levelPage = e().CreateObject("LevelSelection", &menu->transform());
        menu->AddComponent<UI_manager>()->LevelSelection = levelPage;
        frames(2);
        int before = PlayerPrefs::GetInt(GameEnum::TotalUnlockedLevels, 0);
        ExitPopUp::instance->expectedFocus = false;
        e().sendFocus(false);
        e().sendFocus(true);
        frames(1);
        EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::TotalUnlockedLevels, 0), before + (run <= 3 ? 1 : 0));
        EXPECT_EQ(PlayerPrefs::GetInt("givenUnlockForNotfocused", 0), std::min(run, 3));
    }
}

TEST_F(Pages, TheRatingPageDoesNotSayItsTitleTwice) {
    // The description the game ships in its remote configuration.
    std::ifstream in(bw::test::TestWorld::gameContentDir() + "/services/remote_config.json");
    nlohmann::json j = nlohmann::json::parse(in);
    std::string shipped = j["parameters"]["rtdehtml"]["defaultValue"]["value"].get<std::string>();
    auto lower = [](std::string s) {
        // The cast to unsigned char is required: std::tolower is undefined for negative values,
        // which plain char can hold for bytes outside ASCII.
        for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    };
    // The empty description makes the page fall back on its own text, so both that text and the
    // shipped one are compared with the title.
    for (const std::string& desc : {std::string(), shipped}) {
        SCOPED_TRACE(desc);
        fresh();
        launch();
        ads().RateDesc = desc;
        ads().ShowRatePopUp();
        std::string title = lower(text("AdManager/Pages/Rate/PopUp/Title"));
        // This local string hides the fixture's shown() for the rest of the loop body.
        std::string shown = lower(text("AdManager/Pages/Rate/PopUp/Desc"));
        // An empty title must stop here: an empty search text is found at position 0 of any
        // description, and the last check would fail for the wrong reason.
        ASSERT_FALSE(title.empty());
        if (!desc.empty()) {
            EXPECT_EQ(shown, lower(desc));
        }
        // The title's last character is left out of the search, so a title ending in a punctuation
        // mark is still found when the description repeats the words with another ending.
        EXPECT_EQ(shown.find(title.substr(0, title.size() - 1)), std::string::npos)
            << "title \"" << title << "\" repeated in \"" << shown << "\"";
        shutDown();
    }
}

// Three stars lead to ThankYou and four to Rate. Both store IsRated and close the page, but the
// four star path also opens the store page and pays the 30 coins.
TEST_F(Pages, RatingWithThreeOrFourStars) {
    for (int stars : {3, 4}) {
        fresh();
        launch();
        find("AdManager/Pages/WelcomeGift")->SetActive(false);
        ads().RateCoins = 30;
        ads().ShowRatePopUp();
        seconds(0.5);
        tap("AdManager/Pages/Rate/PopUp/Star" + std::to_string(stars));
        EXPECT_EQ(shown("AdManager/Pages/Rate/PopUp/ThankYou"), stars < 4);
        EXPECT_EQ(shown("AdManager/Pages/Rate/PopUp/Rate"), stars >= 4);
        // Tapping a star fills it and those before it: with 3 stars, Fill is on for 1 to 3 and off
        // for 4 and 5.
        for (int s = 1; s <= 5; ++s)
            EXPECT_EQ(shown("AdManager/Pages/Rate/PopUp/Star" + std::to_string(s) + "/Fill"), s <= stars);
        tap(stars < 4 ? "AdManager/Pages/Rate/PopUp/ThankYou" : "AdManager/Pages/Rate/PopUp/Rate");
        EXPECT_EQ(PlayerPrefs::GetString("IsRated", ""), "true");
        EXPECT_FALSE(shown("AdManager/Pages/Rate"));
        if (stars >= 4) {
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
    // The gift is hidden unclaimed, so its 500 coins do not blur the totals of 0 and 50 below.
    find("AdManager/Pages/WelcomeGift")->SetActive(false);
    ads().ShareCoins = 50;
    ads().ShareUrl = "https://brindlewick.example/get";
    ads().ShowSharePopUp();
    seconds(0.5);
    tap("AdManager/Pages/Share/PopUp/Share");
    ASSERT_EQ(device().shared.size(), 1u) << "handed over at once";
    EXPECT_EQ(device().shared[0], "Invite Friends To Join\nhttps://brindlewick.example/get");
    EXPECT_EQ(PlayerPrefs::GetString("IsFBShared", ""), "true");
    // Sharing is recorded at once but paid later: still 0 coins at 1.9 s, 50 at 2.1 s.
    seconds(1.9);
    EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::TotalCoins, 0), 0);
    seconds(0.2);
    EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::TotalCoins, 0), 50);
    EXPECT_TRUE(shown("AdManager/Pages/CoinsAdded"));
}

// The stored number is where the search begins, in the order Facebook 0, Youtube 1, Twitter 2,
// Instagram 3, and afterwards it is one past the service on display. With 1 stored and Youtube
// visited, Twitter appears and 3 is stored. A stored 4 starts again at Facebook, and with the
// first three visited ends at Instagram, storing 4. With all four visited nothing appears and the
// 2 stays.
TEST_F(Pages, TheSocialPanelShowsTheNextUnvisitedService) {
    struct Case {
        std::vector<const char*> visited;
        int stored;  // -1: none
        const char* shown;
        int storedAfter;
    };
    for (const Case& c :
         {Case{{}, -1, "Facebook", 1}, Case{{"YoutubeUsed"}, 1, "Twitter", 3},
          Case{{"FacebookUsed", "YoutubeUsed", "TwitterUsed"}, 4, "Instagram", 4},
          Case{{"FacebookUsed", "YoutubeUsed", "TwitterUsed", "InstagramUsed"}, 2, nullptr, 2}}) {
        fresh();
        launch();
        for (const char* k : c.visited) PlayerPrefs::SetString(k, "true");
        // Skipped for -1, so that the first row runs with the key missing and not with a stored 0.
        if (c.stored >= 0) PlayerPrefs::SetInt("ScocialBtnType", c.stored);
        ads().ShowSocialBtns();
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
    // A tap marks the service as visited, opens its link and moves the panel on without a new
    // ShowSocialBtns call.
    tap("AdManager/Pages/Social/Panel/Facebook");
    EXPECT_EQ(PlayerPrefs::GetString("FacebookUsed", ""), "true");
    EXPECT_EQ(device().opened.back(), ads().FacebookLink);
    EXPECT_TRUE(shown("AdManager/Pages/Social/Panel/Youtube")) << "the next one";
}

}  // namespace
}  // namespace monetisation_test
