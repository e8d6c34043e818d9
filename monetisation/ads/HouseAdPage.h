// The full-screen page of the house-ad network: above everything while an ad runs, it promotes one of
// the game's buses or levels with a countdown, and its close button ends the ad (a rewarded video
// closed early is skipped). Its creative is one of the promotion videos of the link records (the
// creative's number picks one of those read); the still art shows until the video's first picture,
// and instead of a video that fails or when no record has one.
#pragma once

#include "platform/engine/engine.h"
#include "platform/ui/ui.h"
#include "platform/video/video.h"

class HouseAdPage : public bw::Component {
public:
    bw::Ref<bw::SceneObject> Page, CloseBtn;
    bw::Ref<bw::Text> Title, Body, Countdown, Kind;
    bw::Ref<bw::Image> Art, Progress;
    bw::Ref<bw::RawImage> Video;      // the promotion video, over the art once its first picture shows
    bw::Ref<bw::VideoPlayer> Player;  // plays it (this object's when unset)

    void Awake() override;
    void Update() override;
    void CloseClick();
    void OnDestroy() override;
    // The promotion video for a creative: one of the link records' videos, "" when none was read.
    static std::string videoFor(int creative);

    static void methods(bw::Methods<HouseAdPage>& m) { m("CloseClick", &HouseAdPage::CloseClick); }

private:
    void build();
    void showCreative(int creative);
    void startVideo(int creative);
    void stopVideo();
    void showArt(bool artOnly);
    int listeners_[2] = {0, 0};
    int shownCreative_ = -1;
    int shownSeconds_ = -1;
    bool shownClosable_ = false;
};
