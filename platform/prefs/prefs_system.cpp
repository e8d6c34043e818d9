#include "prefs.h"

namespace bw {

PrefsSystem::PrefsSystem(std::unique_ptr<Prefs> prefs) : prefs_(std::move(prefs)) {}

PrefsSystem::~PrefsSystem() {
    if (prefs_) prefs_->Save();
}

PrefsSystem& PrefsSystem::install(Engine& engine, const std::string& dir) {
    return *engine.addSystem(std::make_unique<PrefsSystem>(Prefs::open(dir, engine.log())));
}

void PrefsSystem::endOfFrame(Engine&) {
    if (prefs_->dirty()) prefs_->Save();
}

}  // namespace bw
