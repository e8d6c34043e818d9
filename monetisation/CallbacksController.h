// Delivers rewards. This first form receives the rewarded-video results that no requester waits for.
#pragma once

#include "platform/engine/engine.h"

class CallbacksController : public bw::Component {
public:
    static inline bw::Ref<CallbacksController> instance;  // set when created

    void Awake() override { instance = this; }

    // The default video reward; nothing when not rewarded.
    void VideoRewardCallback(bool isRewarded);

    static void methods(bw::Methods<CallbacksController>& m) {
        m("VideoRewardCallback", &CallbacksController::VideoRewardCallback);
    }

    static void resetStatics() { instance = nullptr; }
};
