// Registers the component classes of the score page and the notification settings, and resets their statics.
#include "core/GameStatics.h"
#include "online/scores/NotificationController.h"
#include "online/scores/PlayerScores.h"
#include "platform/engine/engine.h"

void registerScoreTypes(bw::ComponentRegistry& registry) {
    registry.add<PlayerScores>();
    registry.add<NotificationController>();
}

void resetScoreStatics() {
    PlayerScores::resetStatics();
    NotificationController::resetStatics();
}
