/*
 * Keeps the tween pool as an engine system and updates it from tweens(). of() installs the system
 * with default capacities when there is none, so an install() with chosen capacities must come
 * before the first of(), which TweenSequence::create also calls.
 */
#include "platform/tween/detail/tween_pool.h"

namespace bw {

TweenSystem::TweenSystem(Engine& engine, size_t tweenCapacity, size_t sequenceCapacity)
    : pool_(std::make_unique<tween::detail::TweenPool>(engine, tweenCapacity, sequenceCapacity)) {}

TweenSystem::~TweenSystem() = default;

TweenSystem& TweenSystem::of(Engine& engine) {
    if (TweenSystem* s = engine.system<TweenSystem>()) return *s;
    return install(engine, kDefaultTweens, kDefaultSequences);
}

TweenSystem& TweenSystem::install(Engine& engine, size_t tweenCapacity, size_t sequenceCapacity) {
    // A second install changes nothing: the capacities passed to it are dropped with a warning.
    if (TweenSystem* s = engine.system<TweenSystem>()) {
        engine.log().warning("TweenSystem: already installed; keeping the pools it has");
        return *s;
    }
    return *engine.addSystem(std::make_unique<TweenSystem>(engine, tweenCapacity, sequenceCapacity));
}

void TweenSystem::tweens(Engine&) { pool_->update(); }

size_t TweenSystem::activeTweens() const { return pool_->activeTweens(); }
size_t TweenSystem::activeSequences() const { return pool_->activeSequences(); }
size_t TweenSystem::tweenCapacity() const { return pool_->capacity(); }

}  // namespace bw
