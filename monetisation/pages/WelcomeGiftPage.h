// The welcome gift of the first launch, and the page's two other modes: a new bus for a video before
// a level that needs one, and a booster for a video.
#pragma once

#include "platform/engine/engine.h"
#include "platform/ui/ui.h"

class WelcomeGiftPage : public bw::Component {
public:
    static inline bw::Ref<WelcomeGiftPage> instance;  // set when created

    bw::Ref<bw::SceneObject> PopUp, ClaimBtn, UnlockAllCarsBtn, closeButton;
    bw::Ref<bw::Text> Desc, ClaimButtonTxt;
    static inline bool forUnlockCar = false, forBooster = false;  // the mode; both false: the gift

    void Awake() override;
    void Open();
    void Open_UnlockNewCar();
    void Open_Booster();
    void CloseNow();
    void claimBtnClick();
    void InappUnlockAllCarClick();
    void delayshowClose();

    static void methods(bw::Methods<WelcomeGiftPage>& m) {
        m("Open", &WelcomeGiftPage::Open);
        m("Open_UnlockNewCar", &WelcomeGiftPage::Open_UnlockNewCar);
        m("Open_Booster", &WelcomeGiftPage::Open_Booster);
        m("CloseNow", &WelcomeGiftPage::CloseNow);
        m("claimBtnClick", &WelcomeGiftPage::claimBtnClick);
        m("InappUnlockAllCarClick", &WelcomeGiftPage::InappUnlockAllCarClick);
        m("delayshowClose", &WelcomeGiftPage::delayshowClose);
    }
    static void resetStatics() {
        instance = nullptr;
        forUnlockCar = forBooster = false;
    }
};
