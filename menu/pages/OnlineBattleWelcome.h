// The online-battle popup: the contest's message and start date, the practice level (once enough
// levels are unlocked), an invitation to share, and the unlock-all-levels offer.
#pragma once

#include "platform/engine/engine.h"
#include "platform/ui/ui.h"

class OnlineBattleWelcome : public bw::Component {
public:
    static constexpr float kPopupScale = 1.5f;  // the popup's scale when opened from the menu

    static inline bw::Ref<OnlineBattleWelcome> mee;  // the live popup

    bw::Ref<bw::SceneObject> popupSet;       // the popup's own object
    bw::Ref<bw::Text> popUpInfoText;         // the contest's message
    bw::Ref<bw::Text> StartsDate;            // the contest's start date
    bw::Ref<bw::SceneObject> needToComplee;  // panel telling the player to complete more levels

    void Awake() override;

    void ShowOnlineBattlePopup(bool forExit);
    void onPracticeClick();
    void onInviteClick();
    void CloseButton();
    void UnlockAllLevels();

    static void fields(bw::Fields<OnlineBattleWelcome>& f) {
        f("popupSet", &OnlineBattleWelcome::popupSet);
        f("popUpInfoText", &OnlineBattleWelcome::popUpInfoText);
        f("StartsDate", &OnlineBattleWelcome::StartsDate);
        f("needToComplee", &OnlineBattleWelcome::needToComplee);
    }
    static void methods(bw::Methods<OnlineBattleWelcome>& m) {
        m("ShowOnlineBattlePopup", &OnlineBattleWelcome::ShowOnlineBattlePopup);
        m("onPracticeClick", &OnlineBattleWelcome::onPracticeClick);
        m("onInviteClick", &OnlineBattleWelcome::onInviteClick);
        m("CloseButton", &OnlineBattleWelcome::CloseButton);
        m("UnlockAllLevels", &OnlineBattleWelcome::UnlockAllLevels);
    }
    static void resetStatics() { mee = nullptr; }
};
