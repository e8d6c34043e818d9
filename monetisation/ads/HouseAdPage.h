// The full-screen page of the house-ad network: above everything while an ad runs, it promotes one of
// the game's buses or levels with a countdown, and its close button ends the ad (a rewarded video
// closed early is skipped).
#pragma once

#include "platform/engine/engine.h"
#include "platform/ui/ui.h"

class HouseAdPage : public bw::Component {
public:
    bw::Ref<bw::SceneObject> Page, CloseBtn;
    bw::Ref<bw::Text> Title, Body, Countdown, Kind;
    bw::Ref<bw::Image> Art, Progress;

    void Awake() override;
    void Update() override;
    void CloseClick();

    static void methods(bw::Methods<HouseAdPage>& m) { m("CloseClick", &HouseAdPage::CloseClick); }

private:
    void build();
    void showCreative(int creative);
    int shownCreative_ = -1;
    int shownSeconds_ = -1;
    bool shownClosable_ = false;
};
