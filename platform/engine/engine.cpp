/*
 * Drives the game frame by frame and holds the life of its objects, from building through hooks to
 * freeing. Component control flows from finishBuild through propagateActive, activateComponent and
 * enableComponent, which fills the hook lists and the start queue that step later walks. Turning
 * off or destroying sets flags first; the lists are tidied and the memory freed at fixed points,
 * in compactLists and processDestroys, because hooks can change the very things being walked.
 * objects_ owns the objects, while roots_, the children lists, the hook lists and the queues hold
 * plain pointers that must be dropped before an object is freed. Scene switches are mostly noted
 * during a frame and carried out near its end.
 */
#include "engine.h"
#include "pool.h"

#include "bw_assert.h"

#include <algorithm>
#include <cstdio>

namespace bw {

namespace engine::detail {
// A null engine reads as time 0 here and in the two functions below.
double gameTimeOf(Engine* e) { return e ? e->time_.time : 0; }
double realTimeOf(Engine* e) { return e ? e->time_.unscaledTime : 0; }
uint64_t frameOf(Engine* e) { return e ? e->time_.frameCount : 0; }
}  // namespace engine::detail

namespace {
constexpr double kTimeEps = 1e-6;  // game time is a sum of float deltas; due times get this slack
// At the default step of 0.02 s, eight steps cover 0.16 s of game time in one frame.
constexpr int kMaxFixedSteps = 8;
}  // namespace

// --- Log, random, application ------------------------------------------------------------------

void Log::write(LogLevel l, std::string_view msg, bool trace) {
    if (observer_) observer_(l, msg);
    // Tested after the observer has run, so the filters here hold back only the sink and stderr.
    if (l < level_ || level_ == LogLevel::Off || (trace && !traces_)) return;
    if (sink_) {
        sink_(l, msg);
        return;
    }
    static const char* names[] = {"debug", "info", "warning", "error"};
    // A string_view need not end in a zero byte, so the length goes in as the precision of %.*s.
    std::fprintf(stderr, "[%s] %.*s\n", names[static_cast<int>(l)], static_cast<int>(msg.size()), msg.data());
}

void Random::setSeed(uint64_t seed) {
    // splitmix64 spreads any seed, 0 included, over the state.
    uint64_t z = seed + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    // The low bit is forced on because next() only shifts and xors its state: from 0 it would stay
    // at 0 and return 0 for good.
    state_ = (z ^ (z >> 31)) | 1ull;
}

// A xorshift step on the 64-bit state; the multiplication scrambles only the returned value, not
// the state. The upper 32 bits are handed out. The same seed and the same order of calls give the
// same numbers.
uint32_t Random::next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return static_cast<uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
}

int Random::Range(int min, int max) {
    // An empty range returns without drawing, so the sequence does not move on.
    if (max <= min) return min;
    // The difference is taken in 64 bits because it can exceed an int: from -2147483648 to
    // 2147483647 the span is 4294967295. For Range(3, 7) the span is 4, the remainder runs from 0
    // to 3 and the result from 3 to 6.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(next() % span));
}

float Random::Range(float min, float max) {
    double u = next() / 4294967295.0;  // [0, 1], both ends reachable
    return static_cast<float>(min + (max - min) * u);
}

void Application::OpenURL(std::string_view url) {
    openedUrls.emplace_back(url);
    if (openUrlHandler) openUrlHandler(url);
}

void Application::setFullScreen(bool on) {
    // The flag is set before the handler runs, and the handler is called even when the mode does
    // not change.
    fullScreen = on;
    if (fullScreenHandler) fullScreenHandler(on);
}

// --- Engine ------------------------------------------------------------------------------------

// Systems may be added while a phase walks them (a hook reaching a module for the first time); the
// walk goes by index over the systems there were when it began.
template <class F>
void Engine::forEachSystem(F f) {
    // f receives the System itself and not the vector's element, so its reference stays good when
    // adding a system makes the vector grow.
    size_t n = systems_.size();
    for (size_t i = 0; i < n && i < systems_.size(); ++i) f(*systems_[i]);
}

Engine::Engine(EngineOptions opts) : opts_(opts), random_(opts.seed) {
    // These are starting capacities, not limits; they spare the early frames from growing the
    // vectors.
    for (auto& l : lists_) l.reserve(1024);
    startQueue_.reserve(1024);
    calls_.reserve(1024);
    dueCalls_.reserve(1024);
    heldCalls_.reserve(1024);
    routines_.reserve(256);
    routineOrder_.reserve(256);
    dueRoutines_.reserve(256);
    destroyQueue_.reserve(64);
    treeScratch_.reserve(64);
    deadScratch_.reserve(64);
}

Engine::~Engine() {
    // Tear down like a scene change: every object gets its hooks, then the systems go.
    for (auto* r : std::vector<SceneObject*>(roots_)) destroyTree(r);
    // No frame is running here, so timed destroys count as due whatever delay they have left.
    processDestroys();
    for (auto& s : routines_)
        if (s.root) {
            // A routine waiting on another forms a chain through child. The link lives in the
            // promise, inside the frame that destroy() frees, so it has to be read first.
            auto h = s.root;
            while (h) {
                auto child = h.promise().child;
                h.destroy();
                h = child;
            }
            s.root = {};
        }
    objects_.clear();
    systems_.clear();
}

// The frame, on the main thread, in this order:
//  1. template requests made last frame complete; systems deliver queued answers (network, services)
//  2. input
//  3. fixed steps: fixed-update hooks and one physics step per fixedDeltaTime of game time
//  4. first-frame hooks of components enabled since the last frame, then every-frame hooks
//  5. timed routines and delayed calls whose time has come, in the order they were scheduled
//  6. tweens
//  7. late hooks (cameras), then routines waiting for the end of the frame
//  8. destruction of what was destroyed this frame; a scene switch whose load is ready
//  9. systems' end of frame (stored settings commit)
// 10. render (skipped headless)
void Engine::step(float realDelta) {
    // While this is set, timed destroys wait for their time; outside a frame processDestroys takes
    // them all as due.
    inFrame_ = true;
    Time& t = time_;
    ++t.frameCount;
    t.unscaledDeltaTime = realDelta;
    t.unscaledTime += realDelta;
    // The real delta is capped first and scaled afterwards, and a negative scale counts as 0. A
    // frame of 0.5 s at timeScale 2 gives 0.333 * 2 = 0.667 s of game time, while unscaledTime
    // gains the full 0.5 s.
    float dt = std::min(realDelta, t.maximumDeltaTime) * std::max(0.0f, t.timeScale);
    t.deltaTime = dt;
    t.time += dt;

    // Runs after frameCount has gone up, which is what makes last frame's requests older than the
    // current frame.
    completeResourceRequests();
    forEachSystem([&](System& s) { s.frameStart(*this); });
    forEachSystem([&](System& s) { s.input(*this); });

    runFixedSteps();

    runStarts();
    runUpdates(HookList::Update);
    compactLists();

    runRoutinesAndCalls();

    forEachSystem([&](System& s) { s.tweens(*this); });

    runUpdates(HookList::Late);
    compactLists();
    forEachSystem([&](System& s) { s.afterLate(*this); });
    runEndOfFrameRoutines();

    // Destroy only queues, so an object destroyed earlier in the frame has kept running its hooks
    // up to this point.
    processDestroys();
    doSceneSwitch();

    forEachSystem([&](System& s) { s.endOfFrame(*this); });
    forEachSystem([&](System& s) { s.render(*this); });
    inFrame_ = false;
}

void Engine::stepFrames(int n) {
    // The delta is read anew for each frame, so a hook that changes targetFrameRate affects the
    // frames that follow.
    for (int i = 0; i < n; ++i) step(fixedFrameDelta());
}

void Engine::stepSeconds(double gameSeconds) {
    // Float deltas can add up to slightly less than the time asked for; without the slack one
    // frame too many would run. A request of 0 seconds or less runs no frame.
    double end = time_.time + gameSeconds - kTimeEps;
    int guard = 0;
    while (time_.time < end && guard++ < 10000000) {
        step(fixedFrameDelta());
        // With the clock stopped the end would never come. The test follows the step, so a stopped
        // clock still gets one frame.
        if (time_.timeScale <= 0) break;
    }
    BW_ASSERT(time_.time >= end || time_.timeScale <= 0, "stepSeconds gave up after 10,000,000 frames");
}

void Engine::runFixedSteps() {
    Time& t = time_;
    // A step length of 0 or less switches the fixed phase off.
    if (t.fixedDeltaTime <= 0) return;
    // Game time left over from earlier frames is carried along. At 1/60 s frames and 0.02 s steps,
    // the first frame holds 0.0167 and runs no step; the second holds 0.0333, runs one and keeps
    // 0.0133.
    accumulator_ += t.deltaTime;
    int steps = 0;
    t.inFixedStep = true;
    while (accumulator_ + kTimeEps >= t.fixedDeltaTime && steps < kMaxFixedSteps) {
        accumulator_ -= t.fixedDeltaTime;
        ++steps;
        runUpdates(HookList::Fixed);
        forEachSystem([&](System& s) { s.fixedStep(*this, t.fixedDeltaTime); });
    }
    t.inFixedStep = false;
    // A frame of 0.333 s runs eight steps, which use 0.16 s, and the remaining 0.173 s is thrown
    // away. A remainder of one step or less is kept for the next frame.
    if (steps == kMaxFixedSteps && accumulator_ > t.fixedDeltaTime) accumulator_ = 0;  // drop, never spiral
    compactLists();
}

// --- Objects -----------------------------------------------------------------------------------

void Engine::registerObject(SceneObject* o) { objects_.emplace_back(o); }

// objects_ takes ownership at once; the parent's children_ or roots_ gets a plain pointer. No
// activation hook runs until finishBuild has marked the object as built, since propagateActive
// turns back before that.
SceneObject* Engine::createUnbuilt(std::string name, Transform* parent) {
    auto* o = new SceneObject(*this, std::move(name));
    registerObject(o);
    if (parent) {
        if (parent->treeWatched_) ++treeChanges_;
        o->transform_.parent_ = parent;
        parent->children_.push_back(&o->transform_);
        // A child belongs to its parent's scene, so one made under a parent kept across loads gets
        // -1 and is kept as well.
        o->scene_ = parent->owner_.scene_;
    } else {
        roots_.push_back(o);
        o->scene_ = sceneCounter_;
    }
    return o;
}

SceneObject* Engine::CreateObject(std::string name, Transform* parent) {
    SceneObject* o = createUnbuilt(std::move(name), parent);
    finishBuild(o);
    return o;
}

// Works in two passes: the whole tree is marked as built and gets OnBuilt, and only then does
// activation start. An Awake can therefore rely on every object of its tree being built. A null
// root, as a template may return, is ignored.
void Engine::finishBuild(SceneObject* root) {
    if (!root) return;
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->built_ = true;
        for (auto& c : o->components_) c->OnBuilt();
        for (auto* c : o->transform_.children_) stack.push_back(&c->owner_);
    }
    propagateActive(root);
}

// Brings an object and its subtree in line with activeSelf_ and the parent's state, parents before
// children. An object whose state does not change ends the walk there, because its children depend
// on nothing else above it.
void Engine::propagateActive(SceneObject* o) {
    if (!o->built_) return;
    Transform* p = o->transform_.parent_;
    // An object with activeSelf_ set under an inactive parent still gets false; a root depends on
    // its own flag alone. One being destroyed can never be switched on again.
    bool want = o->activeSelf_ && (p ? p->owner_.activeInHierarchy_ : true) && !o->destroyQueued_;
    if (want == o->activeInHierarchy_) return;
    o->activeInHierarchy_ = want;
    size_t n = o->components_.size();
    // The count is fixed at the start, so components added by a hook are not visited by this walk.
    // The second test keeps the index in range if a hook causes components to be dropped.
    for (size_t i = 0; i < n && i < o->components_.size(); ++i) {
        Component* c = o->components_[i].get();
        if (want) {
            if (!o->activeInHierarchy_) break;  // a hook switched it off again
            activateComponent(c);
        } else {
            if (o->activeInHierarchy_) break;
            if (c->live_) {
                stopRoutinesOf(c);
                disableComponent(c);
            }
        }
    }
    // A hook has flipped the state back through a nested call, and that call has already dealt
    // with the children.
    if (o->activeInHierarchy_ != want) return;
    auto& ch = o->transform_.children_;
    // The size is read on each turn because hooks may attach or detach children.
    for (size_t i = 0; i < ch.size(); ++i) {
        propagateActive(&ch[i]->owner_);
        if (o->activeInHierarchy_ != want) return;
    }
}

// Awake runs once in a component's life, on its first activation, even if the component itself is
// disabled.
void Engine::activateComponent(Component* c) {
    if (c->destroyQueued_) return;
    SceneObject* o = c->owner_;
    if (!c->awoken_) {
        c->awoken_ = true;
        c->Awake();
    }
    // The conditions are tested after Awake because that hook may disable the component,
    // deactivate its object or destroy it.
    if (c->enabled_ && !c->live_ && o->activeInHierarchy_ && !c->destroyQueued_) enableComponent(c);
}

void Engine::enableComponent(Component* c) {
    // Set before OnEnable so that the hook can switch its own component off again; the test after
    // the call then leaves it out of the lists and the start queue.
    c->live_ = true;
    if (c->owner_->transform_.treeWatched_) ++treeChanges_;
    c->OnEnable();
    if (!c->live_) return;
    listComponent(c);
    // startQueued_ keeps a component that goes off and on again before its first frame from being
    // queued twice.
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        startQueue_.push_back(c);
    }
}

void Engine::disableComponent(Component* c) {
    // Cleared before OnDisable runs, so walks and nested calls already see the component as off.
    c->live_ = false;
    if (c->owner_->transform_.treeWatched_) ++treeChanges_;
    unlistComponent(c);
    c->OnDisable();
}

// The listed_ bit guards against double entries. A component disabled and enabled again before the
// next compaction still has its old entry, so it keeps its place and is not called twice per
// frame.
void Engine::listComponent(Component* c) {
    for (size_t i = 0; i < kHookListCount; ++i) {
        uint8_t bit = hookBit(static_cast<HookList>(i));
        if ((c->hooks_ & bit) && !(c->listed_ & bit)) {
            c->listed_ |= bit;
            lists_[i].push_back(c);
        }
    }
}

void Engine::unlistComponent(Component*) {
    // Entries stay until the next compaction; the walk skips components that are not live.
    for (bool& d : listsDirty_) d = true;
}

// Closes the gaps in place and keeps the order of the remaining entries, so hooks go on running in
// the order in which components were listed.
void Engine::compactLists() {
    for (size_t i = 0; i < kHookListCount; ++i) {
        if (!listsDirty_[i]) continue;
        listsDirty_[i] = false;
        uint8_t bit = hookBit(static_cast<HookList>(i));
        auto& l = lists_[i];
        size_t w = 0;
        for (size_t r = 0; r < l.size(); ++r) {
            Component* c = l[r];
            BW_ASSERT(c->listed_ & bit, "a hook list holds a component not marked as listed in it");
            if (c->live_ && !c->destroyQueued_ && (c->hooks_ & bit)) {
                l[w++] = c;
            } else {
                // Without clearing the bit, listComponent would take the component as still listed
                // and never add it again.
                c->listed_ &= static_cast<uint8_t>(~bit);
            }
        }
        l.resize(w);
    }
}

void Engine::runStarts() {
    // The size is read on each turn, so a component enabled by another's Start gets its own Start
    // in the same frame, ahead of the updates.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        Component* c = startQueue_[i];
        // Cleared even when Start is not run: a component switched off before its first frame
        // leaves the queue unstarted, and enableComponent queues it again later.
        c->startQueued_ = false;
        if (c->live_ && !c->started_ && !c->destroyQueued_) {
            c->started_ = true;
            c->Start();
        }
    }
    startQueue_.clear();
}

// Walks the entries present at the beginning; components listed by a hook come after n and wait
// for the next walk. Those that have not had Start are passed over, so no update comes before it.
void Engine::runUpdates(HookList which) {
    auto& l = lists_[static_cast<size_t>(which)];
    uint8_t bit = hookBit(which);
    size_t n = l.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = l[i];
        if (!c->live_ || !c->started_ || !(c->hooks_ & bit)) continue;
        switch (which) {
            case HookList::Update:
                c->Update();
                break;
            case HookList::Late:
                c->LateUpdate();
                break;
            case HookList::Fixed:
                c->FixedUpdate();
                break;
        }
        // A component's hooks_ bit can be gone after the call; marking the list lets the next
        // compaction take the entry out.
        if (!(c->hooks_ & bit)) listsDirty_[static_cast<size_t>(which)] = true;
    }
}

// Only queues the request, with its due time in game time, so a stopped clock also holds the
// delay. The object is not marked yet and can be queued more than once: the earliest due entry
// destroys it and the others are dropped. A negative delay counts as 0.
void Engine::Destroy(SceneObject* obj, float delay) {
    if (!obj || obj->destroyed() || obj->destroyQueued_) return;
    destroyQueue_.push_back({obj, time_.time + std::max(0.0f, delay), obj->poolLease_});
    anyDestroyQueued_ = true;
}

void Engine::Destroy(Component* c) {
    if (!c || c->destroyed() || c->destroyQueued_) return;
    // The same component may be queued twice; processDestroys skips it the second time.
    componentDestroyQueue_.push_back(c);
    anyDestroyQueued_ = true;
}

// The hooks run and the memory goes before this returns, so the caller's pointer is dead
// afterwards. processDestroys also carries out whatever else is queued and due. A pooled copy is
// destroyed here, not given back to its pool.
void Engine::DestroyImmediate(SceneObject* obj) {
    if (!obj || obj->destroyed() || obj->destroyQueued_) return;
    destroyTree(obj);
    processDestroys();
}

void Engine::DontDestroyOnLoad(SceneObject* obj) {
    if (!obj) return;
    // The whole tree is kept, from the root down, even when a child is passed in: switchTo decides
    // by root, and -1 is the mark it spares.
    SceneObject* root = &obj->transform_.root()->owner_;
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->scene_ = -1;
        for (auto* c : o->transform_.children_) stack.push_back(&c->owner_);
    }
}

// Runs the hooks of a tree that is going away: OnDisable for whatever was live, then OnDestroy for
// whatever was awake. The memory goes in processDestroys.
void Engine::destroyTree(SceneObject* root) {
    if (root->destroyQueued_) return;
    // The tree goes on a list kept from call to call. A hook below may destroy another tree: its
    // objects go after this one's and are taken off again before that call returns.
    std::vector<SceneObject*>& tree = treeScratch_;
    // Objects are reached by index since a nested call can make the vector grow. If this tree
    // fills 5 entries, a nested one starts at base 5 and cuts the list back to 5 before it
    // returns.
    const size_t base = tree.size();
    tree.push_back(root);
    for (size_t i = base; i < tree.size(); ++i)
        for (auto* c : tree[i]->transform_.children_)
            if (!c->owner_.destroyQueued_) tree.push_back(&c->owner_);
    const size_t end = tree.size();
    for (size_t k = base; k < end; ++k) {
        SceneObject* o = tree[k];
        // Set before the object's hooks run, so that a hook destroying the same object again has
        // no effect.
        o->destroyQueued_ = true;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->live_) {
                stopRoutinesOf(c);
                disableComponent(c);
            }
        }
        o->activeInHierarchy_ = false;
    }
    // A second pass, so each OnDestroy finds the whole tree already disabled. Components that were
    // never awake get no OnDestroy.
    for (size_t k = base; k < end; ++k) {
        SceneObject* o = tree[k];
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->destroyQueued_) continue;
            c->destroyQueued_ = true;
            if (c->awoken_) c->OnDestroy();
            purgeComponent(c);
        }
    }
    // Systems are told after all the hooks but while the objects still exist, so they can look at
    // them and let go of their own pointers.
    for (size_t k = base; k < end; ++k) {
        SceneObject* o = tree[k];
        forEachSystem([&](System& s) { s.objectDestroyed(*o); });
    }
    tree.resize(base);
    // Makes processDestroys go on to the freeing part even when both queues are empty.
    anyDestroyQueued_ = true;
}

void Engine::purgeComponent(Component* c) {
    stopRoutinesOf(c);
    BW_ASSERT(c->invokeCount_ > 0 ||
                  std::none_of(calls_.begin(), calls_.end(),
                               [c](const DelayedCall& dc) { return dc.target == c && !dc.cancelled; }),
              "a destroyed component still has delayed calls its count does not know of");
    // The count spares a scan of the calls for components that have none. Calls are flagged, not
    // erased, since taking entries out of the middle of calls_ would break its heap order.
    if (c->invokeCount_ > 0) {
        for (auto& dc : calls_)
            if (dc.target == c) dc.cancelled = true;
        for (auto& dc : dueCalls_)
            if (dc.target == c) dc.cancelled = true;
        c->invokeCount_ = 0;
    }
    for (bool& d : listsDirty_) d = true;
}

// Leaves the object in neither a children list nor roots_, so the caller has to put it in one of
// them.
void Engine::detachFromParent(SceneObject* o) {
    Transform* p = o->transform_.parent_;
    if (p) {
        if (p->treeWatched_) ++treeChanges_;
        auto& ch = p->children_;
        ch.erase(std::remove(ch.begin(), ch.end(), &o->transform_), ch.end());
        o->transform_.parent_ = nullptr;
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
    }
}

// First runs hooks until no destroy is left to carry out, then removes every pointer to the dead
// and frees them.
void Engine::processDestroys() {
    if (!anyDestroyQueued_) {
        // Timed destroys wait in the queue until their time has come.
        bool due = false;
        for (const auto& pd : destroyQueue_)
            if (pd.due <= time_.time + kTimeEps || !inFrame_) due = true;
        if (!due) return;
        anyDestroyQueued_ = true;
    }
    // OnDestroy hooks may destroy more objects, and each round takes up what the one before
    // queued. The limit stops hooks that would keep each other going for ever.
    for (int guard = 0; guard < 64 && anyDestroyQueued_; ++guard) {
        anyDestroyQueued_ = false;
        // Timed destroys whose time has come, and single components.
        size_t n = destroyQueue_.size();
        size_t keep = 0;
        for (size_t i = 0; i < n; ++i) {
            // A copy, because a hook below may queue another destroy and move the vector's
            // storage.
            PendingDestroy pd = destroyQueue_[i];
            if (pd.due <= time_.time + kTimeEps || !inFrame_) {
                // Already going, with its parent or through an earlier entry; not keeping the
                // entry drops it from the queue.
                if (pd.obj->destroyQueued_) continue;
                if (pd.obj->pool_) {
                    // A pooled copy goes back to its pool, once per outing.
                    if (pd.lease == pd.obj->poolLease_) pd.obj->pool_->giveBack(pd.obj);
                } else {
                    destroyTree(pd.obj);
                }
            } else {
                destroyQueue_[keep++] = pd;
            }
        }
        // Destroys queued by the hooks above were appended after n.
        for (size_t i = n; i < destroyQueue_.size(); ++i) destroyQueue_[keep++] = destroyQueue_[i];
        // With 5 entries at the start, 2 of them not yet due and 1 added by a hook, 3 remain.
        destroyQueue_.resize(keep);
        // The size is read on each turn, so components that a hook queues meanwhile are handled in
        // this pass, before the queue is cleared.
        for (size_t i = 0; i < componentDestroyQueue_.size(); ++i) {
            Component* c = componentDestroyQueue_[i];
            if (c->destroyQueued_) continue;
            if (c->owner_->transform_.treeWatched_) ++treeChanges_;
            if (c->live_) {
                stopRoutinesOf(c);
                disableComponent(c);
            }
            c->destroyQueued_ = true;
            if (c->awoken_) c->OnDestroy();
            purgeComponent(c);
            forEachSystem([&](System& s) { s.componentDestroyed(*c); });
        }
        componentDestroyQueue_.clear();
        if (keep > 0) {
            bool anyDue = false;
            for (auto& pd : destroyQueue_)
                if (pd.due <= time_.time + kTimeEps || !inFrame_) anyDue = true;
            if (anyDue) anyDestroyQueued_ = true;
        }
    }
    BW_ASSERT(!anyDestroyQueued_, "destroys still queued after 64 rounds of OnDestroy hooks destroying more");
    // Nothing below runs a hook: drop the dead from every list, then free them.
    for (bool& d : listsDirty_) d = true;
    compactLists();
    startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(),
                                     [](Component* c) { return c->destroyQueued_; }),
                      startQueue_.end());
    for (auto& o : objects_) {
        if (!o->destroyQueued_) {
            // Components destroyed on their own are freed here; those of a dead object go together
            // with it further down.
            auto& cs = o->components_;
            bool anyDead = false;
            for (auto& c : cs)
                if (c->destroyQueued_) anyDead = true;
            if (anyDead)
                cs.erase(std::remove_if(cs.begin(), cs.end(), [](auto& c) { return c->destroyQueued_; }),
                         cs.end());
        }
    }
    // A timed destroy still waiting for an object that went earlier (with its parent, with its scene)
    // would point at freed memory.
    destroyQueue_.erase(std::remove_if(destroyQueue_.begin(), destroyQueue_.end(),
                                       [](const PendingDestroy& pd) { return pd.obj->destroyQueued_; }),
                        destroyQueue_.end());
    std::vector<SceneObject*>& dead = deadScratch_;
    dead.clear();
    for (auto& o : objects_)
        if (o->destroyQueued_) dead.push_back(o.get());
    if (dead.empty()) return;
    // Timed destroys of objects that went another way (with their parent, say) would outlive them.
    std::erase_if(destroyQueue_, [](const PendingDestroy& pd) { return pd.obj->destroyQueued_; });
    for (auto* o : dead) {
        // Only a surviving parent needs its children list mended; a dead one is freed along with
        // the child.
        Transform* p = o->transform_.parent_;
        if (p && !p->owner_.destroyQueued_) {
            auto& ch = p->children_;
            ch.erase(std::remove(ch.begin(), ch.end(), &o->transform_), ch.end());
        }
    }
    roots_.erase(
        std::remove_if(roots_.begin(), roots_.end(), [](SceneObject* o) { return o->destroyQueued_; }),
        roots_.end());
    for (auto* o : dead) {
        for (auto& c : o->components_) c->markDead();
        o->markDead();
    }
    objects_.erase(
        std::remove_if(objects_.begin(), objects_.end(), [](auto& o) { return o->destroyQueued_; }),
        objects_.end());
}

SceneObject* Engine::Find(std::string_view nameOrPath) {
    size_t slash = nameOrPath.find('/');
    if (slash != std::string_view::npos) {
        // For "Bus/Door/Handle" the first part, "Bus", is compared with root objects only, and
        // "Door/Handle" is looked up below the match. Roots sharing a name are tried in turn until
        // one leads to an active object.
        std::string_view first = nameOrPath.substr(0, slash);
        for (auto* r : roots_)
            if (r->name_ == first && !r->destroyQueued_) {
                Transform* t = r->transform_.Find(nameOrPath.substr(slash + 1));
                if (t && t->owner_.activeInHierarchy_) return &t->owner_;
            }
        return nullptr;
    }
    // A plain name searches objects at any depth in the order they were created; the first active
    // match wins.
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyQueued_ && o->name_ == nameOrPath) return o.get();
    return nullptr;
}

SceneObject* Engine::FindWithTag(std::string_view tag) {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyQueued_ && o->tag_ == tag) return o.get();
    return nullptr;
}

// Adds to out without clearing it, so results of several calls can be gathered in one vector.
void Engine::FindObjectsWithTag(std::string_view tag, std::vector<SceneObject*>& out) {
    for (auto& o : objects_)
        if (o->activeInHierarchy_ && !o->destroyQueued_ && o->tag_ == tag) out.push_back(o.get());
}

// --- Templates ---------------------------------------------------------------------------------

void Engine::addTemplate(std::shared_ptr<ObjectTemplate> t) {
    std::string p = t->path();
    // A template with the same path is replaced; refs handed out earlier share ownership of the
    // old one and keep it alive.
    templates_[p] = std::move(t);
}

// Looks among the known templates first and then asks the loader, whose result is kept for the
// next call. A failed load is not remembered, so the loader is asked again next time. The path is
// filled in even when the asset is null, which lets Instantiate name it in its error.
TemplateRef Engine::Load(std::string_view path) {
    TemplateRef r;
    r.path = std::string(path);
    auto it = templates_.find(path);
    if (it != templates_.end()) {
        r.asset = it->second;
        return r;
    }
    if (loader_) {
        r.asset = loader_(path);
        if (r.asset) templates_[r.path] = r.asset;
    }
    return r;
}

// Nothing is loaded here: a request made in frame 10 is completed at the start of frame 11.
std::shared_ptr<ResourceRequest> Engine::LoadAsync(std::string_view path) {
    auto req = std::make_shared<ResourceRequest>();
    req->path = std::string(path);
    req->requestFrame = time_.frameCount;
    resourceRequests_.push_back(req);
    return req;
}

void Engine::completeResourceRequests() {
    if (resourceRequests_.empty()) return;
    // Ready requests are moved out first, because Load may call the loader, and a loader that asks
    // for more would change the vector being walked.
    std::vector<std::shared_ptr<ResourceRequest>> ready;
    auto& rr = resourceRequests_;
    for (auto& r : rr)
        if (r->requestFrame < time_.frameCount) ready.push_back(r);
    rr.erase(
        std::remove_if(rr.begin(), rr.end(), [&](auto& r) { return r->requestFrame < time_.frameCount; }),
        rr.end());
    for (auto& r : ready) {
        r->asset = Load(r->path);
        // Done means answered, not found: the asset is still null when there is no such template.
        r->isDone = true;
    }
}

// Drops only the engine's share; refs still held keep the template usable. An unknown path does
// nothing.
void Engine::Release(std::string_view path) {
    auto it = templates_.find(path);
    if (it != templates_.end()) templates_.erase(it);
}

SceneObject* Engine::Instantiate(const TemplateRef& t, Transform* parent) {
    if (!t.asset) {
        log_.error("Instantiate: the template \"" + t.path + "\" is not loaded");
        return nullptr;
    }
    SceneObject* root = t.asset->build(*this, parent);
    finishBuild(root);
    return root;
}

SceneObject* Engine::Instantiate(const TemplateRef& t, Vec3 position, Quat rotation, Transform* parent) {
    if (!t.asset) {
        log_.error("Instantiate: the template \"" + t.path + "\" is not loaded");
        return nullptr;
    }
    SceneObject* root = t.asset->build(*this, parent);
    // Placed before finishBuild, so that Awake and OnEnable already see the final position and
    // rotation.
    if (root) root->transform_.setPositionAndRotation(position, rotation);
    finishBuild(root);
    return root;
}

// --- Scenes ------------------------------------------------------------------------------------

void Engine::addScene(SceneEntry e) {
    for (auto& s : scenes_)
        if (s.name == e.name) {
            // A second entry with the same name takes the place of the first, so names stay
            // unique.
            s = std::move(e);
            return;
        }
    scenes_.push_back(std::move(e));
}

const SceneEntry* Engine::sceneByName(std::string_view name) const {
    for (auto& s : scenes_)
        if (s.name == name) return &s;
    return nullptr;
}

const SceneEntry* Engine::sceneByIndex(int index) const {
    for (auto& s : scenes_)
        if (s.buildIndex == index) return &s;
    return nullptr;
}

// Only notes the scene; doSceneSwitch acts on it near the end of the frame. Of several calls in
// one frame, the last known scene wins.
bool Engine::LoadScene(std::string_view name) {
    const SceneEntry* e = sceneByName(name);
    if (!e) {
        log_.error("Scene '" + std::string(name) + "' couldn't be loaded: it is not in the build");
        return false;
    }
    pendingScene_ = e;
    return true;
}

bool Engine::LoadScene(int buildIndex) {
    const SceneEntry* e = sceneByIndex(buildIndex);
    if (!e) {
        log_.error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return false;
    }
    pendingScene_ = e;
    return true;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(std::string_view name) {
    const SceneEntry* e = sceneByName(name);
    if (!e) {
        log_.error("Scene '" + std::string(name) + "' couldn't be loaded: it is not in the build");
        return nullptr;
    }
    auto op = std::make_shared<AsyncOperation>();
    op->sceneName = e->name;
    op->buildIndex = e->buildIndex;
    op->requestFrame = time_.frameCount;
    op->progress = 0.1f;
    // There is one pending load at a time; a later request takes this place.
    pendingAsync_ = op;
    return op;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
    const SceneEntry* e = sceneByIndex(buildIndex);
    if (!e) {
        log_.error("Scene with build index " + std::to_string(buildIndex) + " couldn't be loaded");
        return nullptr;
    }
    return LoadSceneAsync(e->name);
}

// The old scene's objects are gone when this returns, so the caller must not hold pointers to
// them.
bool Engine::LoadSceneNow(std::string_view name) {
    const SceneEntry* e = sceneByName(name);
    if (!e) {
        log_.error("Scene '" + std::string(name) + "' couldn't be loaded: it is not in the build");
        return false;
    }
    switchTo(*e);
    return true;
}

void Engine::doSceneSwitch() {
    if (pendingScene_) {
        const SceneEntry* e = pendingScene_;
        // Cleared before the switch, so that a LoadScene called by the new scene's hooks is kept
        // for the next frame. A direct load also drops a pending asynchronous one.
        pendingScene_ = nullptr;
        pendingAsync_.reset();
        switchTo(*e);
        return;
    }
    if (pendingAsync_) {
        auto op = pendingAsync_;
        if (op->requestFrame >= time_.frameCount) return;  // ready one frame after the request
        op->progress = 0.9f;
        // The request stays pending at 0.9 and is looked at again each frame until the game allows
        // activation.
        if (!op->allowSceneActivation) return;
        const SceneEntry* e = sceneByName(op->sceneName);
        // Released before the switch for the same reason as above; the local op keeps the
        // operation alive for the final progress and isDone.
        pendingAsync_.reset();
        if (e) switchTo(*e);
        op->progress = 1.0f;
        op->isDone = true;
    }
}

void Engine::switchTo(const SceneEntry& e) {
    // Systems hear of the change while the old objects still exist.
    forEachSystem([&](System& s) { s.sceneUnloading(*this); });
    // The roots are copied first, since hooks run by destroyTree may change roots_.
    std::vector<SceneObject*> old;
    for (auto* r : roots_)
        if (r->scene_ != -1) old.push_back(r);
    // The old scene goes now, timed destroys waiting in it included; a survivor's timed destroy keeps its
    // time.
    for (auto* r : old) destroyTree(r);
    processDestroys();
    // Raised before build runs, so that the new roots carry the new scene's number.
    ++sceneCounter_;
    activeScene_ = e.name;
    activeIndex_ = e.buildIndex;
    // Time left over from the old scene must not cause a fixed step in the new one.
    accumulator_ = 0;
    if (e.build) e.build(*this);
    // A copy lets a listener add or remove listeners while it is called. One removed during this
    // round is still called in it; one added waits for the next switch.
    auto listeners = sceneListeners_;
    for (auto& [id, l] : listeners) l(e.name, e.buildIndex);
}

int Engine::addSceneLoadedListener(SceneLoadedListener l) {
    // Ids count up from 1 and are not handed out again, so an old id cannot remove a newer
    // listener.
    int id = nextListenerId_++;
    sceneListeners_.emplace_back(id, std::move(l));
    return id;
}

void Engine::removeSceneLoadedListener(int id) {
    sceneListeners_.erase(std::remove_if(sceneListeners_.begin(), sceneListeners_.end(),
                                         [id](auto& p) { return p.first == id; }),
                          sceneListeners_.end());
}

// --- Application notifications -----------------------------------------------------------------

namespace {
// Collects the components before the first hook runs, because hooks may create objects and grow
// the vectors walked here. Components enabled by one of these hooks miss the current notification.
template <class F>
void forEachLiveComponent(std::vector<std::unique_ptr<SceneObject>>& objects, F f) {
    std::vector<Component*> live;
    for (auto& o : objects)
        for (auto& c : o->components())
            if (c->isActiveAndEnabled()) live.push_back(c.get());
    for (auto* c : live)
        if (!c->destroyed()) f(c);
}
}  // namespace

void Engine::sendFocus(bool focus) {
    // Set first, so the hooks read the new state from the application.
    app_.hasFocus = focus;
    forEachLiveComponent(objects_, [focus](Component* c) { c->OnApplicationFocus(focus); });
}
void Engine::sendPause(bool paused) {
    forEachLiveComponent(objects_, [paused](Component* c) { c->OnApplicationPause(paused); });
}
void Engine::sendQuit() {
    forEachLiveComponent(objects_, [](Component* c) { c->OnApplicationQuit(); });
}

}  // namespace bw
