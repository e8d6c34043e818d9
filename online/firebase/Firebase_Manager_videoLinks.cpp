// Firebase_Manager_bs's part in the cross-promotion video: reading the link records at launch.
#include "core/level/EngineSlot.h"
#include "online/video/BWK_VideoAd_bs.h"
#include "online/firebase/Firebase_Manager_bs.h"
#include "platform/services/services.h"

// Needs an engine, its services system and a configured database address before it hands over to
// BWK_VideoAd_bs. A missing engine ends it silently; missing services or an empty address leave a
// trace line.
void Firebase_Manager_bs::getYoutubeLinksFromRest() {
    bw::Engine* engine = EngineSlot::current;
    if (!engine) return;
    auto* services = engine->system<bw::ServicesSystem>();
    if (!services || services->config().database.url.empty()) {
        EngineSlot::trace("no online database: the promotion records are not read");
        return;
    }
    BWK_VideoAd_bs::readLinkRecords(*engine, services->config().database.url);
}
