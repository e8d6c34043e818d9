// Delayed calls by name and timed routines.
#include <algorithm>
#include <cstddef>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "bw_assert.h"
#include "engine.h"

namespace bw {

namespace {
constexpr double kTimeEps = 1e-6;
bool later(const auto& a, const auto& b) {  // heap order: earliest (due, seq) on top
    if (a.due != b.due) return a.due > b.due;
    return a.seq > b.seq;
}
}  // namespace

// --- Routine frames ----------------------------------------------------------------------------

namespace {

#if defined(__SANITIZE_ADDRESS__)
void poison(void* p, std::size_t n) { ASAN_POISON_MEMORY_REGION(p, n); }
void unpoison(void* p, std::size_t n) { ASAN_UNPOISON_MEMORY_REGION(p, n); }
#else
void poison(void*, std::size_t) {}
void unpoison(void*, std::size_t) {}
#endif

// Free coroutine frames of this thread, one list per 64-byte size class; larger frames go to the
// heap each time. A list keeps at most kFramesKept frames, so a burst of routines is not held on to.
class FramePool {
public:
    static constexpr std::size_t kGrain = 64;
    static constexpr std::size_t kClasses = 32;  // frames up to 2 KB
    static constexpr int kFramesKept = 64;
    // Made with the pool: a few frames of each class up to 1 KB, so that a kind of routine first
    // started in the middle of play (a passenger's walk, a wait at the fuel stop) builds nothing.
    static constexpr std::size_t kWarmClasses = 16;
    static constexpr int kWarmFrames = 4;

    FramePool() {
        for (std::size_t c = 0; c < kWarmClasses; ++c)
            for (int i = 0; i < kWarmFrames; ++i) give(::operator new((c + 1) * kGrain), (c + 1) * kGrain);
    }
    ~FramePool();
    void* take(std::size_t size) {
        std::size_t c = classOf(size);
        if (c >= kClasses) return ::operator new(size);
        List& l = lists_[c];
        if (!l.head) return ::operator new((c + 1) * kGrain);
        --l.count;
        Free* f = l.head;
        unpoison(f, (c + 1) * kGrain);
        l.head = f->next;
        return f;
    }
    void give(void* frame, std::size_t size) noexcept {
        std::size_t c = classOf(size);
        if (c >= kClasses || lists_[c].count >= kFramesKept) {
            ::operator delete(frame);
            return;
        }
        List& l = lists_[c];
        l.head = new (frame) Free{l.head};
        ++l.count;
        // The sanitizer still reports a frame used after its routine ended (beyond the link).
        poison(static_cast<char*>(frame) + sizeof(Free), (c + 1) * kGrain - sizeof(Free));
    }

private:
    struct Free {
        Free* next;
    };
    struct List {
        Free* head = nullptr;
        int count = 0;
    };
    static std::size_t classOf(std::size_t size) { return size == 0 ? 0 : (size - 1) / kGrain; }
    List lists_[kClasses];
};

// Set once the thread's pool is gone: a frame freed after that (an engine that outlives the
// thread's locals) goes straight to the heap. Trivially destructible, so always readable.
thread_local bool tFramePoolGone = false;

FramePool::~FramePool() {
    for (std::size_t c = 0; c < kClasses; ++c)
        while (Free* f = lists_[c].head) {
            unpoison(f, (c + 1) * kGrain);
            lists_[c].head = f->next;
            ::operator delete(f);
        }
    tFramePoolGone = true;
}

FramePool& framePool() {
    thread_local FramePool pool;
    return pool;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    if (tFramePoolGone) return ::operator new(size);
    return framePool().take(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    if (tFramePoolGone) {
        ::operator delete(frame);
        return;
    }
    framePool().give(frame, size);
}

// --- Delayed calls -----------------------------------------------------------------------------

void Engine::pushCall(DelayedCall dc) {
    calls_.push_back(dc);
    std::push_heap(calls_.begin(), calls_.end(), [](auto& a, auto& b) { return later(a, b); });
}

void Engine::scheduleCall(Component* c, std::string_view method, float delay, float repeat) {
    if (c->destroyQueued_) return;
    const MethodInfo* m = c->type_ ? c->type_->methods.find(method) : nullptr;
    if (!m) {
        log_.error("Trying to Invoke method: " + (c->type_ ? c->type_->name : std::string("?")) + "." +
                   std::string(method) + " couldn't be called.");
        return;
    }
    ++c->invokeCount_;
    pushCall({time_.time + std::max(0.0f, delay), ++waitSeq_, c, m, repeat, false, time_.frameCount});
}

void Engine::cancelCalls(Component* c, std::string_view method, bool all) {
    auto match = [&](const DelayedCall& dc) {
        return dc.target == c && !dc.cancelled && (all || dc.method->name == method);
    };
    for (auto& dc : calls_)
        if (match(dc)) {
            dc.cancelled = true;
            BW_ASSERT(c->invokeCount_ > 0, "a component's delayed-call count is below its queued calls");
            if (c->invokeCount_ > 0) --c->invokeCount_;
        }
    for (auto& dc : dueCalls_)
        if (match(dc)) dc.cancelled = true;
}

bool Engine::hasCalls(const Component* c, std::string_view method, bool all) const {
    if (c->invokeCount_ == 0) return false;
    for (auto& dc : calls_)
        if (dc.target == c && !dc.cancelled && (all || dc.method->name == method)) return true;
    return false;
}

size_t Engine::pendingDelayedCalls() const {
    size_t n = 0;
    for (auto& dc : calls_)
        if (!dc.cancelled) ++n;
    return n;
}

// --- Routines ----------------------------------------------------------------------------------

namespace {
Routine::Handle leafOf(Routine::Handle h) {
    while (h && h.promise().child) h = h.promise().child;
    return h;
}
void destroyChain(Routine::Handle root) {
    // Children first: each frame's locals may refer to its parent's. Chains are a few frames deep,
    // so walking down again for each one costs less than a list would.
    while (root) {
        Routine::Handle parent{}, h = root;
        while (h.promise().child) {
            parent = h;
            h = h.promise().child;
        }
        if (parent)
            parent.promise().child = {};
        else
            root = {};
        h.destroy();
    }
}
}  // namespace

RoutineHandle Component::StartRoutine(Routine r) {
    Engine& e = engine();
    if (!r) return {};
    if (!owner_->activeInHierarchy_ || destroyQueued_) {
        e.log().error("Coroutine couldn't be started because the the game object '" + owner_->name() +
                      "' is inactive!");
        return {};
    }
    Routine::Handle h = r.release();
    h.promise().engine = &e;
    uint32_t slot;
    if (!e.freeRoutineSlots_.empty()) {
        slot = e.freeRoutineSlots_.back();
        e.freeRoutineSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(e.routines_.size());
        e.routines_.push_back({});
        // Every slot can come back to the free list without it growing in steady play.
        e.freeRoutineSlots_.reserve(e.routines_.capacity());
    }
    auto& s = e.routines_[slot];
    s.root = h;
    s.owner = this;
    s.running = false;
    ++routineCount_;
    e.routineOrder_.push_back(slot);
    RoutineHandle handle{slot, s.generation};
    e.resumeRoutine(slot);
    return handle;
}

void Component::StopRoutine(RoutineHandle h) {
    Engine& e = engine();
    if (!h || h.slot >= e.routines_.size()) return;
    auto& s = e.routines_[h.slot];
    if (s.generation != h.generation || !s.root || s.owner != this) return;
    e.stopRoutineSlot(h.slot);
}

void Component::StopAllRoutines() { engine().stopRoutinesOf(this); }

void Engine::stopRoutinesOf(Component* c) {
    if (c->routineCount_ == 0) return;
    for (uint32_t i = 0; i < routines_.size(); ++i)
        if (routines_[i].root && routines_[i].owner == c) stopRoutineSlot(i);
}

void Engine::stopRoutineSlot(uint32_t slot) {
    auto& s = routines_[slot];
    if (!s.root) return;
    if (s.running) {
        // It is stopping itself from inside; the frame goes when its resume returns.
        s.owner = nullptr;
        return;
    }
    Component* owner = s.owner;
    Routine::Handle root = s.root;
    s.root = {};
    s.owner = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;
    freeRoutineSlots_.push_back(slot);
    if (owner && owner->routineCount_ > 0) --owner->routineCount_;
    routineOrder_.erase(std::remove(routineOrder_.begin(), routineOrder_.end(), slot), routineOrder_.end());
    destroyChain(root);
}

// Resumes the innermost routine of a slot, and its parents as their children end.
bool Engine::resumeRoutine(uint32_t slot) {
    Routine::Handle h = leafOf(routines_[slot].root);
    Component* owner = routines_[slot].owner;
    while (true) {
        h.promise().wait = WaitKind::None;
        routines_[slot].running = true;
        h.resume();
        auto& s = routines_[slot];  // the slot vector may have grown inside
        s.running = false;
        if (s.owner == nullptr) {  // stopped from inside
            s.owner = owner;
            stopRoutineSlot(slot);
            return false;
        }
        if (h.done()) {
            Routine::Handle parent = h.promise().parent;
            if (!parent) {
                stopRoutineSlot(slot);
                return false;
            }
            parent.promise().child = {};
            h.destroy();
            h = parent;
            continue;
        }
        if (h.promise().wait == WaitKind::Child) {
            h = h.promise().child;
            continue;
        }
        if (h.promise().wait == WaitKind::None) {  // a plain co_await of nothing: next frame
            h.promise().wait = WaitKind::Frame;
            h.promise().wakeFrame = time_.frameCount + 1;
        }
        s.waitSeq = ++waitSeq_;
        return true;
    }
}

size_t Engine::liveRoutines() const { return routineOrder_.size(); }

void Engine::runRoutinesAndCalls() {
    dueRoutines_.clear();
    size_t n = routineOrder_.size();
    for (size_t i = 0; i < n; ++i) {
        uint32_t slot = routineOrder_[i];
        auto& s = routines_[slot];
        if (!s.root) continue;
        auto& p = leafOf(s.root).promise();
        bool due = false;
        switch (p.wait) {
            case WaitKind::Seconds:
                due = time_.time + kTimeEps >= p.wakeTime;
                break;
            case WaitKind::RealSeconds:
                due = time_.unscaledTime + kTimeEps >= p.wakeTime;
                break;
            case WaitKind::Frame:
                due = time_.frameCount >= p.wakeFrame;
                break;
            case WaitKind::Until:
                due = !p.until || p.until();
                break;
            case WaitKind::None:
                due = true;
                break;
            default:
                break;
        }
        if (due) dueRoutines_.emplace_back(s.waitSeq, slot);
    }
    std::sort(dueRoutines_.begin(), dueRoutines_.end());

    // A call is due no earlier than the frame after the one that scheduled it, so a delay of 0 from
    // an every-frame hook runs after this frame's layout and tweens, not in the middle of them.
    BW_ASSERT(std::is_heap(calls_.begin(), calls_.end(), [](auto& a, auto& b) { return later(a, b); }),
              "the delayed-call queue is out of order");
    dueCalls_.clear();
    heldCalls_.clear();
    while (!calls_.empty() && calls_.front().due <= time_.time + kTimeEps) {
        std::pop_heap(calls_.begin(), calls_.end(), [](auto& a, auto& b) { return later(a, b); });
        if (calls_.back().frame >= time_.frameCount)
            heldCalls_.push_back(calls_.back());
        else
            dueCalls_.push_back(calls_.back());
        calls_.pop_back();
    }
    for (const DelayedCall& dc : heldCalls_) pushCall(dc);
    heldCalls_.clear();

    size_t ri = 0, ci = 0;
    while (ri < dueRoutines_.size() || ci < dueCalls_.size()) {
        bool takeCall = ci < dueCalls_.size() &&
                        (ri >= dueRoutines_.size() || dueCalls_[ci].seq < dueRoutines_[ri].first);
        if (takeCall) {
            DelayedCall dc = dueCalls_[ci++];
            if (dc.cancelled) continue;
            Component* c = dc.target;
            BW_ASSERT(c->invokeCount_ > 0, "a component's delayed-call count is below its queued calls");
            if (c->invokeCount_ > 0) --c->invokeCount_;
            if (dc.repeat > 0) {
                // Scheduled again before the call, so the call can cancel itself.
                dc.due += dc.repeat;
                if (dc.due <= time_.time + kTimeEps) dc.due = time_.time + dc.repeat;
                dc.seq = ++waitSeq_;
                ++c->invokeCount_;
                pushCall(dc);
            }
            dc.method->call(c, MethodArg{});
        } else {
            uint32_t slot = dueRoutines_[ri++].second;
            auto& s = routines_[slot];
            if (!s.root || s.owner == nullptr) continue;
            auto& p = leafOf(s.root).promise();
            if (p.wait == WaitKind::EndOfFrame) continue;
            resumeRoutine(slot);
        }
    }
    dueCalls_.clear();
}

void Engine::runEndOfFrameRoutines() {
    size_t n = routineOrder_.size();
    dueRoutines_.clear();
    for (size_t i = 0; i < n; ++i) {
        uint32_t slot = routineOrder_[i];
        auto& s = routines_[slot];
        if (s.root && leafOf(s.root).promise().wait == WaitKind::EndOfFrame)
            dueRoutines_.emplace_back(s.waitSeq, slot);
    }
    for (auto& [seq, slot] : dueRoutines_)
        if (routines_[slot].root) resumeRoutine(slot);
    dueRoutines_.clear();
}

}  // namespace bw
