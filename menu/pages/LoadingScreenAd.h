// The loading picture shown over an ad's start. Both operations do nothing while no such component
// exists (nothing in the game calls them).
#pragma once

#include "platform/engine/engine.h"
#include "platform/ui/ui.h"

class LoadingScreenAd : public bw::Component {
public:
    static inline bw::Ref<LoadingScreenAd> mee;  // the one created last

    bw::Ref<bw::Image> loadingImag;    // the loading picture
    bw::Ref<bw::SceneObject> VideoAd;  // the video slot beside it (scene data only)

    void Awake() override { mee = this; }

    static void showLoading();
    static void HideLoading();

    static void fields(bw::Fields<LoadingScreenAd>& f) {
        f("loadingImag", &LoadingScreenAd::loadingImag);
        f("VideoAd", &LoadingScreenAd::VideoAd);
    }
    static void resetStatics() { mee = nullptr; }

private:
    static void show(bool on);
};
