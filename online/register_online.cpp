// Registers the component classes of analytics, remote configuration and the cross-promotion tile, the score
// page and the notification settings, and resets their statics.
#include "core/GameStatics.h"
#include "online/video/BWKVideoAdButton.h"
#include "online/video/BWKVideoExtra.h"
#include "online/video/BWK_VideoAd_bs.h"
#include "online/firebase/Firebase_Manager_bs.h"
#include "online/scores/NotificationController.h"
#include "online/scores/PlayerScores.h"
#include "platform/engine/engine.h"

void registerOnlineTypes(bw::ComponentRegistry& registry) {
    registry.add<Firebase_Manager_bs>();
    registry.add<BWK_2020_FirebaseManager>();
    registry.add<BWK_VideoAd_bs>();
    registry.add<BWKVideoAdButton>();
    registry.add<BWKVideoExtra>();
    registry.add<PlayerScores>();
    registry.add<NotificationController>();
}

void resetOnlineStatics() {
    Firebase_Manager_bs::resetStatics();
    BWK_VideoAd_bs::resetStatics();
    BWKVideoAdButton::resetStatics();
    BWKVideoExtra::resetStatics();
    PlayerScores::resetStatics();
    NotificationController::resetStatics();
}
