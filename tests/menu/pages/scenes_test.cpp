// The start scene's menu-load latch, and the game's own start and menu scene files.
#include <functional>
#include <vector>

#include "core/pieces/BusEngineSound.h"
#include "menu/pages/MenuLinks.h"
#include "platform/audio/audio.h"
#include "menu_fixture.h"
#include "platform/physics/physics.h"

namespace menu_test {
namespace {

using Scenes = MenuFixture;

// A start scene with the orchestrator and its loading screen, and a stand-in menu at build index 1.
struct Latch {
    int menuBuilds = 0;
};

void startScene(bw::Engine& en0, bw::ContentLibrary& content, Latch& latch) {
    en0.addScene({"Menu", 1, [&latch](bw::Engine& en) {
                      ++latch.menuBuilds;
                      en.CreateObject("MenuRoot");
                  }});
    en0.addScene(
        {"Start", 0, [&content](bw::Engine&) {
             content.buildSceneFromString(
                 R"({"objects": [{"name": "Ads", "components": [{"type": "AdManager", "Loading": "Ads/Loading"}],
                                "children": [{"name": "Loading", "active": false}]}]})",
                 "start");
         }});
    en0.LoadSceneNow("Start");
}

TEST_F(Scenes, MenuLoadsOnceOneSecondAfterStartAndHidesTheLoadingScreen) {
    Latch latch;
    startScene(e(), *content_, latch);
    EXPECT_TRUE(shown("Ads/Loading"));
    EXPECT_EQ(AdManager::nowMenuCanLoad, 0);
    seconds(0.98);
    EXPECT_EQ(e().activeSceneName(), "Start");
    EXPECT_EQ(AdManager::nowMenuCanLoad, 0);
    seconds(0.1);
    EXPECT_EQ(e().activeSceneName(), "Menu");
    EXPECT_EQ(AdManager::nowMenuCanLoad, 100);
    EXPECT_FALSE(shown("Ads/Loading"));
    EXPECT_TRUE(find("AdManager"));  // the orchestrator survives the change, named "AdManager"
    // A later request (the remote configuration arriving late) changes nothing.
    AdManager::instance->OpenMenuSceneQuick();
    EXPECT_EQ(AdManager::nowMenuCanLoad, 100);
    seconds(2);
    EXPECT_EQ(latch.menuBuilds, 1);
}

TEST_F(Scenes, AnEarlyRequestLoadsTheMenuAtOnceAndOnlyOnce) {
    Latch latch;
    startScene(e(), *content_, latch);
    frames(3);
    AdManager::instance->OpenMenuSceneQuick();
    EXPECT_EQ(AdManager::nowMenuCanLoad, 1);
    frames(3);
    EXPECT_EQ(e().activeSceneName(), "Menu");
    seconds(2);
    EXPECT_EQ(latch.menuBuilds, 1);
}

// --- The game's scene files -----------------------------------------------------------------------

class GameScenes : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        game_ = std::make_unique<bw::ContentLibrary>(e(), world_->registry(), MENU_CONTENT_DIR);
        game_->install();
    }
    void TearDown() override {
        game_.reset();
        MenuFixture::TearDown();
    }
    void forEach(bw::SceneObject* o, const std::function<void(bw::SceneObject*)>& f) {
        f(o);
        for (bw::Transform* c : o->transform().children()) forEach(&c->gameObject(), f);
    }
    std::unique_ptr<bw::ContentLibrary> game_;
};

TEST_F(GameScenes, FreshInstallReachesTheMenuJustAfterOneSecond) {
    ASSERT_TRUE(e().LoadSceneNow("Start"));
    EXPECT_TRUE(shown("AdManager/Loading"));
    double reached = -1;
    while (e().time().time < 2 && reached < 0) {
        frames(1);
        if (e().activeSceneName() == "MainMenu") reached = e().time().time;
    }
    EXPECT_GE(reached, 1.0);
    EXPECT_LE(reached, 1.0 + 3 * e().fixedFrameDelta() + 1e-6);
    EXPECT_FALSE(shown("AdManager/Loading"));
    EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::QualityKey, -1), 4);
    EXPECT_FALSE(PlayerPrefs::HasKey(GameEnum::TotalUnlockedLevels));
    EXPECT_TRUE(shown("Canvas/MenuPanel"));
}

// The showroom's buses are the game's bus templates, engine hum included: it stays silent in the menu.
TEST_F(GameScenes, NoBusHumsBehindTheMenuPages) {
    // A silent loop under the hum's name, so that a hum that starts really plays.
    bw::AudioSystem::of(e()).addClip(
        bw::AudioClip::fromSamples("EngineLoop", 8000, 1, std::vector<float>(800, 0.0f)));
    ASSERT_TRUE(e().LoadSceneNow("MainMenu"));
    seconds(0.5);
    ui().StartButton();
    ASSERT_TRUE(ui().busSelectionHandler);
    for (int i = 0; i < 3; ++i) {
        ui().busSelectionHandler->OnButtonClick("Next");
        seconds(0.3);
    }
    int hums = 0;
    for (bw::SceneObject* root : e().roots())
        forEach(root, [&hums](bw::SceneObject* o) {
            if (o->GetComponent<BusEngineSound>()) {
                ++hums;
                auto* source = o->GetComponent<bw::AudioSource>();
                EXPECT_FALSE(source && source->isPlaying()) << o->path() << " hums in the menu";
            }
        });
    EXPECT_EQ(hums, 10) << "every showroom bus carries the hum";
}

TEST_F(GameScenes, MenuSceneIsWiredAsThePagesExpect) {
    ASSERT_TRUE(e().LoadSceneNow("MainMenu"));
    frames(1);
    ASSERT_TRUE(UI_manager::_instance);
    UI_manager& m = ui();
    ASSERT_EQ(m.cars.size(), 10u);
    ASSERT_EQ(m.carCost.size(), m.cars.size());
    EXPECT_EQ(m.carCost[0], 0);
    EXPECT_EQ(m.busSelectedButtons.size(), m.cars.size());
    for (size_t i = 0; i < m.cars.size(); ++i) {
        ASSERT_TRUE(m.cars[i]) << i;
        EXPECT_EQ(m.cars[i]->activeSelf(), i == 0) << i;
        std::vector<bw::Rigidbody*> bodies;
        m.cars[i]->GetComponentsInChildren<bw::Rigidbody>(bodies, true);
        ASSERT_FALSE(bodies.empty()) << i;
        for (auto* b : bodies) EXPECT_TRUE(b->isKinematic()) << i;
    }

    // The performance panel shows bus 0's values, worked out from its tuning, once its bars have grown.
    m.openCarSelection();
    seconds(0.6);
    ASSERT_TRUE(carSelectionUI::max);
    car_details_bs* details = carSelectionUI::max->currentCarDetails.get();
    ASSERT_NE(details, nullptr);
    ASSERT_EQ(details->torcs.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_GT(details->torcs[i], car_details_bs::kEmptiestBar) << i;
        EXPECT_LT(details->accelarations[i], 1.0f) << i;
    }
    EXPECT_FLOAT_EQ(details->torc->transform().localScale().x, details->torcs[0]);
    EXPECT_FLOAT_EQ(details->suspension->transform().localScale().x, details->suspensions[0]);

    // Every button of the scene is bound to something.
    for (bw::SceneObject* root : e().roots())
        forEach(root, [](bw::SceneObject* o) {
            if (auto* b = o->GetComponent<bw::Button>()) {
                EXPECT_GT(b->onClick.count(), 0u) << o->path();
            }
        });

    // The level page lists the twelve levels in their themes, each with its lock as child 1.
    m.openLevelSelection();
    frames(1);
    ASSERT_TRUE(Level_selection_UI::max);
    const auto& buttons = Level_selection_UI::max->buttons;
    ASSERT_EQ(buttons.size(), 12u);
    for (size_t i = 0; i < buttons.size(); ++i) {
        const char* group = i < 5 ? "Forest" : i < 10 ? "City" : i == 10 ? "Bonus" : "Multiplier";
        ASSERT_TRUE(buttons[i]) << i;
        EXPECT_EQ(buttons[i]->transform().parent()->gameObject().name(), group) << i;
        bw::Transform* lock = buttons[i]->transform().GetChild(1);
        ASSERT_NE(lock, nullptr) << i;
        EXPECT_EQ(lock->gameObject().name(), "Lock") << i;
        EXPECT_EQ(lock->gameObject().activeSelf(), i >= 1) << i;
    }
    EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::TotalUnlockedLevels, -1), 1);
}

// The settings page's graphics dropdown shows the stored quality each time the page opens and
// stores the player's choice for the levels, while the menu itself keeps running at high quality.
TEST_F(GameScenes, TheSettingsPageDropdownShowsAndStoresTheQualityForTheLevels) {
    struct Case {
        int stored;  // -1: none yet (the menu writes 4)
        int shown;   // the dropdown's entry
        const char* caption;
    };
    for (const Case& c : {Case{-1, 2, "HIGH"}, Case{0, 0, "LOW"}, Case{1, 0, "LOW"}, Case{3, 1, "MEDIUM"},
                          Case{5, 2, "HIGH"}}) {
        SCOPED_TRACE(c.stored);
        TearDown();
        SetUp();
        if (c.stored >= 0) PlayerPrefs::SetInt(GameEnum::QualityKey, c.stored);
        ASSERT_TRUE(e().LoadSceneNow("MainMenu"));
        seconds(0.2);
        ui().SettingsButton();
        seconds(1.0);
        auto* dropdown = get<bw::Dropdown>("Canvas/SettingsPanel/Panel/Quality");
        ASSERT_NE(dropdown, nullptr);
        EXPECT_TRUE(shown("Canvas/SettingsPanel/Panel/Quality"));
        EXPECT_EQ(dropdown->value(), c.shown);
        EXPECT_EQ(text("Canvas/SettingsPanel/Panel/Quality/Caption"), c.caption);
    }

    // A choice is stored as the preset's quality; the menu's own frame rate and quality level stay.
    struct Choice {
        int entry, stored;
    };
    for (const Choice& c : {Choice{0, 0}, Choice{1, 2}, Choice{2, 4}}) {
        SCOPED_TRACE(c.entry);
        get<bw::Dropdown>("Canvas/SettingsPanel/Panel/Quality")->setValue(c.entry);
        EXPECT_EQ(PlayerPrefs::GetInt(GameEnum::QualityKey, -1), c.stored);
        EXPECT_EQ(inGameQualityChecker::currentQuality, c.stored);
        EXPECT_EQ(quality().GetQualityLevel(), 4);
        EXPECT_EQ(e().time().targetFrameRate, 60);
    }
    // Closed and opened again, the page shows what was stored since (the level page's medium preset).
    get<bw::Dropdown>("Canvas/SettingsPanel/Panel/Quality")->setValue(0);
    ui().BackInAchivmentsSelection();
    seconds(1.0);
    PlayerPrefs::SetInt(GameEnum::QualityKey, 2);
    ui().SettingsButton();
    seconds(1.0);
    EXPECT_EQ(text("Canvas/SettingsPanel/Panel/Quality/Caption"), "MEDIUM");
}

// Every word of every label fits the label's width: the layout breaks a word that does not (the
// unlock-by-video label read "UNLOC" over "K").
TEST_F(GameScenes, NoLabelBreaksAWord) {
    int checked = 0;
    for (const char* scene : {"MainMenu", "Start"}) {
        SCOPED_TRACE(scene);
        ASSERT_TRUE(e().LoadSceneNow(scene));
        frames(1);
        for (bw::SceneObject* root : e().roots())
            forEach(root, [&](bw::SceneObject* o) {
                auto* t = o->GetComponent<bw::Text>();
                auto* rt = o->GetComponent<bw::RectTransform>();
                if (!t || !rt || t->horizontalOverflow != bw::HorizontalWrapMode::Wrap ||
                    t->resizeTextForBestFit)
                    return;
                // A fixed width is the label's own; a stretched one is known once laid out.
                float width = rt->anchorMin.x == rt->anchorMax.x ? rt->sizeDelta.x
                              : rt->laidOut()                    ? rt->rect().width
                                                                 : -1;
                if (width < 0) return;
                const std::string text = t->text();
                size_t at = 0;
                while (at < text.size()) {
                    size_t end = text.find_first_of(" \n", at);
                    if (end == std::string::npos) end = text.size();
                    if (end > at) {
                        t->setText(std::string_view(text).substr(at, end - at));
                        EXPECT_LE(t->preferredWidth(), width)
                            << o->path() << ": \"" << text.substr(at, end - at)
                            << "\" is wider than its label";
                        ++checked;
                    }
                    at = end + 1;
                }
                t->setText(text);
            });
    }
    EXPECT_GT(checked, 20);
}

// Half of the bus thumbnails lie past the screen's edge: the strip follows the bus on show, whose
// thumbnail is highlighted.
TEST_F(GameScenes, TheThumbnailOfTheBusOnShowIsInViewAndHighlighted) {
    ASSERT_TRUE(e().LoadSceneNow("MainMenu"));
    seconds(0.5);
    ui().StartButton();
    seconds(0.6);
    const std::string strip = "Canvas/CarSelection/Strip/Viewport";
    auto inView = [&](int bus) {
        bw::Rect v = get<bw::RectTransform>(strip)->screenRect();
        bw::Rect t = get<bw::RectTransform>(strip + "/Content/Thumb" + std::to_string(bus))->screenRect();
        return t.xMin() >= v.xMin() - 0.5f && t.xMax() <= v.xMax() + 0.5f;
    };
    auto highlighted = [&](int bus) {
        for (int i = 0; i < 10; ++i)
            if (shown(strip + "/Content/Thumb" + std::to_string(i) + "/Selected") != (i == bus)) return false;
        return true;
    };
    EXPECT_TRUE(inView(0));
    EXPECT_FALSE(inView(9)) << "the strip is wider than the screen";
    for (int bus = 1; bus < 10; ++bus) {
        ui().busSelectionHandler->OnButtonClick("Next");
        frames(2);
        EXPECT_TRUE(inView(bus)) << "Next to bus " << bus;
        EXPECT_TRUE(highlighted(bus)) << "Next to bus " << bus;
    }
    for (int bus = 8; bus >= 0; --bus) {
        ui().busSelectionHandler->OnButtonClick("Prev");
        frames(2);
        EXPECT_TRUE(inView(bus)) << "Previous to bus " << bus;
        EXPECT_TRUE(highlighted(bus)) << "Previous to bus " << bus;
    }
    // Coming back to the page from the theme page shows the carousel's bus there too.
    for (int i = 0; i < 7; ++i) ui().busSelectionHandler->OnButtonClick("Next");
    ui().openThemeSelection();
    frames(1);
    ui().Back();
    frames(2);
    EXPECT_TRUE(inView(7));
    EXPECT_TRUE(highlighted(7));
}

}  // namespace
}  // namespace menu_test
