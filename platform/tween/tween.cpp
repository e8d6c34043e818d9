/*
 * Forwards the public tween calls and handles to the engine's tween pool. Starting goes through
 * TweenSystem::of, which adds the system if there is none. Stopping and counting look only for an
 * existing pool, so without one they do nothing or report 0.
 */
#include "platform/tween/detail/tween_pool.h"

namespace bw {

namespace {
tween::detail::TweenPool* existingPool(Engine& e) {
    TweenSystem* s = e.system<TweenSystem>();
    return s ? &s->pool() : nullptr;
}
}  // namespace

bool Tween::isActive() const {
    // The lock fails once the pool is gone, and also for a default handle, so both read as
    // inactive.
    auto p = pool_.lock();
    return p && (*p)->isActive(index_, generation_);
}

void Tween::stop() {
    if (auto p = pool_.lock()) (*p)->stop(index_, generation_);
}

Tween Tween::start(SceneObject* obj, TweenKind kind, const TweenArgs& args) {
    if (!obj || obj->destroyed()) return {};
    return TweenSystem::of(obj->engine()).pool().start(obj, kind, args);
}

Tween Tween::value(Engine& e, const TweenArgs& a) { return TweenSystem::of(e).pool().startUnbound(a); }

void Tween::stop(SceneObject* obj, bool includeChildren) {
    if (!obj) return;
    if (auto* p = existingPool(obj->engine())) p->stopObject(obj, includeChildren);
}

void Tween::stopByName(SceneObject* obj, std::string_view name) {
    if (!obj) return;
    if (auto* p = existingPool(obj->engine())) p->stopByName(obj, name);
}

void Tween::stopByName(Engine& e, std::string_view name) {
    // A null object here means no single object is singled out; count(Engine&) does the same.
    if (auto* p = existingPool(e)) p->stopByName(nullptr, name);
}

bool Tween::isTweening(const SceneObject* obj) { return count(obj) > 0; }

int Tween::count(const SceneObject* obj) {
    if (!obj) return 0;
    auto* p = existingPool(obj->engine());
    return p ? p->count(obj) : 0;
}

int Tween::count(Engine& e) {
    auto* p = existingPool(e);
    return p ? p->count(nullptr) : 0;
}

}  // namespace bw
