/*
 * Pops the theme buttons in on each showing and turns a theme click into a switch to the level
 * page. The forest, city and bonus clicks pass their group to showTheme(), which sets the groups'
 * visibility before the level page opens. The online battle and back clicks bypass it and leave
 * the groups alone.
 */
#include "LevelsThemePage.h"

#include "menu/pages/MenuLinks.h"
#include "menu/pages/OnlineBattleWelcome.h"
#include "menu/pages/UI_manager.h"
#include "platform/tween/tween.h"

void LevelsThemePage::Awake() { entry_.reserve(buttons.size(), buttons.size()); }

void LevelsThemePage::OnEnable() { Invoke("TweenUI", 0.0f); }

void LevelsThemePage::OnDisable() {
    CancelInvoke("TweenUI");
    entry_.stopAndRestore();
}

void LevelsThemePage::TweenUI() {
    entry_.stopAndRestore();
    for (size_t i = 0; i < buttons.size(); ++i) {
        bw::SceneObject* b = buttons[i].get();
        if (!b) continue;
        // Set before rest(), so the recorded resting scale is 1.
        b->transform().setLocalScale(bw::Vec3::one());
        entry_.rest(b);
        entry_.add(bw::Tween::scaleFrom(b, bw::TweenArgs()
                                               .scale(bw::Vec2{0.0f, 0.0f})
                                               .time(0.5f)
                                               .delay(static_cast<float>(i) * 0.05f)
                                               .ease(bw::Ease::spring)
                                               .isLocal()));
    }
}

// Groups are compared by pointer, so a null group hides all four. A null sound plays nothing, as
// for the bonus level.
void LevelsThemePage::showTheme(bw::SceneObject* group, const char* sound) {
    if (Level_selection_UI* page = level_Selection_UI.get())
        for (bw::SceneObject* g : {page->forestLevesObject.get(), page->cityLevelsObject.get(),
                                   page->BonusLevelObject.get(), page->MultiplierLevel.get()})
            if (g) g->SetActive(g == group);
    if (sound) MenuLinks::sound(sound);
    // Hiding this page also ends its entry animation through OnDisable().
    gameObject()->SetActive(false);
    if (UI_manager::_instance) UI_manager::_instance->openLevelSelection();
}

void LevelsThemePage::forestThemeBtnClick() {
    showTheme(level_Selection_UI ? level_Selection_UI->forestLevesObject.get() : nullptr, "Click2");
}

void LevelsThemePage::CityThemeBtnClick() {
    showTheme(level_Selection_UI ? level_Selection_UI->cityLevelsObject.get() : nullptr, "Click2");
}

void LevelsThemePage::BonusLevelButtonClicked() {
    showTheme(level_Selection_UI ? level_Selection_UI->BonusLevelObject.get() : nullptr, nullptr);
}

void LevelsThemePage::MultiplierButtonClicked() {
    // Only the popup is requested here; this page is not hidden and the level page is not opened.
    if (OnlineBattleWelcome::mee) OnlineBattleWelcome::mee->ShowOnlineBattlePopup(false);
}

void LevelsThemePage::BackButtonClick() {
    MenuLinks::sound("Click2");
    gameObject()->SetActive(false);
    if (UI_manager::_instance) UI_manager::_instance->openCarSelection();
}
