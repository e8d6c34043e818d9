/*
 * Turns a quality choice into live engine settings and a stored preference. Start takes the choice
 * from PlayerPrefs and OnChangeDropDownMenu from the dropdown; both end in one of the three
 * presets, which set the clock, shadows and skid marks, then show their entry and store their
 * value. Since showing an entry can call OnChangeDropDownMenu, a preset may run once inside
 * itself. The warning is a separate path: ShowQualityChecker turns the frame-rate watch off and
 * starts the blinking, and delayHide ends it 3 s later.
 */
#include "core/level/inGameQualityChecker.h"

#include "core/level/HUDFPS.h"
#include "core/level/M_GameManager.h"
#include "core/pieces/PoliceCar_Gameconfigs.h"
#include "core/progress/GameEnum.h"
#include "core/progress/PlayerPrefs.h"
#include "menu/pages/UI_manager.h"
#include "monetisation/ads/AdManager.h"

void inGameQualityChecker::fields(bw::Fields<inGameQualityChecker>& f) {
    f("WarningBorder", &inGameQualityChecker::WarningBorder);
    f("directionalLight", &inGameQualityChecker::directionalLight);
    f("QualityDropDown", &inGameQualityChecker::QualityDropDown);
}

void inGameQualityChecker::methods(bw::Methods<inGameQualityChecker>& m) {
    m("SettingToLowQuality", &inGameQualityChecker::SettingToLowQuality);
    m("SettingToMedwQuality", &inGameQualityChecker::SettingToMedwQuality);
    m("SettingToHighQuality", &inGameQualityChecker::SettingToHighQuality);
    m("OnChangeDropDownMenu", &inGameQualityChecker::OnChangeDropDownMenu);
    m("ShowQualityChecker", &inGameQualityChecker::ShowQualityChecker);
    m("blinkwarning", &inGameQualityChecker::blinkwarning);
    m("delayHide", &inGameQualityChecker::delayHide);
}

void inGameQualityChecker::Awake() { mee = this; }

// Stored values fold in pairs onto the entries, so 3 gives entry 1 just as 2 does; 7 or a negative
// value gives -1.
int inGameQualityChecker::entryOfStoredQuality(int stored) {
    switch (stored) {
        case 0:
        case 1:
            return 0;
        case 2:
        case 3:
            return 1;
        case 4:
        case 5:
            return 2;
        default:
            return -1;
    }
}

// Doubling is the inverse of entryOfStoredQuality: entry 1 is stored as 2, which reads back as
// entry 1. No preset runs here, so the clock and shadows keep their values.
void inGameQualityChecker::rememberChoice(int entry) {
    if (entry >= 0 && entry <= 2) store(entry * 2);
}

// With nothing stored yet the default of 0 selects low. The preset writes its own value back, so a
// stored 3 becomes 2; a value outside 0 to 5 applies no preset and stays stored.
void inGameQualityChecker::Start() {
    switch (entryOfStoredQuality(PlayerPrefs::GetInt(GameEnum::QualityKey, 0))) {
        case 0:
            SettingToLowQuality();
            break;
        case 1:
            SettingToMedwQuality();
            break;
        case 2:
            SettingToHighQuality();
            break;
        default:
            break;
    }
}

void inGameQualityChecker::setShadows(bw::LightShadows kind, bw::ShadowResolution resolution) {
    // Without a light the shadow step is skipped and the rest of the preset still applies.
    if (bw::Light* sun = directionalLight.get()) {
        sun->shadows = kind;
        sun->shadowResolution = resolution;
    }
}

// Showing the entry notifies the dropdown's listeners when it changes, as a player's choice would:
// OnChangeDropDownMenu then sets the matching engine quality level and applies the same preset again.
void inGameQualityChecker::showInDropdown(int entry) {
    if (bw::Dropdown* d = QualityDropDown.get()) d->setValue(entry);
}

void inGameQualityChecker::store(int quality) {
    currentQuality = quality;
    PlayerPrefs::SetInt(GameEnum::QualityKey, quality);
}

void inGameQualityChecker::SettingToLowQuality() {
    bw::Time& time = engine().time();
    time.targetFrameRate = 30;
    // A step of 0.04 s gives 25 physics steps per second of game time, against a target of 30
    // frames.
    time.fixedDeltaTime = 0.04f;
    setShadows(bw::LightShadows::Hard, bw::ShadowResolution::Low);
    PoliceCar_Gameconfigs::requireSkidMarks = false;
    HUDFPS::tempTestFPS = 25;
    if (bw::RenderWorld* world = bw::RenderWorld::find(engine())) world->settings.fog = false;
    // If this changes the entry, the whole preset runs again inside the call. The inner run finds
    // the entry already shown, so the nesting stops there, and both runs store the same value.
    showInDropdown(0);
    store(0);
    engine().log().info("Done SettingToLowQuality");
}

void inGameQualityChecker::SettingToMedwQuality() {
    bw::Time& time = engine().time();
    time.targetFrameRate = 50;
    // About 33 physics steps per second of game time.
    time.fixedDeltaTime = 0.03f;
    setShadows(bw::LightShadows::Hard, bw::ShadowResolution::Low);
    PoliceCar_Gameconfigs::requireSkidMarks = true;
    HUDFPS::tempTestFPS = 35;
    showInDropdown(1);
    store(2);
    engine().log().info("Done SettingToMedwQuality");
}

void inGameQualityChecker::SettingToHighQuality() {
    bw::Time& time = engine().time();
    // High has no clock numbers of its own: changing these two in PoliceCar_Gameconfigs changes
    // this preset.
    time.targetFrameRate = PoliceCar_Gameconfigs::mytargetFrameRate;
    time.fixedDeltaTime = PoliceCar_Gameconfigs::myfixedDeltaTime;
    setShadows(bw::LightShadows::Soft, bw::ShadowResolution::Medium);
    PoliceCar_Gameconfigs::requireSkidMarks = true;
    if (bw::RenderWorld* world = bw::RenderWorld::find(engine())) world->settings.fog = false;
    showInDropdown(2);
    store(4);
    engine().log().info("Done SettingToHighQuality");
}

// Engine levels 0, 2 and 4 are the same numbers the presets store. The level is set before the
// preset, so the preset's own writes come last. Without a render world the level is skipped but
// the preset still runs.
void inGameQualityChecker::OnChangeDropDownMenu() {
    bw::Dropdown* d = QualityDropDown.get();
    if (!d) return;
    bw::RenderWorld* world = bw::RenderWorld::find(engine());
    switch (d->value()) {
        case 0:
            if (world) world->quality.setQualityLevel(0);
            SettingToLowQuality();
            break;
        case 1:
            if (world) world->quality.setQualityLevel(2);
            SettingToMedwQuality();
            break;
        case 2:
            if (world) world->quality.setQualityLevel(4);
            SettingToHighQuality();
            break;
        default:
            break;
    }
}

void inGameQualityChecker::ShowQualityChecker() {
    M_GameManager* gm = M_GameManager::max.get();
    // The early returns come before anything is changed, so a call outside a running level, or
    // with the level or bus selection open, leaves the watch flag as it was.
    if (!gm || !gm->isGameStarted) return;
    if (UI_manager* menu = UI_manager::_instance.get()) {
        bw::SceneObject* levels = menu->LevelSelection.get();
        bw::SceneObject* buses = menu->CarSelection.get();
        if ((levels && levels->activeSelf()) || (buses && buses->activeSelf())) return;
    }
    if (WarningBorder) WarningBorder->SetActive(true);
    // The border is already on, so the first toggle, after 0.1 s, turns it off.
    InvokeRepeating("blinkwarning", 0.1f, 0.1f);
    HUDFPS::startCheckingQualityNow = false;
    Invoke("delayHide", 3.0f);
    AdManager::ShowToast("FPS running Low..!, Reduce Quality");
}

void inGameQualityChecker::blinkwarning() {
    if (WarningBorder) WarningBorder->SetActive(!WarningBorder->activeSelf());
}

void inGameQualityChecker::delayHide() {
    if (WarningBorder) WarningBorder->SetActive(false);
    // Hiding the border is not enough: the next toggle would show it again.
    CancelInvoke("blinkwarning");
    // The stored value is read now, not when the warning began, so a preset chosen during the 3 s
    // counts. At 0 or 1 the watch is not turned back on here, as no lower preset is left to
    // suggest.
    const int q = PlayerPrefs::GetInt(GameEnum::QualityKey, 0);
    if (q != 0 && q != 1) {
        engine().log().error("frame-rate watch on again: the quality is still above low");
        HUDFPS::startCheckingQualityNow = true;
    }
}
