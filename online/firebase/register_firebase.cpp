// Registers the component classes of the online-services manager and its second client, and resets their
// statics.
#include "core/GameStatics.h"
#include "online/firebase/Firebase_Manager_bs.h"
#include "platform/engine/engine.h"

void registerFirebaseTypes(bw::ComponentRegistry& registry) {
    registry.add<Firebase_Manager_bs>();
    registry.add<BWK_2020_FirebaseManager>();
}

void resetFirebaseStatics() { Firebase_Manager_bs::resetStatics(); }
