// An in-game toast label: shows a message for 4 s of frame time. (The game's own toasts go through
// AdManager::ShowToast; nothing calls this one.)
#pragma once

#include <string>

#include "platform/engine/engine.h"
#include "platform/ui/ui.h"

class Toast : public bw::Component {
public:
    static constexpr float kShownFor = 4.0f;  // s a message stays

    bw::Ref<bw::Text> toastTxt;  // the label among its children
    float count = 0;             // s left on screen

    // Finds the label and hides the toast.
    void Awake() override;
    void Update() override;
    void showToastNow(const std::string& msg);

    static void fields(bw::Fields<Toast>& f) {
        f("toastTxt", &Toast::toastTxt);
        f("count", &Toast::count);
    }
    static void methods(bw::Methods<Toast>& m) { m("showToastNow", &Toast::showToastNow); }
};
