// Small scene objects of the offer pages: RewardCar hides itself when closed; AdForLevel is visible only
// in the level it names; FullScreenController leaves full-screen mode for a second on the first launch
// and then switches it on for good; VAdsIndicator shows whether a rewarded video is ready.
#pragma once

#include "platform/engine/engine.h"

class RewardCar : public bw::Component {
public:
    void CloseNow() { gameObject()->SetActive(false); }
    static void methods(bw::Methods<RewardCar>& m) { m("CloseNow", &RewardCar::CloseNow); }
};

class AdForLevel : public bw::Component {
public:
    int LevelNumber = 0;
    void Awake() override;
    static void fields(bw::Fields<AdForLevel>& f) { f("LevelNumber", &AdForLevel::LevelNumber); }
};

class FullScreenController : public bw::Component {
public:
    void Awake() override;
    void ShowFullScreen();
    static void methods(bw::Methods<FullScreenController>& m) {
        m("ShowFullScreen", &FullScreenController::ShowFullScreen);
    }
};

class VAdsIndicator : public bw::Component {
public:
    bw::Ref<bw::SceneObject> ironSourceImage, UnityImage, loadingImg;
    void OnEnable() override;
    void OnDisable() override { CancelInvoke("testAdsAvailble"); }
    void testAdsAvailble();
    void ShowAnyVideo();
    static void fields(bw::Fields<VAdsIndicator>& f) {
        f("ironSourceImage", &VAdsIndicator::ironSourceImage);
        f("UnityImage", &VAdsIndicator::UnityImage);
        f("loadingImg", &VAdsIndicator::loadingImg);
    }
    static void methods(bw::Methods<VAdsIndicator>& m) {
        m("testAdsAvailble", &VAdsIndicator::testAdsAvailble);
        m("ShowAnyVideo", &VAdsIndicator::ShowAnyVideo);
    }
};
