// Delivers rewards: coins with a toast and the coins-added popup, the default reward of a video that
// no requester waits for, and the entitlement of a purchase.
#pragma once

#include <string>

#include "monetisation/ads/AdManager.h"
#include "platform/engine/engine.h"

class CallbacksController : public bw::Component {
public:
    static inline bw::Ref<CallbacksController> instance;  // set when created

    void Awake() override { instance = this; }

    // The default video reward (by the orchestrator's VideoRewardType); nothing when not rewarded.
    void VideoRewardCallback(bool isRewarded);
    // Toast, coins, and the coins-added popup unless the reward is the welcome gift or one more video.
    void AddCoins(int coins, RewardDescType rewardDescType, RewardType rewardType);
    // What a purchased or restored product unlocks.
    void InAppCallBacks(const std::string& productID);

    static void methods(bw::Methods<CallbacksController>& m) {
        m("VideoRewardCallback", &CallbacksController::VideoRewardCallback);
    }

    static void resetStatics() { instance = nullptr; }
};
