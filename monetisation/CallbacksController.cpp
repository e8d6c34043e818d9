#include "CallbacksController.h"

// The default video reward (coins, resume or double coins by the orchestrator's configuration) comes
// with the ad work; until then a result that no requester waits for pays nothing.
void CallbacksController::VideoRewardCallback(bool isRewarded) { (void)isRewarded; }
