// Scenes, survivors across scene changes and object templates.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"

using namespace bw;

namespace {

// Steps an engine frame by frame through scene switches and template loads and checks which
// objects and delayed calls are still alive. The fixture registers two scenes that each build one
// named object, then starts in the first, so looking up StartThing or MenuThing tells which scene
// is in place. Counter is the probe: its tick is called by name through the delayed calls, and a
// rising count shows that they still run. This total is shared by the tests here and not reset
// between them, so compare it with an earlier reading, not with a fixed number.
int gTicks = 0;

struct Counter : Component {
    int ticks = 0;
    int value = 0;
    void tick() {
        ++ticks;
        ++gTicks;
    }
    static void methods(Methods<Counter>& m) { m("tick", &Counter::tick); }
};

struct SceneTest : ::testing::Test {
    Engine engine;
    std::vector<std::pair<std::string, int>> loaded;
    void SetUp() override {
        engine.addScene(
            {"Start", 0, [](Engine& e) { e.CreateObject("StartThing")->AddComponent<Counter>(); }});
        engine.addScene({"MainMenu", 1, [](Engine& e) { e.CreateObject("MenuThing"); }});
        engine.addSceneLoadedListener([this](const std::string& n, int i) { loaded.emplace_back(n, i); });
        engine.LoadSceneNow("Start");
    }
};

TEST_F(SceneTest, AsyncLoadKeepsTheOldSceneAndItsDelayedCallsRunningUntilTheSwitch) {
    // The request is made inside a hook, as the game does; the switch comes at the end of the next frame.
    struct Loader : Component {
        std::shared_ptr<AsyncOperation> op;
        void Update() override {
            // Update runs again in the frame of the switch; without the check it would ask for a
            // second load and replace the operation under test.
            if (!op) op = engine().LoadSceneAsync("MainMenu");
        }
    };
    auto* c = engine.Find("StartThing")->GetComponent<Counter>();
    c->InvokeRepeating("tick", 0, 1.0f / 60);
    auto* loader = engine.Find("StartThing")->AddComponent<Loader>();
    engine.DontDestroyOnLoad(engine.CreateObject("Holder"));
    engine.stepFrames(1);
    // Copied out because the loader dies with StartThing in the switch, and the operation is still
    // read after that.
    auto op = loader->op;
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone);
    ASSERT_NE(engine.Find("StartThing"), nullptr) << "the old scene survives the request's frame";
    // The global total is compared, not the component's own count, since the component is gone by
    // the time of the second reading.
    int ticksAtRequest = gTicks;
    engine.stepFrames(1);
    EXPECT_GT(gTicks, ticksAtRequest) << "its delayed calls ran in the frame of the switch";
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine.Find("StartThing"), nullptr);
    EXPECT_NE(engine.Find("MenuThing"), nullptr);
    EXPECT_EQ(loaded.back(), (std::pair<std::string, int>{"MainMenu", 1}));
    EXPECT_EQ(engine.activeSceneIndex(), 1);
}

TEST_F(SceneTest, AsyncLoadWaitsWhileActivationIsHeld) {
    auto op = engine.LoadSceneAsync(1);
    // Set before any frame is stepped, so the load cannot complete first; progress then rests at
    // 0.9 until activation is allowed.
    op->allowSceneActivation = false;
    engine.stepFrames(5);
    EXPECT_FALSE(op->isDone);
    EXPECT_NEAR(op->progress, 0.9f, 1e-6);
    op->allowSceneActivation = true;
    engine.stepFrames(1);
    EXPECT_TRUE(op->isDone);
}

TEST_F(SceneTest, SurvivorsMoveOverWithTheirChildrenAndDelayedCalls) {
    SceneObject* keep = engine.CreateObject("Keeper");
    engine.CreateObject("KeeperChild", &keep->transform());
    auto* c = keep->AddComponent<Counter>();
    c->InvokeRepeating("tick", 0.5f, 0.5f);
    engine.DontDestroyOnLoad(keep);
    engine.LoadScene("MainMenu");
    engine.stepFrames(1);
    EXPECT_EQ(engine.Find("StartThing"), nullptr);
    // Comparing the pointer shows that the very same object moved over, not a new one with its
    // name.
    EXPECT_EQ(engine.Find("Keeper"), keep);
    EXPECT_NE(engine.Find("Keeper/KeeperChild"), nullptr);
    // With calls every 0.5 s, those due at 0.5 and 1.0 have both passed by now.
    engine.stepSeconds(1.01);
    EXPECT_GE(c->ticks, 2);
}

TEST_F(SceneTest, UnknownSceneIsRefusedAndNothingChanges) {
    EXPECT_FALSE(engine.LoadScene("Nowhere"));
    EXPECT_EQ(engine.LoadSceneAsync("Nowhere"), nullptr);
    // Two frames give a switch queued by mistake the time to show itself.
    engine.stepFrames(2);
    EXPECT_EQ(engine.activeSceneName(), "Start");
}

TEST(Templates, TwoInstancesAreIndependentAndAsyncLoadTakesAFrame) {
    Engine engine;
    int builds = 0;
    engine.setTemplateLoader([&](std::string_view path) -> std::shared_ptr<ObjectTemplate> {
        // Any other path yields null, which is how the test gets a failed load for Buses/B99.
        if (path != "Buses/B1") return nullptr;
        return std::make_shared<CodeTemplate>("Buses/B1", [&](Engine& e, Transform* parent) {
            ++builds;
            SceneObject* o = e.createUnbuilt("Bus", parent);
            e.createUnbuilt("Door", &o->transform());
            o->AddComponent<Counter>();
            return o;
        });
    });
    auto req = engine.LoadAsync("Buses/B1");
    EXPECT_FALSE(req->isDone);
    engine.stepFrames(1);
    ASSERT_TRUE(req->isDone);
    ASSERT_TRUE(req->asset);
    SceneObject* a = engine.Instantiate(req->asset);
    SceneObject* b = engine.Instantiate(req->asset, {5, 0, 0}, Quat::identity());
    ASSERT_NE(a, b);
    // Writing 7 to one instance and still reading 0 from the other shows that they share no
    // component.
    a->GetComponent<Counter>()->value = 7;
    EXPECT_EQ(b->GetComponent<Counter>()->value, 0);
    EXPECT_EQ(b->transform().position(), (Vec3{5, 0, 0}));
    EXPECT_NE(a->transform().Find("Door"), b->transform().Find("Door"));
    EXPECT_FALSE(engine.Load("Buses/B99"));
    EXPECT_EQ(engine.Instantiate(engine.Load("Buses/B99")), nullptr);
    engine.Release("Buses/B1");
    EXPECT_TRUE(engine.Load("Buses/B1"));  // loads again on demand
}

}  // namespace
