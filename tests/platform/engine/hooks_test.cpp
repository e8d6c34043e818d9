// Order of component hooks through every transition, including objects switched inside hooks.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"

using namespace bw;

namespace {

// Points at the running HookTest's trace and is null elsewhere, so the Tracers in the plain tests
// at the end record nothing.
std::vector<std::string>* gTrace = nullptr;

struct Tracer : Component {
    std::string id = "T";
    void rec(const char* h) {
        if (gTrace) gTrace->push_back(id + "." + h);
    }
    void Awake() override { rec("Awake"); }
    void OnEnable() override { rec("OnEnable"); }
    void Start() override { rec("Start"); }
    void Update() override { rec("Update"); }
    void LateUpdate() override { rec("LateUpdate"); }
    void OnDisable() override { rec("OnDisable"); }
    void OnDestroy() override { rec("OnDestroy"); }
};

struct HookTest : ::testing::Test {
    Engine engine;
    // Declared after the engine and therefore destroyed before it. TearDown clears gTrace ahead of
    // both, so a hook run while the engine goes cannot write into a dead vector.
    std::vector<std::string> trace;
    void SetUp() override { gTrace = &trace; }
    void TearDown() override { gTrace = nullptr; }
    // The order matters: the active flag, the component and its id are all set before finishBuild,
    // which is where Awake and OnEnable run. An id set later would leave the first entries under
    // "T".
    Tracer* make(const char* id, Transform* parent = nullptr, bool active = true) {
        SceneObject* o = engine.createUnbuilt(id, parent);
        o->SetActive(active);
        auto* t = o->AddComponent<Tracer>();
        t->id = id;
        engine.finishBuild(o);
        return t;
    }
    // Hands over the entries and leaves the trace empty, so each call returns only what ran since
    // the one before.
    std::vector<std::string> take() { return std::exchange(trace, {}); }
};

using Trace = std::vector<std::string>;

TEST_F(HookTest, ActiveObjectRunsCreatedEnabledThenFirstFrameBeforeEveryFrame) {
    make("A");
    EXPECT_EQ(take(), (Trace{"A.Awake", "A.OnEnable"}));
    engine.stepFrames(2);
    // Start appears once, ahead of the first Update; the second frame has only Update and
    // LateUpdate.
    EXPECT_EQ(take(), (Trace{"A.Start", "A.Update", "A.LateUpdate", "A.Update", "A.LateUpdate"}));
}

TEST_F(HookTest, InactiveObjectGetsNothingUntilActivated) {
    Tracer* t = make("A", nullptr, false);
    engine.stepFrames(2);
    EXPECT_TRUE(take().empty());
    t->gameObject()->SetActive(true);
    // Both hooks have run inside SetActive, before any frame is stepped. Start waits for the next
    // frame.
    EXPECT_EQ(take(), (Trace{"A.Awake", "A.OnEnable"}));
    engine.stepFrames(1);
    EXPECT_EQ(take(), (Trace{"A.Start", "A.Update", "A.LateUpdate"}));
}

TEST_F(HookTest, DeactivateAndReactivateRunsEnabledAgainButNotCreatedOrFirstFrame) {
    Tracer* t = make("A");
    engine.stepFrames(1);
    take();
    t->gameObject()->SetActive(false);
    // A frame spent inactive, which must add nothing to the trace.
    engine.stepFrames(1);
    t->gameObject()->SetActive(true);
    engine.stepFrames(1);
    EXPECT_EQ(take(), (Trace{"A.OnDisable", "A.OnEnable", "A.Update", "A.LateUpdate"}));
}

TEST_F(HookTest, ParentDeactivationReachesChildrenAndKeepsTheirOwnFlag) {
    Tracer* p = make("P");
    Tracer* c = make("C", &p->transform());
    engine.stepFrames(1);
    take();
    p->gameObject()->SetActive(false);
    // The two flags part here: the child is off in the hierarchy because its parent is, while its
    // own flag still says on.
    EXPECT_FALSE(c->gameObject()->activeInHierarchy());
    EXPECT_TRUE(c->gameObject()->activeSelf());
    EXPECT_EQ(take(), (Trace{"P.OnDisable", "C.OnDisable"}));
    engine.stepFrames(1);
    EXPECT_TRUE(take().empty());
}

// A component that switches another object during its Update.
struct Switcher : Component {
    Ref<SceneObject> target;
    bool to = false;
    bool done = false;
    void Update() override {
        if (!done && target) target->SetActive(to);
        // Set on the first Update even without a target, so the switch is tried once at most.
        done = true;
        // Recorded after the switch, so the hooks that SetActive runs on the target stand before
        // S.Update in the trace.
        if (gTrace) gTrace->push_back("S.Update");
    }
};

TEST_F(HookTest, DeactivatedInsideAHookSkipsItsPendingEveryFrameHook) {
    // S is made before B so that its Update comes first. The other way round, B would have had its
    // Update before being switched off.
    SceneObject* s = engine.CreateObject("S");
    auto* sw = s->AddComponent<Switcher>();
    Tracer* b = make("B");
    sw->target = b->gameObject();
    sw->to = false;
    engine.stepFrames(1);
    // Every first-frame hook runs before any every-frame hook; S then switches B off before B's turn.
    EXPECT_EQ(take(), (Trace{"B.Awake", "B.OnEnable", "B.Start", "B.OnDisable", "S.Update"}));
}

TEST_F(HookTest, ActivatedInsideAHookStartsNextFrameWithoutDoubling) {
    SceneObject* s = engine.CreateObject("S");
    auto* sw = s->AddComponent<Switcher>();
    Tracer* b = make("B", nullptr, false);
    sw->target = b->gameObject();
    sw->to = true;
    engine.stepFrames(1);
    EXPECT_EQ(take(), (Trace{"B.Awake", "B.OnEnable", "S.Update"}))
        << "enabled inside Update: no late hook before its first-frame hook has run";
    engine.stepFrames(1);
    // B, switched on during the last frame, now gets its Start before any Update of this frame,
    // S's included.
    EXPECT_EQ(take(), (Trace{"B.Start", "S.Update", "B.Update", "B.LateUpdate"}));
}

struct Toggler : Component {
    Ref<SceneObject> target;
    void Update() override {
        // No check for null and no done flag: the target must be set before the first frame, and
        // the toggle repeats in every Update.
        target->SetActive(false);
        target->SetActive(true);
    }
};

TEST_F(HookTest, OffAndOnInOneHookNeitherSkipsNorDoublesEveryFrameHook) {
    SceneObject* s = engine.CreateObject("S");
    auto* tg = s->AddComponent<Toggler>();
    Tracer* b = make("B");
    tg->target = b->gameObject();
    engine.stepFrames(1);
    // Drops the first frame, with its Awake and Start entries, so that the next one shows the
    // toggle alone.
    take();
    engine.stepFrames(1);
    EXPECT_EQ(take(), (Trace{"B.OnDisable", "B.OnEnable", "B.Update", "B.LateUpdate"}));
}

TEST_F(HookTest, DestroyHappensAtTheEndOfTheFrameWithDisabledThenDestroyed) {
    Tracer* p = make("P");
    make("C", &p->transform());
    engine.stepFrames(1);
    take();
    Ref<Tracer> ref = p;
    engine.Destroy(p->gameObject());
    EXPECT_TRUE(ref);  // still there until the frame ends
    engine.stepFrames(1);
    // The destroy was asked before this frame, yet the whole frame still runs for both. Then the
    // parent and child are both disabled before either gets OnDestroy, parent first in each step.
    EXPECT_EQ(take(), (Trace{"P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate", "P.OnDisable",
                             "C.OnDisable", "P.OnDestroy", "C.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(HookTest, DisabledComponentGetsNoHooksButItsObjectStaysActive) {
    Tracer* a = make("A");
    engine.stepFrames(1);
    take();
    a->setEnabled(false);
    engine.stepFrames(1);
    a->setEnabled(true);
    engine.stepFrames(1);
    EXPECT_EQ(take(), (Trace{"A.OnDisable", "A.OnEnable", "A.Update", "A.LateUpdate"}));
}

TEST_F(HookTest, ComponentStartedDisabledGetsCreatedButNotEnabled) {
    SceneObject* o = engine.createUnbuilt("A", nullptr);
    auto* t = o->AddComponent<Tracer>();
    t->id = "A";
    // Switched off before finishBuild, so Awake still runs but OnEnable does not. Start is held
    // back too, until the first frame after the component is enabled.
    t->setEnabled(false);
    engine.finishBuild(o);
    engine.stepFrames(1);
    EXPECT_EQ(take(), (Trace{"A.Awake"}));
    t->setEnabled(true);
    engine.stepFrames(1);
    EXPECT_EQ(take(), (Trace{"A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}));
}

TEST(References, ReadAsAbsentOnceTheTargetIsDestroyed) {
    Engine engine;
    SceneObject* o = engine.CreateObject("X");
    auto* t = o->AddComponent<Tracer>();
    // Being static, it outlives the local engine, so it is set to null at the end of the test.
    static Ref<Tracer> registration;  // like a game static
    registration = t;
    Ref<SceneObject> obj = o;
    // Two references to one object: both must read as absent, not just the first.
    std::vector<Ref<SceneObject>> list{o, o};
    engine.Destroy(o);
    engine.stepFrames(1);
    EXPECT_FALSE(registration);
    EXPECT_FALSE(obj);
    for (auto& r : list) EXPECT_TRUE(r == nullptr);
    registration = nullptr;
}

TEST(Find, ByNamePathTagAndType) {
    Engine engine;
    SceneObject* root = engine.CreateObject("Canvas");
    SceneObject* child = engine.CreateObject("Button", &root->transform());
    child->setTag("Player");
    child->AddComponent<Tracer>();
    SceneObject* hidden = engine.CreateObject("Hidden");
    // Inactive objects are passed over by Find and by FindObjectOfType, unless the latter is given
    // true.
    hidden->SetActive(false);
    hidden->AddComponent<Switcher>();
    EXPECT_EQ(engine.Find("Button"), child);
    // A path names the parent and then the child, with a slash between; the bare name finds the
    // same nested object.
    EXPECT_EQ(engine.Find("Canvas/Button"), child);
    EXPECT_EQ(engine.Find("Hidden"), nullptr);
    EXPECT_EQ(engine.FindWithTag("Player"), child);
    EXPECT_NE(engine.FindObjectOfType<Tracer>(), nullptr);
    EXPECT_EQ(engine.FindObjectOfType<Switcher>(), nullptr);
    EXPECT_NE(engine.FindObjectOfType<Switcher>(true), nullptr);
}

}  // namespace
