// The revive offer page, opened by water, the damage limit or the last 3 s of the clock: revive after
// one rewarded video, skip the level after several, buy all buses or all levels, or decline.
#pragma once

#include "online/video/BWKVideoAdButton.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui.h"

class PreLevelFail : public bw::Component {
public:
    static inline bool lastTimeIsAllCars = true;  // flips at each opening; all-buses offer when true
    static inline int requiredVideosToLC = 5;     // videos needed to skip the level (remote config)

    bw::Ref<bw::Image> img;                      // countdown ring; fill 0 at each opening
    bool isFillCompleted = false;                // closed through a revive or a decline
    bw::Ref<BWKVideoAdButton> BwkVforPrelevelF;  // promotion tile of the page
    int currentVideoCount = 0;                   // videos still needed in this opening
    bw::Ref<bw::Text> videoCounter;              // shows currentVideoCount
    bw::Ref<bw::Text> watchVideoMessage;         // the skip offer's message
    bw::Ref<bw::SceneObject> WatchVideoToLC;     // the skip-the-level offer
    bw::Ref<bw::SceneObject> UnLAllLevels;       // the all-levels purchase offer
    bw::Ref<bw::SceneObject> UnLAllcars;         // the all-buses purchase offer
    float ringSeconds = 6.0f;                    // s of real time for the countdown ring to fill

    void OnEnable() override;
    // Fills the countdown ring while the page is open; a full ring ends the offer as declined, unless
    // the player has asked for a video meanwhile (the ring then stops where it is).
    void Update() override;
    void OnDisable() override;

    void saveButton();
    void NothanksButton();
    void delayFailPage();
    void watch5VideosButtonClick();
    void UnlockAllCars_BtnClick();
    void UnlockAllLevels_BtnClick();
    void keepChecking();

    static void fields(bw::Fields<PreLevelFail>& f);
    static void methods(bw::Methods<PreLevelFail>& m);
    static void resetStatics() {
        lastTimeIsAllCars = true;
        requiredVideosToLC = 5;
    }

private:
    bool openedOnce_ = false;
    bool videoAsked_ = false;  // a video was asked for since the page opened: the ring waits
};
