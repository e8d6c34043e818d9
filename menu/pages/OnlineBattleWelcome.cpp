/*
 * Shows the contest popup and answers its buttons, with the texts and limits read through
 * MenuLinks. The practice button either explains how many levels are still required or selects the
 * pro level on the level page and has that page load it. The popup registers itself in mee,
 * through which other components open it.
 */
#include "OnlineBattleWelcome.h"

#include <string>

#include "core/progress/GameEnum.h"
#include "core/progress/PlayerPrefs.h"
#include "menu/pages/Level_selection_UI.h"
#include "menu/pages/MenuLinks.h"
#include "menu/pages/UI_manager.h"

namespace {

// The live level page, or the scene's level page that has not been shown yet.
Level_selection_UI* levelPage(bw::Engine& engine) {
    if (Level_selection_UI::max) return Level_selection_UI::max.get();
    return engine.FindObjectOfType<Level_selection_UI>(true);
}

}  // namespace

void OnlineBattleWelcome::Awake() {
    mee = this;
    if (popupSet) popupSet->SetActive(false);
}

void OnlineBattleWelcome::ShowOnlineBattlePopup(bool forExit) {
    if (!popupSet) return;
    popupSet->SetActive(true);
    const float s = forExit ? 1.0f : kPopupScale;
    popupSet->transform().setLocalScale({s, s, s});
    // Remote texts replace the popup's own only when they say something.
    const std::string info = MenuLinks::proLevelText(), date = MenuLinks::proLevelStartsDate();
    if (popUpInfoText && !info.empty()) popUpInfoText->setText(info);
    if (StartsDate && !date.empty()) StartsDate->setText(date);
}

void OnlineBattleWelcome::onPracticeClick() {
    const int required = MenuLinks::proLevelRequireLevels();
    // A missing count reads as 0. With 10 levels required, 9 shows the panel and 10 goes on to the
    // level.
    if (PlayerPrefs::GetInt(GameEnum::TotalUnlockedLevels, 0) < required) {
        if (needToComplee) needToComplee->SetActive(true);
        MenuLinks::setProLevelText(
            "Complete " + std::to_string(required) +
            " Levels to Play \n- ONLINE MULTIPLAYER BATTLE\nParticipate Weekly contest & "
            "Win Big Prizes..!");
        // Read back from MenuLinks, the same source ShowOnlineBattlePopup reads when the popup is
        // opened again.
        if (popUpInfoText) popUpInfoText->setText(MenuLinks::proLevelText());
        return;
    }
    Level_selection_UI* page = levelPage(engine());
    // Leaving here, before anything is changed, keeps SelectedLevelTemp as it was when no load can
    // start.
    if (!page || page->loadingSceneWait) return;
    MenuLinks::sound("CLICK");
    Level_selection_UI::SelectedLevelTemp = Level_selection_UI::kProLevel;
    if (page->fakeLoadingImg) page->fakeLoadingImg->SetActive(true);
    page->loadToANotherScene();
}

void OnlineBattleWelcome::onInviteClick() {
    MenuLinks::shareWithMessage(
        "Hello..!, Join Online Multiplayer Zolbrin Contest..!\nTogether We Win CASH PRIZE..!");
}

void OnlineBattleWelcome::CloseButton() {
    // One tap closes one layer: the panel first, the popup itself with the next tap.
    if (needToComplee && needToComplee->activeSelf()) {
        needToComplee->SetActive(false);
        return;
    }
    if (popupSet) popupSet->SetActive(false);
}

void OnlineBattleWelcome::UnlockAllLevels() {
    const bw::Application& app = engine().application();
    // Android starts a purchase, the editor grants the levels directly through the callback, and
    // elsewhere nothing happens.
    if (app.isAndroid())
        MenuLinks::buyNonConsumable(2);
    else if (app.isEditor() && UI_manager::_instance)
        UI_manager::_instance->UnlockAllLevels_callback();
}
