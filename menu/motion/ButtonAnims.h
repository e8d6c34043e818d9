// Plays the entries and exits of every MoveUIBase element of a page together, optionally with a black
// backdrop image switched on for the entry and off for the exit; the page hides itself 1 s after the
// exit began.
#pragma once

#include <vector>

#include "menu/motion/MoveUIBase.h"
#include "platform/engine/engine.h"

class ButtonAnims : public bw::Component {
public:
    static constexpr float kForwardAfter = 0.2f;  // s from CallAllAnims to the entries
    static constexpr float kHideAfter = 1.0f;     // s from ReverseAll to hiding the page

    std::vector<bw::Ref<MoveUIBase>> _buttons;  // the page's elements, found when the component starts
    bool mb_IsOnStart = false;                  // play the entries when the component starts
    bool blackScreen = false;                   // switch _blackTexture's image with the animation
    bw::Ref<bw::SceneObject> _blackTexture;     // the black backdrop

    void Start() override;

    // Shows the page and plays the entries 0.2 s later.
    void CallAllAnims();
    void ForwardAll();
    void ReverseAll();
    // Hides the page.
    void DisableIt();

    static void fields(bw::Fields<ButtonAnims>& f) {
        f("_buttons", &ButtonAnims::_buttons);
        f("mb_IsOnStart", &ButtonAnims::mb_IsOnStart);
        f("blackScreen", &ButtonAnims::blackScreen);
        f("_blackTexture", &ButtonAnims::_blackTexture);
    }
    static void methods(bw::Methods<ButtonAnims>& m) {
        m("CallAllAnims", &ButtonAnims::CallAllAnims);
        m("ForwardAll", &ButtonAnims::ForwardAll);
        m("ReverseAll", &ButtonAnims::ReverseAll);
        m("DisableIt", &ButtonAnims::DisableIt);
    }

private:
    void showBlack(bool on);
    std::vector<MoveUIBase*> found_;  // scratch for the search when the component starts
};
