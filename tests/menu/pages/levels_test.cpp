// Level selection: locks from progress, the theme page, starting a level (quality, the bus handed over,
// the guard against a double start), the pro level and the online-battle popup.
#include "core/pieces/PoliceCar_Gameconfigs.h"
#include "menu/pages/MenuLinks.h"
#include "monetisation/store/InAppController.h"
#include "online/firebase/Firebase_Manager_bs.h"
#include <functional>

#include "menu/pages/LevelsThemePage.h"
#include "menu_fixture.h"
#include "platform/physics/physics.h"

namespace menu_test {
namespace {

using Levels = MenuFixture;

// Opens the level, theme and battle pages of a menu scene and follows a chosen level until the
// play scene is loaded. page() gives the live level page and is null until the menu has shown that
// page once, so tests open it and run a frame before using it. Starting a level decides the
// quality, stores the level and hands the selected bus over, and a flag on the page blocks a
// second start meanwhile. Results are read from the screen, from PlayerPrefs and from static
// members that outlive the scene.
Level_selection_UI* page() { return Level_selection_UI::max.get(); }

TEST_F(Levels, LocksFollowTheUnlockedCount) {
    struct Case {
        int stored;  // -1: missing
        int unlocked;
    };
    // A missing count means one open level. A count above the number of levels is held to it when
    // shown: 20 opens all 12 buttons, yet the store keeps 20.
    for (Case c : {Case{-1, 1}, Case{3, 3}, Case{12, 12}, Case{20, 12}}) {
        SCOPED_TRACE(c.stored);
        TearDown();
        SetUp();
        if (c.stored >= 0) PlayerPrefs::SetInt(GameEnum::TotalUnlockedLevels, c.stored);
        openMenu();
        // Opening the menu alone must not create the key; opening the level page does, with the
        // value 1.
        EXPECT_FALSE(PlayerPrefs::HasKey(GameEnum::TotalUnlockedLevels) && c.stored < 0);
        ui().openLevelSelection();
        frames(1);
        EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::TotalUnlockedLevels, -1), c.stored < 0 ? 1 : c.stored);
        ASSERT_NE(page(), nullptr);
        for (int i = 0; i < 12; ++i) {
            bw::SceneObject* b = page()->buttons[static_cast<size_t>(i)].get();
            ASSERT_NE(b, nullptr);
            // With a count of 3, buttons 0 to 2 can be pressed and the rest cannot. The button's
            // second child is its lock and must be visible in exactly the opposite cases.
            EXPECT_EQ(b->GetComponent<bw::Button>()->interactable, i < c.unlocked) << i;
            EXPECT_EQ(b->transform().GetChild(1)->gameObject().activeSelf(), i >= c.unlocked) << i;
        }
    }
}

TEST_F(Levels, ThemeShowsItsGroupAloneAndOpensTheLevelPage) {
    openMenu();
    struct Case {
        void (LevelsThemePage::*op)();
        const char* group;
    };
    const Case cases[] = {{&LevelsThemePage::CityThemeBtnClick, "City"},
                          {&LevelsThemePage::BonusLevelButtonClicked, "Bonus"},
                          {&LevelsThemePage::forestThemeBtnClick, "Forest"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        // Choosing a theme hides the theme page, so it has to be opened again for every row.
        ui().openThemeSelection();
        ((*get<LevelsThemePage>("Canvas/Themes")).*c.op)();
        EXPECT_FALSE(shown("Canvas/Themes"));
        EXPECT_TRUE(shown("Canvas/Levels"));
        // The fourth group belongs to none of the three themes, so it has to stay hidden in every
        // row.
        for (const char* g : {"Forest", "City", "Bonus", "Multi"})
            EXPECT_EQ(shown(std::string("Canvas/Levels/") + g), std::string(g) == c.group) << g;
    }
    ui().openThemeSelection();
    get<LevelsThemePage>("Canvas/Themes")->BackButtonClick();
    EXPECT_FALSE(shown("Canvas/Themes"));
    EXPECT_TRUE(shown("Canvas/CarSelection"));
}

TEST_F(Levels, StartingALevelStoresItHandsTheBusOverAndLoadsThePlayScene) {
    bool loaded = false;
    // A small scene that takes the place of the real level and records that it was loaded.
    e().addScene({"Brindlewick", 2, [&loaded](bw::Engine& en) {
                      loaded = true;
                      en.CreateObject("PlayRoot");
                  }});
    PlayerPrefs::SetInt(GameEnum::TotalUnlockedLevels, 5);
    openMenu();
    ui().StartButton();
    carousel().OnButtonClick("Next");
    carousel().OnButtonClick("Next");
    bw::SceneObject* bus = UI_manager::currentSelectedBus.get();
    ASSERT_EQ(bus, find("Showroom/Car_parent/Bus2"));
    // In the showroom the bus is kinematic, so physics does not move it. The handover has to undo
    // this, or the bus could not be driven by forces in the level.
    ASSERT_TRUE(bus->GetComponent<bw::Rigidbody>()->isKinematic());
    ui().openLevelSelection();
    frames(1);
    page()->levelshift(3);
    EXPECT_EQ(Level_selection_UI::SelectedLevelTemp, 3);
    EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::SelectedLevel, -1), 3);
    EXPECT_TRUE(shown("Canvas/FakeLoading"));
    // The handover in full: the bus leaves its parent, is hidden and belongs to no scene any more
    // (handle -1). Were it still part of the menu scene, it would be destroyed with it when the
    // play scene loads.
    EXPECT_EQ(bus->transform().parent(), nullptr);
    EXPECT_FALSE(bus->activeSelf());
    EXPECT_EQ(bus->sceneHandle(), -1);
    EXPECT_FALSE(bus->GetComponent<bw::Rigidbody>()->isKinematic());
    // A second tap before the scene changes is ignored.
    page()->levelshift(1);
    // Level 3 stays chosen; the second call must not overwrite it while the first is loading.
    EXPECT_EQ(Level_selection_UI::SelectedLevelTemp, 3);
    frames(3);
    EXPECT_TRUE(loaded);
    EXPECT_EQ(e().activeSceneName(), "Brindlewick");
    EXPECT_EQ(UI_manager::currentSelectedBus.get(), bus);  // it survived the scene change
    // The menu itself is gone with its scene, so from now on the bus is reached through the static
    // reference alone.
    EXPECT_EQ(UI_manager::_instance.get(), nullptr);
}

TEST_F(Levels, TheChosenBusGoesIntoThePlayScene) {
    struct Case {
        const char* name;
        // Takes the fixture as an argument because the table's lambdas capture nothing.
        std::function<void(MenuFixture&)> choose;
        int bus;
    };
    const Case cases[] = {
        {"carousel, then the vehicle page reopened from the theme page",
         [](MenuFixture& f) {
             for (int i = 0; i < 3; ++i) f.carousel().OnButtonClick("Next");
             // Going on and coming back must not lose the choice: bus 3 has to be selected again
             // by the second press, with no help from the carousel in between.
             UI_manager::_instance->Buy_Check();
             f.seconds(0.6);
             f.get<LevelsThemePage>("Canvas/Themes")->BackButtonClick();
             UI_manager::_instance->Buy_Check();
         },
         3},
        {"thumbnail",
         [](MenuFixture& f) {
             f.get<CarSelection_Mini_bs>("Canvas/CarSelection/Strip")->onMiniCarClick(5);
             UI_manager::_instance->Buy_Check();
         },
         5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Every bus is owned here, so Buy_Check goes on without coins and the rows test the choice
        // alone.
        for (int i = 1; i < 10; ++i) PlayerPrefs::SetInt(std::to_string(i), 45677);
        openMenu();
        ui().StartButton();
        frames(1);
        c.choose(*this);
        // Outlasts the half second between the press and the theme page.
        seconds(0.6);
        ASSERT_TRUE(shown("Canvas/Themes"));
        EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::selectedCar, -1), c.bus);
        EXPECT_EQ(UI_manager::currentSelectedBus.get(),
                  find("Showroom/Car_parent/Bus" + std::to_string(c.bus)));
    }
}

TEST_F(Levels, SecondStartIsAllowedAgainAfterOneSecond) {
    openMenu();
    ui().openLevelSelection();
    frames(1);
    page()->levelshift(0);
    EXPECT_TRUE(page()->loadingSceneWait);
    // The block lifts about one second after the start: it still holds at 0.9 s and is gone at
    // 1.05 s.
    seconds(0.9);
    EXPECT_TRUE(page()->loadingSceneWait);
    seconds(0.15);
    EXPECT_FALSE(page()->loadingSceneWait);
}

TEST_F(Levels, QualityDecidedBeforeTheLevel) {
    struct Case {
        const char* name;
        int stored;
        int systemMb;
        int graphicsMb;
        int level;  // quality level applied
        int storedAfter;
        bool medium;  // the medium preset (frame rate 50, step 0.03 s, no fog, no skid marks)
    };
    // Stored 0 and 1 run at level 1, however weak the phone is. 4 and 5 run at level 4, provided
    // the phone is strong enough; otherwise they fall to medium, which 3 gets in any case.
    // Graphics memory of 560 is already too little, and so is system memory of 999. Medium also
    // overwrites the stored choice with 2, while a 5 that runs at level 4 stays 5. A value of 6
    // changes nothing.
    const Case cases[] = {
        {"low stays low", 0, 4096, 2048, 1, 0, false},
        {"one is low", 1, 512, 256, 1, 1, false},
        {"high on a strong phone", 4, 4096, 2048, 4, 4, false},
        {"five on a strong phone", 5, 4096, 2048, 4, 5, false},
        {"three is medium", 3, 2048, 1024, 2, 2, true},
        {"high on weak graphics memory", 5, 4096, 512, 2, 2, true},
        {"graphics memory at the limit", 4, 4096, 560, 2, 2, true},
        {"system memory under 1000", 4, 999, 2048, 2, 2, true},
        {"above five is left alone", 6, 4096, 2048, -1, 6, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        PlayerPrefs::SetInt(GameEnum::QualityKey, c.stored);
        e().application().systemMemorySize = c.systemMb;
        e().application().graphicsMemorySize = c.graphicsMb;
        openMenu();
        bw::RenderWorld::of(e()).settings.fog = true;
        ui().openLevelSelection();
        frames(1);
        // No row applies level 5, so reading 5 afterwards means that the quality was left alone,
        // as the last row expects.
        quality().setQualityLevel(5);  // whatever the menu ran at
        // A static flag that outlives the engine: without this, a medium row would leave it off
        // for the rows after it.
        PoliceCar_Gameconfigs::requireSkidMarks = true;
        page()->delayLoadGame();
        EXPECT_EQ(quality().GetQualityLevel(), c.level < 0 ? 5 : c.level);
        EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::QualityKey, -1), c.storedAfter);
        EXPECT_EQ(PlayerPrefs::HasKey("jarwarninggiven"), c.medium);
        EXPECT_EQ(!bw::RenderWorld::of(e()).settings.fog, c.medium);
        EXPECT_EQ(!PoliceCar_Gameconfigs::requireSkidMarks, c.medium);
        // Medium also slows the physics: a step of 0.03 s is about 33 steps a second, at a frame
        // rate aimed at 50.
        if (c.medium) {
            EXPECT_EQ(e().time().targetFrameRate, 50);
            EXPECT_FLOAT_EQ(e().time().fixedDeltaTime, 0.03f);
            EXPECT_EQ(PlayerPrefs::GetInt("jarwarninggiven", 0), 11);
            EXPECT_TRUE(toastShown("MED Quality Selected..!"));
        }
    }
}

TEST_F(Levels, MediumNoticeIsShownOnceOverTheInstall) {
    PlayerPrefs::SetInt(GameEnum::QualityKey, 3);
    openMenu();
    ui().openLevelSelection();
    frames(1);
    page()->delayLoadGame();
    EXPECT_TRUE(toastShown("MED Quality Selected..!"));
    // Replaces the notice on screen, so that a second one would be seen. The second call has to
    // leave this text standing.
    bw::UISystem::of(e()).showToast("something else");
    page()->delayLoadGame();
    EXPECT_TRUE(toastShown("something else"));
}

// The requirement comes from remote configuration; without its field the built-in 0 applies.
template <class F>
bool setRequiredLevels(int n) {
    // Has to be a template: the field depends on F, so when it does not exist the condition is
    // false and the branch is dropped. In an ordinary function the missing field would stop the
    // build.
    if constexpr (requires { F::ProLevel_requireLevels = n; }) {
        F::ProLevel_requireLevels = n;
        return true;
    } else {
        // Without the field the requirement is 0, so asking for 0 succeeds and any other number
        // cannot be met.
        return n == 0;
    }
}

TEST_F(Levels, ProLevelOpensOnlyWithEnoughLevels) {
    struct Case {
        int required;
        int unlocked;
        bool opens;
    };
    // The requirement includes its own number: 5 of 5 opens the level, 4 of 5 does not. With a
    // requirement of 0 a new player gets in too.
    for (Case c : {Case{0, 1, true}, Case{5, 5, true}, Case{5, 4, false}}) {
        SCOPED_TRACE(std::to_string(c.required) + " of " + std::to_string(c.unlocked));
        TearDown();
        SetUp();
        if (!setRequiredLevels<Firebase_Manager_bs>(c.required)) continue;  // not configurable yet
        PlayerPrefs::SetInt(GameEnum::TotalUnlockedLevels, c.unlocked);
        openMenu();
        ui().openLevelSelection();
        frames(1);
        page()->OpenProLevel(11);
        // 11 is the pro level's index; 0 shows that a refused attempt chose no level.
        EXPECT_EQ(Level_selection_UI::SelectedLevelTemp, c.opens ? 11 : 0);
        EXPECT_EQ(shown("Canvas/ProInfo"), !c.opens);
        if (!c.opens) {
            EXPECT_EQ(text("Canvas/ProInfo/Text"),
                      "Play atleast " + std::to_string(c.required) + " levels to Play ProLevel");
        }
    }
}

TEST_F(Levels, PracticeWithTooFewLevelsExplainsWhy) {
    if (!setRequiredLevels<Firebase_Manager_bs>(5))
        GTEST_SKIP() << "the pro level's requirement is not configurable yet";
    PlayerPrefs::SetInt(GameEnum::TotalUnlockedLevels, 2);
    openMenu();
    OnlineBattleWelcome::mee->ShowOnlineBattlePopup(false);
    OnlineBattleWelcome::mee->onPracticeClick();
    EXPECT_TRUE(shown("Canvas/Battle/Popup/NeedMore"));
    EXPECT_EQ(text("Canvas/Battle/Popup/Info"),
              "Complete 5 Levels to Play \n- ONLINE MULTIPLAYER BATTLE\nParticipate Weekly contest & Win Big "
              "Prizes..!");
    EXPECT_EQ(Level_selection_UI::SelectedLevelTemp, 0);
}

TEST_F(Levels, OnlineBattlePopupCloseHidesTheNoticeFirst) {
    openMenu();
    ui().openThemeSelection();
    get<LevelsThemePage>("Canvas/Themes")->MultiplierButtonClicked();
    ASSERT_TRUE(shown("Canvas/Battle/Popup"));
    // Opened from the theme page, the popup is drawn at 1.5 times its size;
    // ShowOnlineBattlePopup(true) at the end shows it at its plain size.
    EXPECT_EQ(find("Canvas/Battle/Popup")->transform().localScale(), (bw::Vec3{1.5f, 1.5f, 1.5f}));
    EXPECT_EQ(text("Canvas/Battle/Popup/Date"), MenuLinks::proLevelStartsDate());
    // Closing works in two steps: while the notice is up the button removes just that, and the
    // next press closes the popup itself.
    find("Canvas/Battle/Popup/NeedMore")->SetActive(true);
    OnlineBattleWelcome::mee->CloseButton();
    EXPECT_FALSE(shown("Canvas/Battle/Popup/NeedMore"));
    EXPECT_TRUE(shown("Canvas/Battle/Popup"));
    OnlineBattleWelcome::mee->CloseButton();
    EXPECT_FALSE(shown("Canvas/Battle/Popup"));
    OnlineBattleWelcome::mee->ShowOnlineBattlePopup(true);
    EXPECT_EQ(find("Canvas/Battle/Popup")->transform().localScale(), bw::Vec3::one());
}

TEST_F(Levels, OnlineBattlePopupKeepsItsOwnMessageUntilRemoteConfigurationGivesOne) {
    openMenu();
    get<bw::Text>("Canvas/Battle/Popup/Info")->setText("Race the best drivers");
    MenuLinks::setProLevelText("");
    OnlineBattleWelcome::mee->ShowOnlineBattlePopup(false);
    EXPECT_EQ(text("Canvas/Battle/Popup/Info"), "Race the best drivers");
    // The text is taken over when the popup is shown, so a change made while it is open needs
    // another showing to appear.
    MenuLinks::setProLevelText("Season 2 starts soon");
    OnlineBattleWelcome::mee->ShowOnlineBattlePopup(false);
    EXPECT_EQ(text("Canvas/Battle/Popup/Info"), "Season 2 starts soon");
}

TEST_F(Levels, PracticeStartsTheProLevelEvenBeforeTheLevelPageWasShown) {
    openMenu();
    // Makes sure that the level page has not come to life yet; otherwise the test would not cover
    // a start without it.
    ASSERT_EQ(page(), nullptr);
    OnlineBattleWelcome::mee->ShowOnlineBattlePopup(false);
    OnlineBattleWelcome::mee->onPracticeClick();
    EXPECT_EQ(Level_selection_UI::SelectedLevelTemp, Level_selection_UI::kProLevel);
    EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::SelectedLevel, -1), 11);
    EXPECT_TRUE(shown("Canvas/FakeLoading"));
}

TEST_F(Levels, LockedLevelsAndTheUnlockOfferAskForTheAllLevelsProduct) {
    struct Case {
        bw::PlatformKind platform;
        int product;  // -1: no purchase
        int unlockedAfter;
    };
    // On Android the button asks for product 2 and the count stays at 1 until the purchase comes
    // through. The editor unlocks all 12 levels directly, with no purchase, and the desktop does
    // neither.
    for (Case c : {Case{bw::PlatformKind::Android, 2, 1}, Case{bw::PlatformKind::Editor, -1, 12},
                   Case{bw::PlatformKind::Desktop, -1, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.platform));
        TearDown();
        SetUp();
        // The store controller sits in a scene of its own, built before the menu, because the test
        // reads the requested product from it.
        content_->buildSceneFromString(
            R"({"objects": [{"name": "Store", "components": [{"type": "InAppController"}]}]})", "store");
        e().application().platform = c.platform;
        openMenu();
        ui().openLevelSelection();
        frames(1);
        page()->UnlockAllLevels_BtnClick();
        EXPECT_EQ(InAppController::instance()->lastInAppIndex, c.product);
        EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::TotalUnlockedLevels, 0), c.unlockedAfter);
    }
}

}  // namespace
}  // namespace menu_test
