/*
 * Runs tweens from a pool of slots that are reused under a generation number, which tells an old
 * handle from the slot's present tween. Starting a tween fills a free slot and lists it as active;
 * the frame step then takes it through its delay, its plays and its calls. Stopping only marks a
 * slot as ended, and the slot goes back to the free list when the lists are compacted at the start
 * or end of a frame step. Callbacks can therefore start and stop tweens while the lists are being
 * walked.
 */
#include "platform/tween/detail/tween_pool.h"

#include <algorithm>
#include <string>

namespace bw::tween::detail {

namespace {
// Ten steps of 0.1 can add up to slightly under 1.0; without the slack such a play would need one
// more frame.
constexpr double kTimeEps = 1e-6;  // s: sums of float frame deltas get this slack

bool isFromKind(TweenKind k) {
    return k == TweenKind::moveFrom || k == TweenKind::scaleFrom || k == TweenKind::rotateFrom;
}

// Looks at the parents only, so an object is not its own descendant.
bool isDescendant(const SceneObject* o, const SceneObject* ancestor) {
    for (const Transform* t = o->transform().parent(); t; t = t->parent())
        if (&t->gameObject() == ancestor) return true;
    return false;
}
}  // namespace

TweenPool::TweenPool(Engine& engine, size_t tweens, size_t sequences)
    : engine_(engine), token_(std::make_shared<TweenPool*>(this)) {
    tweens = std::max<size_t>(tweens, 1);
    sequences = std::max<size_t>(sequences, 1);
    slots_.resize(tweens);
    free_.reserve(tweens);
    active_.reserve(tweens);
    // Filled from the highest index down, because slots are taken from the back: index 0 goes out
    // first.
    for (size_t i = tweens; i-- > 0;) free_.push_back(static_cast<uint32_t>(i));
    seqs_.resize(sequences);
    seqFree_.reserve(sequences);
    seqActive_.reserve(sequences);
    for (size_t i = sequences; i-- > 0;) {
        // Room for eight steps up front, so short sequences need no allocation while the game
        // runs.
        seqs_[i].steps.reserve(8);
        seqFree_.push_back(static_cast<uint32_t>(i));
    }
}

TweenPool::~TweenPool() = default;

// --- Slots -------------------------------------------------------------------------------------

uint32_t TweenPool::acquire() {
    if (!free_.empty()) {
        uint32_t i = free_.back();
        free_.pop_back();
        return i;
    }
    // Growing works but allocates, so it is reported, and only the first time.
    if (!grewTweens_) {
        grewTweens_ = true;
        engine_.log().warning("Tweens: more than " + std::to_string(slots_.size()) +
                              " tweens at once; the pool grows (reserve more with TweenSystem::install)");
    }
    slots_.emplace_back();
    free_.reserve(slots_.size());
    active_.reserve(slots_.size());
    return static_cast<uint32_t>(slots_.size() - 1);
}

uint32_t TweenPool::createSlot(SceneObject* obj, bool bound, TweenKind kind, const TweenArgs& args,
                               bool inSeq) {
    uint32_t i = acquire();
    slots_[i].args = args;
    prepare(i, obj, bound, kind, inSeq);
    return i;
}

uint32_t TweenPool::createSlot(SceneObject* obj, bool bound, TweenKind kind, TweenArgs&& args, bool inSeq) {
    uint32_t i = acquire();
    slots_[i].args = std::move(args);
    prepare(i, obj, bound, kind, inSeq);
    return i;
}

void TweenPool::prepare(uint32_t index, SceneObject* obj, bool bound, TweenKind kind, bool inSequence) {
    TweenSlot& s = slots_[index];
    // Starts in Delay even when the delay is 0, so that advance has one place where a tween
    // begins.
    s.state = SlotState::Delay;
    s.kind = kind;
    s.bound = bound;
    s.object = obj;
    s.begun = false;
    s.reverse = false;
    s.inSequence = inSequence;
    std::fill(std::begin(s.missingLogged), std::end(s.missingLogged), false);
    s.createdFrame = engine_.time().frameCount;
    s.delayLeft = std::max(0.0f, s.args.delay_);
    s.elapsed = 0;
    s.carry = 0;
    s.duration = 0;
    s.playsDone = 0;
    s.axes = s.args.axes_;
    s.start = s.end = s.amount = s.applied = Vec3{};

    // Mistakes in the settings are logged here, once at the start, and do not keep the tween from
    // running.
    const TweenCall* calls[] = {&s.args.start_, &s.args.update_, &s.args.complete_, &s.args.loopCall_};
    for (const TweenCall* c : calls) {
        if (c->method.tooLong())
            engine_.log().error("Tween: a method name longer than " + std::to_string(TweenName::kCapacity) +
                                " characters is not called");
        else if (!bound && !c->method.empty() && !c->hasTarget)
            engine_.log().error("Tween: '" + std::string(c->method.view()) +
                                "' has no object to be called on (give a target)");
    }
    if (s.args.name_.tooLong())
        engine_.log().error("Tween: a tween name longer than " + std::to_string(TweenName::kCapacity) +
                            " characters is dropped");
    // A "from" tween moves its object at once, before any delay, so the object is not seen at its
    // target first. This needs the zeroing of s.end above to be done already.
    if (bound && isFromKind(kind)) applyFrom(s);
    active_.push_back(index);
}

Tween TweenPool::handle(uint32_t index) {
    Tween t;
    t.pool_ = token_;
    t.index_ = index;
    t.generation_ = slots_[index].generation;
    return t;
}

void TweenPool::release(uint32_t index) {
    TweenSlot& s = slots_[index];
    s.state = SlotState::Free;
    // Old handles stop matching from here on. After the counter wraps, 0 is skipped, so no slot
    // carries generation 0.
    if (++s.generation == 0) s.generation = 1;
    s.object.reset();
    s.args = TweenArgs{};  // lets go of callbacks and references
    free_.push_back(index);
}

// Removes finished entries in place and keeps the order of the rest: with 7 ended, {4, 7, 2}
// becomes {4, 2} and slot 7 is free again. Must not run while a list is being walked or a slot's
// callback is running, since release clears the callbacks.
void TweenPool::compact() {
    size_t w = 0;
    for (size_t r = 0; r < active_.size(); ++r) {
        uint32_t i = active_[r];
        if (slots_[i].state == SlotState::Ended)
            release(i);
        else
            active_[w++] = i;
    }
    active_.resize(w);
    w = 0;
    for (size_t r = 0; r < seqActive_.size(); ++r) {
        uint32_t i = seqActive_[r];
        if (seqs_[i].killed)
            releaseSequence(i);
        else
            seqActive_[w++] = i;
    }
    seqActive_.resize(w);
}

// --- Starting and stopping ---------------------------------------------------------------------

Tween TweenPool::start(SceneObject* obj, TweenKind kind, const TweenArgs& args) {
    // A null or destroyed object gives an empty handle, and no slot is used.
    if (!obj || obj->destroyed()) return {};
    return handle(createSlot(obj, true, kind, args, false));
}

Tween TweenPool::startUnbound(const TweenArgs& args) {
    return handle(createSlot(nullptr, false, TweenKind::value, args, false));
}

bool TweenPool::isActive(uint32_t index, uint32_t generation) const {
    // The index is checked first; the generation then rejects a handle whose slot has since been
    // given to another tween.
    return index < slots_.size() && alive(slots_[index], generation);
}

void TweenPool::stop(uint32_t index, uint32_t generation) {
    if (isActive(index, generation)) end(slots_[index]);
}

void TweenPool::stopObject(const SceneObject* obj, bool includeChildren) {
    if (!obj) return;
    // Ending changes the state and not active_, so the loop stays valid. No completion call is
    // made for a stopped tween.
    for (uint32_t i : active_) {
        TweenSlot& s = slots_[i];
        if (!alive(s, s.generation) || !s.bound) continue;
        const SceneObject* o = s.object.get();
        if (o && (o == obj || (includeChildren && isDescendant(o, obj)))) end(s);
    }
}

void TweenPool::stopByName(const SceneObject* obj, std::string_view name) {
    for (uint32_t i : active_) {
        TweenSlot& s = slots_[i];
        // Unnamed tweens are passed over, so an empty name stops nothing.
        if (!alive(s, s.generation) || s.args.name_.empty() || !(s.args.name_ == name)) continue;
        if (!obj || (s.bound && s.object.get() == obj)) end(s);
    }
}

int TweenPool::count(const SceneObject* obj) const {
    int n = 0;
    for (uint32_t i : active_) {
        const TweenSlot& s = slots_[i];
        if (!alive(s, s.generation)) continue;
        if (!obj || (s.bound && s.object.get() == obj)) ++n;
    }
    return n;
}

size_t TweenPool::activeTweens() const { return static_cast<size_t>(count(nullptr)); }

// --- The frame ---------------------------------------------------------------------------------

void TweenPool::update() {
    compact();
    const Time& time = engine_.time();
    uint64_t frame = time.frameCount;
    double gameDt = time.deltaTime;
    double realDt = time.unscaledDeltaTime;
    // Walk by index up to today's size: tweens started by calls below wait for the next frame.
    size_t n = active_.size();
    for (size_t k = 0; k < n; ++k) {
        uint32_t i = active_[k];
        TweenSlot& s = slots_[i];
        // A sequence's own steps are advanced by the sequence. A tween made earlier in this frame
        // waits too, as the frame's delta covers time before it existed.
        if (s.inSequence || s.createdFrame == frame || !alive(s, s.generation)) continue;
        // Time left after the end is dropped for a free tween; the caller of advance gets it so
        // that it can be spent elsewhere.
        double rest = 0;
        advance(i, s.args.ignoreTimeScale_ ? realDt : gameDt, rest);
    }
    size_t m = seqActive_.size();
    for (size_t k = 0; k < m; ++k) advanceSequence(seqActive_[k], gameDt, realDt, frame);
    compact();
}

bool TweenPool::advance(uint32_t index, double dt, double& rest) {
    TweenSlot& s = slots_[index];
    // Remembered so that the checks after each outside call can tell whether this is still the
    // same live tween.
    const uint32_t gen = s.generation;
    rest = 0;
    if (!alive(s, gen)) return true;
    if (s.bound) {
        SceneObject* o = s.object.get();
        if (!o) {  // destroyed: end without a word
            end(s);
            return true;
        }
        // The frame's time is not saved up, so the tween goes on from where it stopped once the
        // object is active again.
        if (!o->activeInHierarchy()) return false;  // paused while inactive
    }
    double t = dt + s.carry;
    if (t <= 0) return false;  // frozen (time scale 0): nothing moves, nothing is called
    s.carry = 0;
    if (s.state == SlotState::Delay) {
        if (t + kTimeEps < s.delayLeft) {
            s.delayLeft -= t;
            return false;
        }
        // What the delay did not use goes into the play: with 0.5 s left and a step of 0.7 s, the
        // play starts 0.2 s in.
        t = std::max(0.0, t - s.delayLeft);
        s.delayLeft = 0;
        s.state = SlotState::Playing;
        // True for the first play only. Later loops come through Delay as well, but keep their
        // targets and make no second start call.
        if (!s.begun) {
            if (!begin(index)) return true;
            if (!fire(s, CallKind::Start)) return true;
        }
    }

    s.elapsed += t;
    // With a duration of 1 s, 0.95 s elapsed and a step of 0.1 s, elapsed is set to 1 and t keeps
    // the spare 0.05 s. A duration of 0 ends on the first step.
    bool playEnds = s.elapsed + kTimeEps >= s.duration;
    if (playEnds) {
        t = std::max(0.0, s.elapsed - s.duration);
        s.elapsed = s.duration;
    }
    float reported = apply(s, progressOf(s));
    if (!alive(s, gen)) return true;
    fireUpdate(s, reported);
    if (!alive(s, gen)) return true;
    if (!playEnds) return false;

    ++s.playsDone;
    int total = s.args.loopType_ == LoopType::none ? 1 : s.args.loops_;
    // A negative count never ends, and 0 counts as one play. With 3 loops the loop call comes
    // twice and the completion call once.
    if (total >= 0 && s.playsDone >= std::max(total, 1)) {
        end(s);  // ended before its completion call, so the call sees it finished
        fire(s, CallKind::Complete);
        rest = t;
        return true;
    }
    if (!fire(s, CallKind::Loop)) return true;
    s.elapsed = 0;
    // Each direction counts as a play of its own, so two loops go there and back once.
    if (s.args.loopType_ == LoopType::pingPong) {
        s.reverse = !s.reverse;
    } else {
        apply(s, 0.0f);  // back to the start for the next play
        if (!alive(s, gen)) return true;
    }
    s.delayLeft = s.args.delayEachLoop_ ? std::max(0.0f, s.args.delay_) : 0.0f;
    // The next play begins in a later call, with t carried over, so one call finishes at most one
    // play.
    s.state = SlotState::Delay;
    s.carry = t;
    return false;
}

float TweenPool::progressOf(const TweenSlot& s) const {
    // No length means finished, which also avoids dividing by zero; played backwards, that is
    // progress 0.
    double raw = s.duration > 0 ? std::clamp(s.elapsed / s.duration, 0.0, 1.0) : 1.0;
    return static_cast<float>(s.reverse ? 1.0 - raw : raw);
}

// --- Calls -------------------------------------------------------------------------------------

bool TweenPool::fire(TweenSlot& s, CallKind which) {
    const uint32_t gen = s.generation;
    TweenCall* c = nullptr;
    switch (which) {
        case CallKind::Start:
            c = &s.args.start_;
            break;
        case CallKind::Update:
            c = &s.args.update_;
            break;
        case CallKind::Complete:
            c = &s.args.complete_;
            break;
        case CallKind::Loop:
            c = &s.args.loopCall_;
            break;
    }
    if (!c->method.empty()) callByName(*c, s.object, c->arg, s.missingLogged[static_cast<int>(which)]);
    // The call by name may have stopped the tween, and then the C++ callback is skipped.
    // Completion is the exception, since the tween has ended by then.
    if (c->fn && s.generation == gen && (which == CallKind::Complete || alive(s, gen))) c->fn();
    return alive(s, gen);
}

void TweenPool::fireUpdate(TweenSlot& s, float value) {
    const uint32_t gen = s.generation;
    TweenCall& c = s.args.update_;
    if (!c.method.empty()) {
        bool& logged = s.missingLogged[static_cast<int>(CallKind::Update)];
        // A value tween passes its current value to the named method; other kinds pass the
        // argument they were given. The C++ callback below gets the value in both cases.
        if (s.kind == TweenKind::value)
            callByName(c, s.object, MethodArg::ofFloat(value), logged);
        else
            callByName(c, s.object, c.arg, logged);
    }
    if (s.args.updateFn_ && alive(s, gen)) s.args.updateFn_(value);
}

void TweenPool::callByName(const TweenCall& c, const Ref<SceneObject>& fallback, const MethodArg& arg,
                           bool& logged) {
    const Ref<SceneObject>& ref = c.hasTarget ? c.target : fallback;
    std::string_view method = c.method.view();
    bool found = false;
    for (size_t i = 0;; ++i) {
        // Looked up again on each round, because a called method may destroy the object or change
        // its component list. An iterator or a kept pointer could dangle.
        SceneObject* target = ref.get();
        if (!target) return;  // gone (before or during the calls): nothing more to say
        const auto& comps = target->components();
        if (i >= comps.size()) break;
        Component* comp = comps[i].get();
        if (!comp->destroyed() && comp->callMethod(method, arg)) found = true;
    }
    // One flag per kind of call, so a missing method is logged once and not every frame.
    if (!found && !logged) {
        logged = true;
        SceneObject* target = ref.get();
        engine_.log().error("Tween: no component of '" + (target ? target->path() : std::string("?")) +
                            "' lists the method '" + std::string(method) + "'");
    }
}

}  // namespace bw::tween::detail
