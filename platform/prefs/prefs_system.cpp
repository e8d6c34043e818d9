#include "prefs.h"

namespace bw {

PrefsSystem::PrefsSystem(std::unique_ptr<Prefs> prefs) : prefs_(std::move(prefs)) {}

PrefsSystem::~PrefsSystem() {
    if (prefs_) prefs_->Save();
}

PrefsSystem& PrefsSystem::install(Engine& engine, const std::string& dir) {
    return *engine.addSystem(std::make_unique<PrefsSystem>(Prefs::open(dir, engine.log())));
}

void PrefsSystem::endOfFrame(Engine& engine) {
    if (!prefs_->dirty()) return;
    // While commits fail, try again only now and then: each try may wait out another program's lock
    // (the busy timeout), which every frame would turn into a crawl. The changes wait in memory.
    const uint64_t frame = engine.time().frameCount;
    if (frame < retryFrame_) return;
    retryFrame_ = prefs_->Save() ? 0 : frame + kRetryFrames;
}

bool PrefsSystem::committed(Engine& engine) {
    auto* system = engine.system<PrefsSystem>();
    return !system || !system->prefs().dirty();
}

}  // namespace bw
