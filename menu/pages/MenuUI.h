// The main menu page: its buttons pop in each time the page is shown, the cross-promotion video shows in
// its slot while the page is up, and the rating and sharing buttons open their pages.
#pragma once

#include <vector>

#include "menu/motion/UiMotionTracks.h"
#include "online/video/BWKVideoAdButton.h"
#include "platform/engine/engine.h"

class MenuUI : public bw::Component {
public:
    std::vector<bw::Ref<bw::SceneObject>> buttons;  // the main menu's buttons, popped in one after another
    bw::Ref<bw::SceneObject> Startbutton;           // the play button, popped in with them
    float StartAfter = 0;                           // s before the entry animation; also spreads the buttons
    bw::Ref<BWKVideoAdButton> forMenuPromoVideo;    // the cross-promotion video slot of the page

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The entry animation (a delayed call StartAfter s after the page becomes active).
    void TweenUI();
    void Show_Acheivement();
    void Show_LeaderBoard();
    void RateButtonClicked();
    void ShareButtonClicked();

    static void fields(bw::Fields<MenuUI>& f) {
        f("buttons", &MenuUI::buttons);
        f("Startbutton", &MenuUI::Startbutton);
        f("StartAfter", &MenuUI::StartAfter);
        f("forMenuPromoVideo", &MenuUI::forMenuPromoVideo);
    }
    static void methods(bw::Methods<MenuUI>& m) {
        m("TweenUI", &MenuUI::TweenUI);
        m("Show_Acheivement", &MenuUI::Show_Acheivement);
        m("Show_LeaderBoard", &MenuUI::Show_LeaderBoard);
        m("RateButtonClicked", &MenuUI::RateButtonClicked);
        m("ShareButtonClicked", &MenuUI::ShareButtonClicked);
    }

private:
    void popIn(bw::SceneObject* element, float delay);
    UiMotionTracks entry_;
};
