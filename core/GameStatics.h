// The game's own statics (registrations such as M_GameManager::max and the shared slots that
// survive scene changes) are reset between tests through one call.
#pragma once

namespace bw {
class ComponentRegistry;
}

void resetGameStatics();
void registerCoreTypes(bw::ComponentRegistry& registry);
