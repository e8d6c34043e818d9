/*
 * Builds and steers tween sequences through a small handle: a weak link to the pool, an index and
 * a generation. Each method that changes or reads a sequence goes through withSlot, so on an
 * expired handle the setters do nothing and the queries give false or 0. Steps are put together
 * here and handed to the pool in call order; settings are written straight into the slot. The
 * chaining calls return the same handle, and copies of a handle reach the same slot.
 */
#include "platform/tween/detail/tween_pool.h"

namespace bw {

TweenSequence TweenSequence::create(Engine& e) { return TweenSystem::of(e).pool().createSequence(nullptr); }

TweenSequence TweenSequence::create(SceneObject* owner) {
    // A null or destroyed owner gives an empty handle, so a chain of calls on it has no effect.
    if (!owner || owner->destroyed()) return {};
    return TweenSystem::of(owner->engine()).pool().createSequence(owner);
}

namespace {
// Runs f on the sequence's slot when both the engine and the sequence are still there.
template <class F>
void withSlot(const std::weak_ptr<tween::detail::TweenPool*>& pool, uint32_t index, uint32_t generation,
              F f) {
    // The weak pointer tracks a shared cell holding the pool's address, not the pool itself, hence
    // the double dereference. The cell must be locked before the address in it is read.
    if (auto p = pool.lock())
        if (tween::detail::SeqSlot* q = (*p)->sequence(index, generation)) f(**p, *q);
}
}  // namespace

TweenSequence& TweenSequence::append(SceneObject* obj, TweenKind kind, const TweenArgs& args) {
    withSlot(pool_, index_, generation_, [&](tween::detail::TweenPool& p, tween::detail::SeqSlot& q) {
        tween::detail::SeqStep step;
        step.type = tween::detail::SeqStep::Type::Tween;
        step.kind = kind;
        step.object = obj;
        step.args = args;
        // The error does not end the call: the step still goes to appendStep.
        if (!obj) p.engine().log().error("TweenSequence: a step without an object is skipped");
        p.appendStep(q, std::move(step));
    });
    return *this;
}

TweenSequence& TweenSequence::appendInterval(float seconds) {
    withSlot(pool_, index_, generation_, [&](tween::detail::TweenPool& p, tween::detail::SeqSlot& q) {
        tween::detail::SeqStep step;
        step.type = tween::detail::SeqStep::Type::Interval;
        // Negative lengths become 0, and so does NaN, because NaN > 0 is false.
        step.seconds = seconds > 0 ? seconds : 0;
        p.appendStep(q, std::move(step));
    });
    return *this;
}

TweenSequence& TweenSequence::appendCallback(std::function<void()> fn) {
    withSlot(pool_, index_, generation_, [&](tween::detail::TweenPool& p, tween::detail::SeqSlot& q) {
        tween::detail::SeqStep step;
        step.type = tween::detail::SeqStep::Type::Call;
        // The move happens only when the slot is found; otherwise fn is simply destroyed when the
        // call returns.
        step.call.fn = std::move(fn);
        p.appendStep(q, std::move(step));
    });
    return *this;
}

TweenSequence& TweenSequence::appendCallback(SceneObject* target, std::string_view method,
                                             const MethodArg& arg) {
    withSlot(pool_, index_, generation_, [&](tween::detail::TweenPool& p, tween::detail::SeqSlot& q) {
        tween::detail::SeqStep step;
        step.type = tween::detail::SeqStep::Type::Call;
        step.call.method.assign(method);
        // Stored apart from the target, so that a step given an object differs from one given
        // none.
        step.call.hasTarget = target != nullptr;
        step.call.target = target;
        step.call.arg = arg;
        // With no target the method needs the sequence's bound object, so having neither is
        // reported now, while the name is at hand. The step is appended in either case.
        if (step.call.method.tooLong())
            p.engine().log().error("TweenSequence: a method name this long is not called");
        else if (!target && !q.bound)
            p.engine().log().error("TweenSequence: '" + std::string(method) +
                                   "' has no object to be called on");
        p.appendStep(q, std::move(step));
    });
    return *this;
}

TweenSequence& TweenSequence::setLoops(int count) {
    // A count of 0 is stored as 1; other counts, negative ones included, are stored as given.
    withSlot(pool_, index_, generation_,
             [&](tween::detail::TweenPool&, tween::detail::SeqSlot& q) { q.loops = count == 0 ? 1 : count; });
    return *this;
}

TweenSequence& TweenSequence::setAutoKill(bool on) {
    withSlot(pool_, index_, generation_,
             [&](tween::detail::TweenPool&, tween::detail::SeqSlot& q) { q.autoKill = on; });
    return *this;
}

TweenSequence& TweenSequence::setIgnoreTimeScale(bool on) {
    withSlot(pool_, index_, generation_,
             [&](tween::detail::TweenPool&, tween::detail::SeqSlot& q) { q.ignoreTimeScale = on; });
    return *this;
}

// Replaces the method set by an earlier call, but leaves complete.fn alone: the two onComplete
// overloads fill different members of the same slot.
TweenSequence& TweenSequence::onComplete(SceneObject* target, std::string_view method, const MethodArg& arg) {
    withSlot(pool_, index_, generation_, [&](tween::detail::TweenPool& p, tween::detail::SeqSlot& q) {
        q.complete.method.assign(method);
        q.complete.hasTarget = target != nullptr;
        q.complete.target = target;
        q.complete.arg = arg;
        // Cleared with each new method, so a flag raised for the previous one does not carry over.
        q.missingLogged = false;
        if (q.complete.method.tooLong())
            p.engine().log().error("TweenSequence: a method name this long is not called");
        else if (!target && !q.bound)
            p.engine().log().error("TweenSequence: '" + std::string(method) +
                                   "' has no object to be called on");
    });
    return *this;
}

TweenSequence& TweenSequence::onComplete(std::function<void()> fn) {
    withSlot(pool_, index_, generation_,
             [&](tween::detail::TweenPool&, tween::detail::SeqSlot& q) { q.complete.fn = std::move(fn); });
    return *this;
}

bool TweenSequence::isActive() const {
    bool yes = false;
    // The lambda runs only for a slot that is still there, so reaching it is the whole answer.
    withSlot(pool_, index_, generation_,
             [&](tween::detail::TweenPool&, tween::detail::SeqSlot&) { yes = true; });
    return yes;
}

bool TweenSequence::isPlaying() const {
    bool yes = false;
    withSlot(pool_, index_, generation_,
             [&](tween::detail::TweenPool&, tween::detail::SeqSlot& q) { yes = q.playing; });
    return yes;
}

size_t TweenSequence::stepCount() const {
    size_t n = 0;
    withSlot(pool_, index_, generation_,
             [&](tween::detail::TweenPool&, tween::detail::SeqSlot& q) { n = q.steps.size(); });
    return n;
}

void TweenSequence::kill() {
    withSlot(pool_, index_, generation_,
             [&](tween::detail::TweenPool& p, tween::detail::SeqSlot& q) { p.killSequence(q); });
}

}  // namespace bw
