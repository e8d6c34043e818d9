// The popup that confirms a coin reward, with a button for one more video.
#pragma once

#include "monetisation/ads/AdManager.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui.h"

// One popup object is reused for all rewards: Close only deactivates it, and Open fills in new
// texts and activates it again.
class CoinsAddedPopUp : public bw::Component {
public:
    static inline bw::Ref<CoinsAddedPopUp> instance;  // set when created

    // Either assigned through fields or, when PopUp is empty, created in Awake. Open tests the two
    // texts before writing, so a layout may omit them.
    bw::Ref<bw::SceneObject> PopUp, CloseBtn;
    bw::Ref<bw::Text> Desc, RewardDesc;

    void Awake() override;
    void Open(int Coins, RewardDescType rewardType);
    void Close() { gameObject()->SetActive(false); }
    void WatchVideoClick();

    static void fields(bw::Fields<CoinsAddedPopUp>& f) {
        f("PopUp", &CoinsAddedPopUp::PopUp);
        f("CloseBtn", &CoinsAddedPopUp::CloseBtn);
        f("Desc", &CoinsAddedPopUp::Desc);
        f("RewardDesc", &CoinsAddedPopUp::RewardDesc);
    }
    static void methods(bw::Methods<CoinsAddedPopUp>& m) {
        m("Close", &CoinsAddedPopUp::Close);
        m("WatchVideoClick", &CoinsAddedPopUp::WatchVideoClick);
    }
    // Drops the shared reference, after which AddCoins skips the popup until another one wakes.
    static void resetStatics() { instance = nullptr; }
};
