// The sharing marker in a level: a sign whose main texture scrolls diagonally while a camera sees it.
// Its buttons: ClickedShare only logs; ClickedWatchVideo switches the boost button on for 45 s
// (no video is played) and counts a watched boost video for analytics.
#pragma once

#include "platform/engine/engine.h"
#include "platform/render/render.h"

class Target_Point_ForShare : public bw::Component {
public:
    float scrollSpeed = 0.6f;  // texture repeats per second of game time

    void Start() override;
    void Update() override;

    // Whether the main camera saw the sign this frame.
    bool isSeen() const { return seen_; }
    void ClickedShare();
    void ClickedWatchVideo();
    void DisableBoost();

    static void fields(bw::Fields<Target_Point_ForShare>& f) {
        f("scrollSpeed", &Target_Point_ForShare::scrollSpeed);
    }
    static void methods(bw::Methods<Target_Point_ForShare>& m) {
        m("ClickedShare", &Target_Point_ForShare::ClickedShare);
        m("ClickedWatchVideo", &Target_Point_ForShare::ClickedWatchVideo);
        m("DisableBoost", &Target_Point_ForShare::DisableBoost);
    }

private:
    void boostImage(bool on);
    bw::Ref<bw::Renderer> renderer_;  // of its own scene object
    bool seen_ = false;
};
