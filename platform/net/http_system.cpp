/*
 * Finds the engine's HTTP system, or adds one that writes to the engine's log.
 */
#include "net.h"

namespace bw {

HttpSystem& HttpSystem::install(Engine& engine) {
    if (auto* s = engine.system<HttpSystem>()) return *s;
    return *engine.addSystem(std::make_unique<HttpSystem>(engine.log()));
}

HttpSystem& HttpSystem::of(Engine& engine) { return install(engine); }

}  // namespace bw
