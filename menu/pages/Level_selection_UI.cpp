/*
 * Runs the level page from its entry animation to the start of the play scene. A level tap goes
 * through levelshift(), which sets SelectedLevelTemp, then loadToANotherScene(), which stores it
 * and detaches the bus, then delayLoadGame(), which applies the quality and loads. OpenProLevel()
 * joins the same path once enough levels are unlocked. loadingSceneWait guards that path against a
 * second start, and entry_ holds the tweens that hiding the page must undo.
 */
#include "Level_selection_UI.h"

#include "online/firebase/Firebase_Manager_bs.h"
#include "core/progress/GameEnum.h"
#include "core/progress/PlayerPrefs.h"
#include "core/pieces/PoliceCar_Gameconfigs.h"
#include "menu/showroom/BusSelectionHandler.h"
#include "menu/pages/MenuLinks.h"
#include "menu/pages/UI_manager.h"
#include "platform/render/render.h"
#include "platform/tween/tween.h"

void Level_selection_UI::Awake() {
    max = this;
    // One place per level button, plus the unlock and back buttons.
    entry_.reserve(buttons.size() + 2, buttons.size() + 2);
}

void Level_selection_UI::OnEnable() {
    Invoke("TweenUI", StartAfter);
    loadingSceneWait = false;
}

void Level_selection_UI::OnDisable() {
    // A page hidden before StartAfter has passed must not begin its entry animation while hidden.
    CancelInvoke("TweenUI");
    entry_.stopAndRestore();
}

void Level_selection_UI::Start() {
    // The first run stores 1, which opens the button at index 0.
    if (!PlayerPrefs::HasKey(GameEnum::TotalUnlockedLevels))
        PlayerPrefs::SetInt(GameEnum::TotalUnlockedLevels, 1);
    const int unlocked = PlayerPrefs::GetInt(GameEnum::TotalUnlockedLevels, 0);
    for (size_t i = 0; i < buttons.size(); ++i) {
        bw::SceneObject* b = buttons[i].get();
        if (!b) continue;
        // The stored value is a count and i starts at 0: with 3 unlocked, buttons 0, 1 and 2 open
        // and button 3 stays locked. An empty slot is skipped but still uses up its index.
        const bool open = static_cast<int>(i) < unlocked;
        if (auto* button = b->GetComponent<bw::Button>()) button->interactable = open;
        if (bw::Transform* lock = b->transform().GetChild(1)) lock->gameObject().SetActive(!open);
    }
}

void Level_selection_UI::popIn(bw::SceneObject* element, float delay) {
    if (!element) return;
    // The resting scale is recorded before the tween that starts from zero is created; the other
    // way round, a shrunken size could become the one restored later.
    entry_.rest(element);
    entry_.add(bw::Tween::scaleFrom(element, bw::TweenArgs()
                                                 .scale(bw::Vec2{0.0f, 0.0f})
                                                 .time(0.5f)
                                                 .delay(delay)
                                                 .ease(bw::Ease::spring)
                                                 .isLocal()));
}

void Level_selection_UI::TweenUI() {
    // Clears what an earlier run left, so calling this twice does not stack tweens on the same
    // buttons.
    entry_.stopAndRestore();
    for (size_t i = 0; i < buttons.size(); ++i) {
        bw::SceneObject* b = buttons[i].get();
        if (!b) continue;
        // Full size is set before popIn() records the resting scale, so a level button always
        // rests at 1, whatever the scene holds.
        b->transform().setLocalScale(bw::Vec3::one());
        // StartAfter shifts the whole row and each index adds 0.05 s: with StartAfter 1, button 0
        // waits 0.05 s and button 4 waits (1 + 4) * 0.05 = 0.25 s.
        popIn(b, (StartAfter + static_cast<float>(i)) * 0.05f);
    }
    if (unlockButton) {
        // The pulse loops until stopped and scales relative to the current size, so its rest is
        // needed to bring the button back before the next showing.
        entry_.rest(unlockButton.get());
        entry_.add(bw::Tween::scaleBy(unlockButton.get(), bw::TweenArgs()
                                                              .scale(bw::Vec2{1.1f, 1.1f})
                                                              .time(0.2f)
                                                              .loop(bw::LoopType::pingPong)
                                                              .ease(bw::Ease::linear)
                                                              .isLocal()));
    }
    popIn(backButton.get(), StartAfter * 0.1f);
}

void Level_selection_UI::levelshift(int levelnumber) {
    // A second tap while a start is under way changes nothing: the level being loaded stays chosen.
    if (loadingSceneWait) return;
    SelectedLevelTemp = levelnumber;
    if (fakeLoadingImg) fakeLoadingImg->SetActive(true);
    loadToANotherScene();
}

void Level_selection_UI::OpenProLevel(int levelnumber) {
    const int required = MenuLinks::proLevelRequireLevels();
    // The threshold itself is enough: with 5 required, 5 unlocked levels start the level and 4
    // bring up the popup.
    if (PlayerPrefs::GetInt(GameEnum::TotalUnlockedLevels, 0) >= required) {
        levelshift(levelnumber);
        return;
    }
    UI_manager* ui = UI_manager::_instance.get();
    if (!ui) return;
    if (ui->proLevelInfoPopup) ui->proLevelInfoPopup->SetActive(true);
    if (ui->proLevelInfoText)
        ui->proLevelInfoText->setText("Play atleast " + std::to_string(required) +
                                      " levels to Play ProLevel");
}

void Level_selection_UI::ClickOnLockedLevels() {
    if (engine().application().isAndroid()) MenuLinks::buyNonConsumable(2);
}

void Level_selection_UI::UnlockAllLevels_BtnClick() {
    const bw::Application& app = engine().application();
    // On Android this goes through the store; in the editor the unlock callback runs directly,
    // without a purchase. Elsewhere the click does nothing.
    if (app.isAndroid())
        MenuLinks::buyNonConsumable(2);
    else if (app.isEditor() && UI_manager::_instance)
        UI_manager::_instance->UnlockAllLevels_callback();
}

void Level_selection_UI::loadToANotherScene() {
    // levelshift() has tested this already, but this method is also listed in methods() and can be
    // called without it.
    if (loadingSceneWait) return;
    loadingSceneWait = true;
    Invoke("removeSceneWaait", kStartGuard);
    PlayerPrefs::SetInt(GameEnum::SelectedLevel, SelectedLevelTemp);
    // The chosen level's AI-car recordings are fetched now, by the long-lived online manager, so
    // they are there (or on their way) when the play scene starts.
    Firebase_Manager_bs::LoadAICARS_Data_ForThisLevels();
    if (bw::SceneObject* bus = UI_manager::currentSelectedBus.get()) {
        // Leaves the menu's hierarchy but keeps its world placement. delayLoadGame() repeats this
        // because it can also run without this method.
        bus->transform().SetParent(nullptr, true);
        bus->SetActive(false);
    }
    delayLoadGame();
}

// Besides applying the preset, this stores quality 2, so a higher stored choice is replaced for
// later starts too. The toast appears only while "jarwarninggiven" has not been stored.
void Level_selection_UI::applyMediumPreset() {
    bw::Time& time = engine().time();
    time.targetFrameRate = 50;
    time.fixedDeltaTime = 0.03f;
    MenuLinks::setTempTestFPS(35);
    if (bw::RenderWorld* world = bw::RenderWorld::find(engine())) {
        world->quality.setQualityLevel(2);
        world->settings.fog = false;
    }
    PoliceCar_Gameconfigs::requireSkidMarks = false;
    MenuLinks::setInGameQuality(2);
    PlayerPrefs::SetInt(GameEnum::QualityKey, 2);
    if (!PlayerPrefs::HasKey("jarwarninggiven")) {
        PlayerPrefs::SetInt("jarwarninggiven", kJarWarningMarker);
        MenuLinks::toast("MED Quality Selected..!");
    }
}

void Level_selection_UI::delayLoadGame() {
    const int q = PlayerPrefs::GetInt(GameEnum::QualityKey, 0);
    const bw::Application& app = engine().application();
    bw::RenderWorld* world = bw::RenderWorld::find(engine());
    // The order of the tests matters. A stored 0 or 1, or no stored value, is settled before the
    // memory test, so a weak phone is not raised to medium. With 5 stored, 560 MB of graphics
    // memory gives the medium preset, while 2048 MB with 4000 MB of system memory gives level 4.
    // Exactly 1000 MB of system memory does not count as weak.
    if (q <= 1) {
        if (world) world->quality.setQualityLevel(1);
    } else if (app.graphicsMemorySize <= kWeakGraphicsMemory || app.systemMemorySize < kWeakSystemMemory) {
        applyMediumPreset();
    } else if (q == 4 || q == 5) {
        if (world) world->quality.setQualityLevel(4);
    } else if (q == 2 || q == 3) {
        applyMediumPreset();
    }
    if (bw::SceneObject* bus = UI_manager::currentSelectedBus.get()) {
        bus->transform().SetParent(nullptr, true);
        bus->SetActive(false);
        BusSelectionHandler::freezeBus(bus, false);
        // The bus has to survive the scene change for the play scene to use it, hence also the
        // detaching from its menu parent above.
        engine().DontDestroyOnLoad(bus);
    }
    if (!engine().LoadSceneAsync("Brindlewick"))
        engine().log().error("no scene \"Brindlewick\" in the build");
    if (needAdsOnLSToUnlockLs) MenuLinks::showInterstitial();
}

// Skips loadToANotherScene(), so the level stored earlier is the one that counts.
void Level_selection_UI::delayLoadGameWithNewCar() { Invoke("delayLoadGame", 0.5f); }

void Level_selection_UI::removeSceneWaait() { loadingSceneWait = false; }

void Level_selection_UI::fields(bw::Fields<Level_selection_UI>& f) {
    f("StartAfter", &Level_selection_UI::StartAfter);
    f("fakeLoadingImg", &Level_selection_UI::fakeLoadingImg);
    f("unlockButton", &Level_selection_UI::unlockButton);
    f("backButton", &Level_selection_UI::backButton);
    f("buttons", &Level_selection_UI::buttons);
    f("forestLevesObject", &Level_selection_UI::forestLevesObject);
    f("cityLevelsObject", &Level_selection_UI::cityLevelsObject);
    f("BonusLevelObject", &Level_selection_UI::BonusLevelObject);
    f("MultiplierLevel", &Level_selection_UI::MultiplierLevel);
}

// Invoke() is given some of these names as strings, so an entry and its string must change
// together.
void Level_selection_UI::methods(bw::Methods<Level_selection_UI>& m) {
    m("TweenUI", &Level_selection_UI::TweenUI);
    m("levelshift", &Level_selection_UI::levelshift);
    m("OpenProLevel", &Level_selection_UI::OpenProLevel);
    m("ClickOnLockedLevels", &Level_selection_UI::ClickOnLockedLevels);
    m("UnlockAllLevels_BtnClick", &Level_selection_UI::UnlockAllLevels_BtnClick);
    m("loadToANotherScene", &Level_selection_UI::loadToANotherScene);
    m("delayLoadGame", &Level_selection_UI::delayLoadGame);
    m("delayLoadGameWithNewCar", &Level_selection_UI::delayLoadGameWithNewCar);
    m("removeSceneWaait", &Level_selection_UI::removeSceneWaait);
}
