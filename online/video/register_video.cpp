// Registers the component classes of the cross-promotion tiles, and resets their statics.
#include "core/GameStatics.h"
#include "online/video/BWKVideoAdButton.h"
#include "online/video/BWKVideoExtra.h"
#include "online/video/BWK_VideoAd_bs.h"
#include "platform/engine/engine.h"

void registerVideoTileTypes(bw::ComponentRegistry& registry) {
    registry.add<BWK_VideoAd_bs>();
    registry.add<BWKVideoAdButton>();
    registry.add<BWKVideoExtra>();
}

void resetVideoTileStatics() {
    BWK_VideoAd_bs::resetStatics();
    BWKVideoAdButton::resetStatics();
    BWKVideoExtra::resetStatics();
}
