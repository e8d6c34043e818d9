// The menu controller: opening the scene, the pages, showing and buying buses, the video unlocks, the
// unlock-all callbacks, sound and quality.
#include <cmath>

#include "core/level/M_GameManager.h"
#include "menu/pages/LevelsThemePage.h"
#include "menu_fixture.h"
#include "monetisation/store/InAppController.h"
#include "platform/audio/audio.h"
#include "platform/tween/tween.h"

namespace menu_test {
namespace {

using Menu = MenuFixture;

// Drives the menu scene through UI_manager's operations and checks both what is on screen and what
// PlayerPrefs holds. The carousel, a thumbnail or an offer puts a bus on show; PLAY/BUY settles
// coins and ownership at once, and a timed step half a second later opens the theme page. Because
// much of the menu runs on such timers, the tests move game time with frames() and seconds() and
// look just before and after a deadline. State that the menu reads while opening is stored before
// openMenu().
TEST_F(Menu, OpeningWritesQualityOnlyWhenMissingAndRunsTheMenuAtHighQuality) {
    struct Case {
        int stored;  // -1: missing
        int after;
    };
    // The stored choice and the quality the menu runs at are separate: a stored 0 stays 0 while
    // the menu itself runs at level 4. A stored 0 also counts as present, so it must not be
    // replaced by the default.
    for (Case c : {Case{-1, 4}, Case{0, 0}, Case{2, 2}, Case{5, 5}}) {
        SCOPED_TRACE(c.stored);
        // Running the fixture again gives each row a new engine and a new store. Preferences for
        // the row therefore have to be set after SetUp, or they would be lost.
        TearDown();
        SetUp();
        if (c.stored >= 0) PlayerPrefs::SetInt(GameEnum::QualityKey, c.stored);
        // Starts from a level the menu does not use, so that the 4 read below can come from
        // nothing but the opening.
        quality().setQualityLevel(1);
        openMenu();
        EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::QualityKey, -9), c.after);
        EXPECT_EQ(quality().GetQualityLevel(), 4);
        EXPECT_EQ(quality().renderPipeline(), "LWRP_HIGH");
        // The slider shows "Quality" (default 4), clamped to its top.
        EXPECT_EQ(get<bw::Slider>("Canvas/Settings/Quality")->value(), 2.0f);
    }
}

TEST_F(Menu, SceneOpensOnTheMainPageAndShowsTheBusesAndPropsLater) {
    PlayerPrefs::SetInt(GameEnum::TotalCoins, 1234);
    // Built by hand and run for a single frame, so that the checks see the menu before its delayed
    // parts appear.
    content_->buildSceneFromString(menuSceneJson({}), "menu");
    frames(1);
    EXPECT_TRUE(shown("Canvas/Menu"));
    EXPECT_FALSE(shown("Showroom/Car_parent"));
    EXPECT_EQ(text("Canvas/Coins"), "1234");
    EXPECT_FALSE(ui().isonCarSelection);
    // The selection is made at once, although the parent of the buses is still hidden.
    EXPECT_EQ(UI_manager::currentSelectedBus.get(), find("Showroom/Car_parent/Bus0"));
    // The two parts come in one after the other: the buses within the first 0.12 s, the props
    // later, by about 0.32 s. Moving either delay across these marks breaks the test.
    seconds(0.12);
    EXPECT_TRUE(shown("Showroom/Car_parent"));
    EXPECT_FALSE(shown("Showroom/Props"));
    seconds(0.2);
    EXPECT_TRUE(shown("Showroom/Props"));
}

TEST_F(Menu, ComingBackFromThePlaySceneOpensTheVehiclePage) {
    openMenu({.fromGameOver = true});
    EXPECT_TRUE(shown("Canvas/CarSelection"));
    EXPECT_FALSE(shown("Canvas/Menu"));
}

TEST_F(Menu, PageOperationsShowExactlyTheirPage) {
    openMenu();
    struct Case {
        void (UI_manager::*op)();
        const char* page;
    };
    const Case cases[] = {
        {&UI_manager::StartButton, "Canvas/CarSelection"},
        {&UI_manager::SettingsButton, "Canvas/Settings"},
        {&UI_manager::StoreButton, "Canvas/Store"},
        {&UI_manager::BackInCarSelection, "Canvas/Menu"},
        {&UI_manager::Back, "Canvas/CarSelection"},
        {&UI_manager::SelectButton, "Canvas/Themes"},
        {&UI_manager::openLevelSelection, "Canvas/Levels"},
        {&UI_manager::LevelSelection_back, "Canvas/Themes"},
        {&UI_manager::BackInAchivmentsSelection, "Canvas/Menu"},
    };
    // Pages that must be hidden whenever they are not the expected one. The theme page is left out
    // because the loop hides it by hand.
    const char* pages[] = {"Canvas/Menu", "Canvas/Settings", "Canvas/Store", "Canvas/CarSelection",
                           "Canvas/Levels"};
    // All rows run on the same menu without a reset, so each operation also has to close the page
    // that the row before it opened. The order of the rows decides which page that is.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        (ui().*c.op)();
        frames(1);
        EXPECT_TRUE(shown(c.page));
        for (const char* p : pages)
            if (std::string(p) != c.page) {
                EXPECT_FALSE(shown(p)) << p;
            }
        // The theme page hides itself when a theme is chosen; the others go through CloseAll.
        if (std::string(c.page) == "Canvas/Themes") find("Canvas/Themes")->SetActive(false);
    }
}

TEST_F(Menu, PagesFadeTheirLayersInOverGameTime) {
    openMenu();
    ui().openSettings();
    EXPECT_FLOAT_EQ(get<bw::Image>("Canvas/Black")->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(get<bw::Image>("Canvas/BackGround")->alpha(), 0.0f);
    seconds(0.5);
    // The settings page fades its background to 0.5 over one second, so half a second in it stands
    // at 0.25. The tolerance leaves room for the frame steps.
    EXPECT_NEAR(get<bw::Image>("Canvas/BackGround")->alpha(), 0.25f, 0.03f);
    seconds(0.6);
    EXPECT_NEAR(get<bw::Image>("Canvas/BackGround")->alpha(), 0.5f, 1e-4f);
    // A new page's fade replaces the one running.
    ui().openStore();
    seconds(1.1);
    // Each page has its own target: 0.5 for the settings, 0.8 for the store.
    EXPECT_NEAR(get<bw::Image>("Canvas/BackGround")->alpha(), 0.8f, 1e-4f);
    ui().openCarSelection();
    // The vehicle page works the other way round: the background is switched off at once and the
    // black layer fades out to 0.
    EXPECT_FALSE(shown("Canvas/BackGround"));
    seconds(1.1);
    EXPECT_NEAR(get<bw::Image>("Canvas/Black")->alpha(), 0.0f, 1e-4f);
}

// --- Showing a bus --------------------------------------------------------------------------------

TEST_F(Menu, BuyOrPlayFollowsOwnershipKeyPresenceOnly) {
    struct Case {
        int bus;
        int keyValue;  // -1: no key
        const char* label;
        bool priceShown;
    };
    // Bus 0 needs no key. For bus 3 the presence of the key decides and its value does not: the
    // last row stores 0 and still reads PLAY, which a test for a non-zero value would get wrong.
    const Case cases[] = {{0, -1, "PLAY", false},    {0, 45677, "PLAY", false}, {3, -1, "BUY", true},
                          {3, 45677, "PLAY", false}, {3, 3205, "PLAY", false},  {3, 0, "PLAY", false}};
    openMenu();
    ui().StartButton();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.bus) + " key " + std::to_string(c.keyValue));
        // The rows share one store, so the key left by an earlier row has to go before the "no
        // key" state can be set up.
        PlayerPrefs::DeleteKey(std::to_string(c.bus));
        if (c.keyValue >= 0) PlayerPrefs::SetInt(std::to_string(c.bus), c.keyValue);
        ui().OnVehicleClick(c.bus);
        EXPECT_EQ(buyLabel(), c.label);
        EXPECT_EQ(shown("Canvas/CarSelection/PriceBadge"), c.priceShown);
        EXPECT_EQ(shown("Canvas/CarSelection/PriceText"), c.priceShown);
        // The price text is filled in for an owned bus too; it is merely hidden. That is why this
        // check does not depend on priceShown.
        if (c.bus == 3) {
            EXPECT_EQ(text("Canvas/CarSelection/PriceText"), "900");
        }
        EXPECT_EQ(busOnShow(), c.bus);
        EXPECT_TRUE(shown("Canvas/CarSelection/Strip/T" + std::to_string(c.bus) + "/Frame"));
    }
}

TEST_F(Menu, BuyingTable) {
    struct Case {
        const char* name;
        int bus;
        int coins;
        bool owned;
        int coinsAfter;
        bool bought;  // the ownership key is written with 45677
        bool theme;   // goes on to the theme page 0.5 s later
    };
    // The rows give the prices away: bus 1 costs 300, and bus 2 costs 600, since 700 coins leave
    // 100. The price itself is enough, one coin less is not, and an owned bus goes on without
    // being charged even when the balance of 10 would not pay for it.
    const Case cases[] = {
        {"bus 0 with no coins", 0, 0, false, 0, true, true},
        {"exactly the price", 1, 300, false, 0, true, true},
        {"more than the price", 2, 700, false, 100, true, true},
        {"one coin short", 1, 299, false, 299, false, false},
        {"owned with fewer coins", 4, 10, true, 10, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Coins and ownership must be in the store before the menu opens.
        PlayerPrefs::SetInt(GameEnum::TotalCoins, c.coins);
        if (c.owned) PlayerPrefs::SetInt(std::to_string(c.bus), 3205);
        openMenu();
        ui().StartButton();
        ui().OnVehicleClick(c.bus);
        // Hides the theme page by hand, so that seeing it later proves that this press opened it.
        find("Canvas/Themes")->SetActive(false);
        ui().On_BuyClick();
        // Balance and key are written at once, before the delay.
        EXPECT_EQ(coins(), c.coinsAfter);
        EXPECT_EQ(text("Canvas/Coins"), std::to_string(c.coinsAfter));
        if (c.bought) {
            // Bus 0 gets the ownership key as well, although it plays without one.
            EXPECT_EQ(PlayerPrefs::GetInt(std::to_string(c.bus), -1), UI_manager::kOwnedMarker);
        }
        if (!c.bought && !c.owned) {
            EXPECT_FALSE(PlayerPrefs::HasKey(std::to_string(c.bus)));
        }
        // Exactly one of two things happens. A refusal shows the popup and vibrates once; going on
        // plays the animation without vibrating. The purchase notice needs a real purchase, so it
        // stays away for bus 0 and for a bus already owned.
        EXPECT_EQ(shown("Canvas/NotEnough"), !c.theme);
        EXPECT_EQ(shown("Canvas/BuyAnimation"), c.theme);
        EXPECT_EQ(shown("Canvas/Purchased"), c.bought && c.bus != 0);
        EXPECT_EQ(e().application().vibrations, c.theme ? 0 : 1);
        // Brackets the 0.5 s delay: the page is still closed at 0.45 s and open at 0.55 s.
        seconds(0.45);
        EXPECT_FALSE(shown("Canvas/Themes"));
        seconds(0.1);
        EXPECT_EQ(shown("Canvas/Themes"), c.theme);
        if (c.theme) {
            // By now the chosen bus is stored for the level and the purchase notice has been
            // cleared away.
            EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::selectedCar, -1), c.bus);
            EXPECT_FALSE(shown("Canvas/Purchased"));
        }
    }
}

// What PLAY/BUY chose goes into the level, whatever the carousel or a thumbnail shows in the half
// second before the theme page opens: a locked bus is never played for free.
TEST_F(Menu, TheBusChosenByPlayIsTheOneThatGoesIntoTheLevel) {
    struct Case {
        const char* name;
        int bus;    // the bus PLAY/BUY is pressed on
        int coins;  // the balance
        int then;   // then shown: -1 Next, -2 Previous, 0.. a thumbnail
    };
    const Case cases[] = {
        {"PLAY on bus 0, then Next", 0, 0, -1},
        {"PLAY on bus 0, then the thumbnail of bus 7", 0, 0, 7},
        {"BUY bus 1, then Next", 1, 300, -1},
        {"BUY bus 2, then Previous", 2, 600, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        PlayerPrefs::SetInt(GameEnum::TotalCoins, c.coins);
        openMenu();
        ui().StartButton();
        ui().OnVehicleClick(c.bus);
        ui().On_BuyClick();
        // Stops inside the half second between the press and the theme page. The bus shown next is
        // therefore changed while the delayed step is pending, and the 0.4 s further down carries
        // the clock past it.
        seconds(0.2);
        if (c.then == -1)
            carousel().OnButtonClick("Next");
        else if (c.then == -2)
            carousel().OnButtonClick("Prev");
        else
            ui().OnVehicleClick(c.then);
        seconds(0.4);
        ASSERT_TRUE(shown("Canvas/Themes"));
        EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::selectedCar, -1), c.bus);
        // The selected bus object has to agree with the stored index. If just one of the two
        // followed the carousel, the level would get a different bus from the one paid for.
        EXPECT_EQ(UI_manager::currentSelectedBus.get(),
                  find("Showroom/Car_parent/Bus" + std::to_string(c.bus)));
        EXPECT_EQ(coins(), 0) << "the price was paid once, for the bus chosen";
        // Starts at 1 because bus 0 is free. In the two BUY rows the bus paid for is skipped, as
        // it is rightly owned.
        for (int other = 1; other < 10; ++other)
            if (other != c.bus) {
                EXPECT_FALSE(PlayerPrefs::HasKey(std::to_string(other)))
                    << "bus " << other << " became owned";
            }
    }
}

// Leaving the vehicle page ends what it scheduled.
TEST_F(Menu, LeavingTheVehiclePageCancelsWhatItScheduled) {
    struct Case {
        const char* name;
        int bus;  // with no coins: 0 plays, 5 is too dear
        void (UI_manager::*leave)();
    };
    const Case cases[] = {
        {"PLAY then Back", 0, &UI_manager::BackInCarSelection},
        {"BUY with too few coins then Back", 5, &UI_manager::BackInCarSelection},
        {"BUY with too few coins then the store", 5, &UI_manager::StoreButton},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // With the ad manager present the video button can follow the popup, so its absence below
        // shows that leaving the page cancelled it too.
        openMenu({.withAdManager = true});
        ui().StartButton();
        ui().OnVehicleClick(c.bus);
        ui().On_BuyClick();
        // At 0.3 s the theme page is still pending for the PLAY row and the popup is still up for
        // the others, so each row leaves with something left to cancel.
        seconds(0.3);
        (ui().*c.leave)();
        // Long enough for everything the press scheduled to have run if it were still alive: the
        // theme page after 0.5 s, the end of the popup and the video button after about 1.4 s.
        seconds(2.0);
        EXPECT_FALSE(shown("Canvas/Themes")) << "the theme page opened over the page the player went to";
        EXPECT_FALSE(shown("Canvas/NotEnough")) << "the popup stayed over the next page";
        EXPECT_FALSE(shown("Canvas/CarSelection/VideoUnlock"));
        // A cancelled PLAY leaves no chosen bus in the store either.
        EXPECT_FALSE(PlayerPrefs::HasKey(GameEnum::selectedCar));
        // Coming back, the page is as it was: pressing again works.
        ui().StartButton();
        EXPECT_EQ(busOnShow(), c.bus);
        EXPECT_EQ(buyLabel(), c.bus == 0 ? "PLAY" : "BUY");
    }
}

// The label and the price are always the shown bus's.
TEST_F(Menu, LabelAndPriceMatchTheBusOnShow) {
    openMenu({.withAdManager = true});
    ui().StartButton();

    // The free-bus offer shows the first locked bus: its price and BUY, not bus 0's PLAY.
    ui().setThisCarToUnlockWatchVideo();
    // Bus 1 is the first one without a key. The carousel stays on bus 0 meanwhile, which is what
    // closing the offer goes back to.
    ASSERT_EQ(busOnShow(), 1);
    EXPECT_EQ(buyLabel(), "BUY");
    EXPECT_TRUE(shown("Canvas/CarSelection/PriceBadge"));
    EXPECT_EQ(text("Canvas/CarSelection/PriceText"), "300");
    // Closing it shows the carousel's bus again, with its own label.
    seconds(2.1);
    ui().watchVideoToUnlockCarCloseClick();
    EXPECT_EQ(busOnShow(), 0);
    EXPECT_EQ(ui().carIndex, 0);
    EXPECT_EQ(buyLabel(), "PLAY");
    EXPECT_FALSE(shown("Canvas/CarSelection/PriceBadge"));

    // A bus bought before going on reads PLAY when the player comes back from the theme page.
    PlayerPrefs::SetInt(GameEnum::TotalCoins, 600);
    carousel().OnButtonClick("Next");
    carousel().OnButtonClick("Next");
    ASSERT_EQ(busOnShow(), 2);
    ui().On_BuyClick();
    seconds(0.6);
    ASSERT_TRUE(shown("Canvas/Themes"));
    // Going back must work the label out again: it read BUY when the page was left, and the bus
    // has been bought since.
    get<LevelsThemePage>("Canvas/Themes")->BackButtonClick();
    ASSERT_TRUE(shown("Canvas/CarSelection"));
    EXPECT_EQ(busOnShow(), 2);
    EXPECT_EQ(buyLabel(), "PLAY");
    EXPECT_FALSE(shown("Canvas/CarSelection/PriceBadge"));
    EXPECT_FALSE(shown("Canvas/CarSelection/PriceText"));
}

TEST_F(Menu, TooFewCoinsShowsThePopupThenTheBusesOfferAndTheVideoButton) {
    openMenu({.withAdManager = true});
    ui().StartButton();
    ui().OnVehicleClick(5);
    ui().Buy_Check();
    EXPECT_TRUE(shown("Canvas/NotEnough"));
    EXPECT_EQ(find("Canvas/NotEnough")->transform().localScale().x, 0.0f);  // pops in after 0.2 s
    seconds(0.75);                                                          // the pop-in ends
    EXPECT_NEAR(find("Canvas/NotEnough")->transform().localScale().x, 1.0f, 1e-4f);
    EXPECT_TRUE(shown("Canvas/NotEnough"));
    // The popup's whole life, counted from the press: invisible at scale 0 at first, full size by
    // 0.75 s, gone by 1.25 s. The video button comes after that, by 1.37 s, so the two are not on
    // screen together.
    seconds(0.5);  // PopUPsetActive
    EXPECT_FALSE(shown("Canvas/NotEnough"));
    EXPECT_FALSE(shown("Canvas/CarSelection/VideoUnlock"));
    ASSERT_NE(InAppController::instance(), nullptr);
    seconds(0.12);
    EXPECT_TRUE(shown("Canvas/CarSelection/VideoUnlock"));
}

TEST_F(Menu, VideoAfterThePopupUnlocksTheShownBusWith3205) {
    openMenu({.withAdManager = true});
    ui().StartButton();
    ui().OnVehicleClick(6);
    ui().ClickOnWatchVideoBikeUnlock();
    // A video that was not completed must give nothing and must leave the way open for a second
    // request, which is answered with success below.
    videoAnswer(false);
    EXPECT_FALSE(PlayerPrefs::HasKey("6"));
    ui().ClickOnWatchVideoBikeUnlock();
    videoAnswer(true);
    // This way of unlocking writes its own marker, 3205. As the presence of the key is what
    // counts, the bus plays like a bought one.
    EXPECT_EQ(PlayerPrefs::GetInt("6", -1), UI_manager::kVideoOwnedMarker);
    EXPECT_EQ(buyLabel(), "PLAY");
    EXPECT_FALSE(shown("Canvas/CarSelection/PriceBadge"));
}

TEST_F(Menu, RewardedRequestsWithoutTheOrchestratorGiveNothing) {
    openMenu();
    ui().StartButton();
    ui().OnVehicleClick(6);
    ui().ClickOnWatchVideoBikeUnlock();
    get<carSelectionUI>("Canvas/CarSelection")->freegiftButtonClick();
    seconds(1);
    EXPECT_FALSE(PlayerPrefs::HasKey("6"));
    EXPECT_EQ(coins(), 0);
    // The gift button stays, since no reward was given and the player may try again.
    EXPECT_TRUE(shown("Canvas/CarSelection/FreeGift"));
}

TEST_F(Menu, WatchVideoOfferPicksTheFirstLockedBus) {
    openMenu({.withAdManager = true});
    ui().StartButton();
    PlayerPrefs::SetInt("1", 45677);
    // A stored 0 still makes bus 2 owned, so the search has to pass over it and stop at bus 3.
    PlayerPrefs::SetInt("2", 0);
    ui().setThisCarToUnlockWatchVideo();
    EXPECT_EQ(UI_manager::watchVideoCarIndex, 3);
    EXPECT_EQ(ui().carIndex, 3);
    EXPECT_EQ(busOnShow(), 3);
    EXPECT_EQ(carousel().Current_Bus, 0);  // the carousel is left as it was
    EXPECT_TRUE(shown("Canvas/CarSelection/UnlockOffer"));
    EXPECT_FALSE(shown("Canvas/CarSelection/FreeGift"));
    EXPECT_FALSE(shown("Canvas/CarSelection/UnlockOfferClose"));
    // The close button is held back for about two seconds; just past that it is there.
    seconds(2.05);
    EXPECT_TRUE(shown("Canvas/CarSelection/UnlockOfferClose"));

    ui().watchVideoToUnlockCarNow_Click();
    videoAnswer(true);
    // The offer writes the marker of a purchase, not the 3205 that the video button after the
    // popup writes. Code that tells the two markers apart has to allow for this.
    EXPECT_EQ(PlayerPrefs::GetInt("3", -1), UI_manager::kOwnedMarker);
    EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::selectedCar, -1), 3);
    EXPECT_FALSE(shown("Canvas/CarSelection/UnlockOffer"));
    EXPECT_TRUE(shown("Canvas/CarSelection/FreeGift"));
    // The notice counts buses from 1, so index 3 is announced as car 4.
    EXPECT_TRUE(toastShown("Unlocked New Car 4"));
    // An accepted offer goes on like PLAY, through the same half-second delay to the theme page.
    seconds(0.55);
    EXPECT_TRUE(shown("Canvas/Themes"));
}

TEST_F(Menu, WatchVideoOfferWithEveryBusOwnedDoesNothing) {
    openMenu();
    ui().StartButton();
    // Bus 0 is left without a key on purpose: it is free, so the search must not offer it. With 1
    // to 9 owned there is nothing left to offer, and the bus on show must not change.
    for (int i = 1; i < 10; ++i) PlayerPrefs::SetInt(std::to_string(i), 45677);
    ui().setThisCarToUnlockWatchVideo();
    EXPECT_FALSE(shown("Canvas/CarSelection/UnlockOffer"));
    EXPECT_EQ(ui().carIndex, 0);
    EXPECT_EQ(busOnShow(), 0);
}

// --- Unlock-all callbacks -------------------------------------------------------------------------

TEST_F(Menu, UnlockingAllLevelsUsesTheLevelPageWhenThereIsOne) {
    openMenu();
    ui().UnlockAllLevels_callback();  // the level page was never shown: no live page
    // Without a live page the count is stored as 20; with one it becomes 12, the number of its
    // levels. Both open every level, since the level page treats a count above 12 as 12.
    EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::TotalUnlockedLevels, 0), 20);
    EXPECT_TRUE(toastShown("Congratulations..! Unlocked All Levels..!"));

    // Puts progress back to one level, so that the second call has locks to open.
    PlayerPrefs::SetInt(GameEnum::TotalUnlockedLevels, 1);
    ui().openLevelSelection();
    // Gives the newly shown page a frame to set up its buttons before they are read.
    frames(1);
    EXPECT_FALSE(interactable("Canvas/Levels/Forest/L3"));
    ui().UnlockAllLevels_callback();
    EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::TotalUnlockedLevels, 0), 12);
    // The live page is refreshed by the call itself, with no frame in between: the button works,
    // its lock goes and the offer to unlock everything disappears.
    EXPECT_TRUE(interactable("Canvas/Levels/Forest/L3"));
    EXPECT_FALSE(shown("Canvas/Levels/Forest/L3/Lock"));
    EXPECT_FALSE(shown("Canvas/Levels/UnlockAll"));
}

TEST_F(Menu, UnlockingAllBusesWritesEveryKey) {
    openMenu();
    ui().unlockAllCars_callback();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(PlayerPrefs::GetInt(std::to_string(i), -1), 45677) << i;
    // Checks the end of the range as well: the keys are "0" to "9" and nothing beyond.
    EXPECT_FALSE(PlayerPrefs::HasKey("10"));
    EXPECT_FALSE(shown("Canvas/CarSelection/UnlockAll"));

    // This one is static, so it needs no menu object, and it covers a wider range: it writes up to
    // key "19" and stops before "20".
    UI_manager::unlockAllCars_callback_Settings();
    EXPECT_EQ(PlayerPrefs::GetInt("19", -1), 45677);
    EXPECT_FALSE(PlayerPrefs::HasKey("20"));
}

TEST_F(Menu, UnlockLevelsOfferHidesWithAdRemovalOrLeavingCars) {
    struct Case {
        const char* key;
        bool hidden;
    };
    // The key column also selects what is stored: one of the two is kept as a string, the other as
    // an integer. Either of them alone is enough to hide the offer.
    for (Case c : {Case{"", false}, Case{"NoAds", true}, Case{"leavingCars", true}}) {
        SCOPED_TRACE(c.key);
        TearDown();
        SetUp();
        if (std::string(c.key) == "NoAds") PlayerPrefs::SetString("NoAds", "true");
        if (std::string(c.key) == "leavingCars") PlayerPrefs::SetInt("leavingCars", 1);
        openMenu();
        ui().openLevelSelection();
        EXPECT_EQ(shown("Canvas/Levels/UnlockAll"), !c.hidden);
    }
}

// --- Sound, quality, preloading -------------------------------------------------------------------

TEST_F(Menu, VolumeSliderSetsMusicVolInDecibels) {
    openMenu();
    struct Case {
        float slider;
        float db;
    };
    bw::AudioMixer& mixer = bw::AudioSystem::of(e()).mixer();
    // The slider is converted with 20 * log10(value): 0.5 gives -6.0206 dB and 0.1 gives -20 dB.
    // At 0 the logarithm has no finite value, so the result is held at -80 dB.
    for (Case c : {Case{1.0f, 0.0f}, Case{0.5f, -6.0206f}, Case{0.1f, -20.0f}, Case{0.0f, -80.0f}}) {
        ui().VolumeSlider(c.slider);
        // A value that no row expects, so a level that was never written cannot pass for a right
        // one.
        float db = 99;
        ASSERT_TRUE(mixer.getFloat("MusicVol", db));
        EXPECT_NEAR(db, c.db, 1e-3f) << c.slider;
    }
}

TEST_F(Menu, MutingTwiceRestoresTheSpriteAndTheSound) {
    openMenu();
    auto* face = get<bw::Image>("Canvas/Settings/MuteFace");
    ui().mute();
    EXPECT_EQ(face->sprite, "sound_off");
    EXPECT_TRUE(bw::AudioListener::pause(e()));
    ui().mute();
    EXPECT_EQ(face->sprite, "sound_on");
    EXPECT_FALSE(bw::AudioListener::pause(e()));
}

// Mute and volume are kept across a restart, and the toggle always shows the real state.
TEST_F(Menu, MuteAndVolumeAreStoredAndShownAfterARestart) {
    openMenu();
    ui().mute();
    // Set through the slider, not through VolumeSlider, so the path from the control to the store
    // is covered too.
    get<bw::Slider>("Canvas/Settings/Volume")->setValue(0.25f);
    frames(1);  // the frame's changes are committed
    TearDown();
    // SetUp would otherwise start on a new store; stepping the run number back makes it open the
    // one just written.
    --runs_;  // the same store, as after a restart
    SetUp();
    openMenu();
    EXPECT_TRUE(bw::AudioListener::pause(e()));
    EXPECT_EQ(get<bw::Image>("Canvas/Settings/MuteFace")->sprite, "sound_off");
    EXPECT_FLOAT_EQ(get<bw::Slider>("Canvas/Settings/Volume")->value(), 0.25f);
    float db = 99;
    ASSERT_TRUE(bw::AudioSystem::of(e()).mixer().getFloat("MusicVol", db));
    // The stored volume has to reach the mixer and not just the slider: 20 * log10(0.25) =
    // -12.0412 dB.
    EXPECT_NEAR(db, -12.0412f, 1e-3f);
    ui().mute();
    EXPECT_FALSE(bw::AudioListener::pause(e()));
    // Unmuting stores 0 and keeps the key, so the next start finds a definite choice.
    EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::MutedKey, -1), 0);
}

TEST_F(Menu, TheMuteToggleShowsTheRealStateWhenTheMenuOpensOverPausedAudio) {
    // As when the menu opens again after a level with the audio paused.
    bw::AudioListener::setPause(e(), true);
    openMenu();
    auto* face = get<bw::Image>("Canvas/Settings/MuteFace");
    EXPECT_EQ(face->sprite, "sound_off");
    // As the sound is already off, the first press must turn it on. A toggle that trusted its own
    // flag would start from "on" and pause the audio again.
    ui().mute();
    EXPECT_FALSE(bw::AudioListener::pause(e()));
    EXPECT_EQ(face->sprite, "sound_on");
}

TEST_F(Menu, FirstLevelIsPreloadedOnceWhileOnTheVehiclePage) {
    int builds = 0;
    // Stands in for the first level and counts how often it is built, which tells loading the
    // template apart from creating the level.
    e().addTemplate(
        std::make_shared<bw::CodeTemplate>("Levels/L1", [&builds](bw::Engine& en, bw::Transform* p) {
            ++builds;
            return en.CreateObject("L1", p);
        }));
    openMenu();
    ui().openCarSelection();
    // Still empty right after the page opens: the load finishes in the frames that follow.
    EXPECT_FALSE(M_GameManager::currentMissionRef);
    frames(3);
    ASSERT_TRUE(M_GameManager::currentMissionRef);
    // Kept for comparison, since opening the page a second time must leave the same asset in place
    // and not load another.
    auto held = M_GameManager::currentMissionRef.asset;
    ui().openCarSelection();
    frames(3);
    EXPECT_EQ(M_GameManager::currentMissionRef.asset, held);
    EXPECT_EQ(builds, 0);  // loaded, not instantiated
}

TEST_F(Menu, ProLevelNoticeHasItsFixedText) {
    openMenu();
    // The same popup also carries the message of a refused pro level, so its text has to be
    // written each time it is opened for a reason.
    ui().practiceNowButtonInTimerPopup();
    EXPECT_TRUE(shown("Canvas/ProInfo"));
    EXPECT_EQ(
        text("Canvas/ProInfo/Text"),
        "Complete all levels to play \n -ONLINE MULTIPLIER BATTLE \n Participate Weekly contest & Win Big "
        "Prizes..!");
}

}  // namespace
}  // namespace menu_test
