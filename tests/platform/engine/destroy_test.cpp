// Timed destroys (Destroy(obj, delay)) against what can happen while they wait, and the destroy loop's limit.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"

using namespace bw;

namespace {

// Lives outside the components because they are gone by the time a test reads it. SetUp sets it
// back to zero, as the tests may share one process.
int gDestroyed = 0;

struct Mortal : Component {
    void OnDestroy() override { ++gDestroyed; }
};

// Every destroyed one makes another and destroys it: the destroy loop never settles.
struct Hydra : Component {
    void OnDestroy() override {
        // This runs while the loop is destroying the previous one, so each round leaves a new
        // object for the next.
        SceneObject* next = engine().CreateObject("Hydra");
        next->AddComponent<Hydra>();
        engine().Destroy(next);
    }
};

struct TimedDestroyTest : ::testing::Test {
    Engine engine;
    void SetUp() override {
        gDestroyed = 0;
        // First creates nothing, so objectCount sees only what a test made. Second creates one
        // object by which a test can tell that the switch happened.
        engine.addScene({"First", 0, [](Engine&) {}});
        engine.addScene({"Second", 1, [](Engine& e) { e.CreateObject("SecondThing"); }});
        engine.LoadSceneNow("First");
    }
    // Each object carries one Mortal, so gDestroyed counts objects. The pointer returned is raw: a
    // test that looks at the object after its destroy must hold it in a Ref, which then reads as
    // absent.
    SceneObject* make(const char* name, SceneObject* parent = nullptr) {
        SceneObject* o = engine.CreateObject(name, parent ? &parent->transform() : nullptr);
        o->AddComponent<Mortal>();
        return o;
    }
};

TEST_F(TimedDestroyTest, GoesAtTheEndOfTheFrameItsTimeComesIn) {
    Ref<SceneObject> o = make("Later");
    engine.Destroy(o.get(), 0.5f);
    engine.stepSeconds(0.45);
    EXPECT_TRUE(o);
    // 0.45 s was short of the 0.5 s delay; this brings the total to 0.55 s.
    engine.stepSeconds(0.1);
    EXPECT_FALSE(o);
    EXPECT_EQ(gDestroyed, 1);
}

TEST_F(TimedDestroyTest, AChildWaitingGoesWithItsParentAndOnlyOnce) {
    SceneObject* parent = make("Parent");
    Ref<SceneObject> child = make("Child", parent);
    engine.Destroy(child.get(), 1.0f);
    engine.Destroy(parent);
    engine.stepFrames(1);
    EXPECT_FALSE(child);
    // One for the parent and one for the child, whose own 1 s wait has hardly begun.
    EXPECT_EQ(gDestroyed, 2);
    engine.stepSeconds(1.5);  // the child's own time passes: nothing is destroyed twice
    EXPECT_EQ(gDestroyed, 2);
    EXPECT_EQ(engine.objectCount(), 0u);
}

TEST_F(TimedDestroyTest, AParentWaitingOutlivesAChildDestroyedNow) {
    Ref<SceneObject> parent = make("Parent");
    Ref<SceneObject> child = make("Child", parent.get());
    engine.Destroy(parent.get(), 1.0f);
    engine.Destroy(child.get());
    engine.stepFrames(1);
    EXPECT_FALSE(child);
    EXPECT_TRUE(parent);
    engine.stepSeconds(1.1);
    EXPECT_FALSE(parent);
    // The child counted once when it went, and was not counted again with its parent.
    EXPECT_EQ(gDestroyed, 2);
}

TEST_F(TimedDestroyTest, AnInactiveObjectGoesAtItsTimeWithoutHooks) {
    Ref<SceneObject> o = make("Asleep");
    // This one was active when made and so has been awake. The next is switched off before it gets
    // its component and is finished, so it never wakes.
    o->SetActive(false);
    SceneObject* never = engine.createUnbuilt("NeverActive", nullptr);
    never->SetActive(false);
    never->AddComponent<Mortal>();
    engine.finishBuild(never);
    Ref<SceneObject> neverRef = never;
    engine.Destroy(o.get(), 0.5f);
    engine.Destroy(never, 0.5f);
    engine.stepSeconds(0.4);
    EXPECT_TRUE(o);
    EXPECT_TRUE(neverRef);
    // 0.4 s left both waiting; 0.6 s in total is past their 0.5 s.
    engine.stepSeconds(0.2);
    EXPECT_FALSE(o);
    EXPECT_FALSE(neverRef);
    EXPECT_EQ(gDestroyed, 1) << "OnDestroy for the one that was awake, not for the one that never was";
}

TEST_F(TimedDestroyTest, ASceneSwitchInBetweenTakesTheObjectAndASurvivorStillGoesAtItsTime) {
    Ref<SceneObject> inScene = make("InScene");
    Ref<SceneObject> survivor = make("Survivor");
    engine.DontDestroyOnLoad(survivor.get());
    engine.Destroy(inScene.get(), 1.0f);
    engine.Destroy(survivor.get(), 1.0f);
    engine.stepSeconds(0.5);
    // The switch is looked for only after a frame has been stepped, unlike LoadSceneNow in SetUp.
    engine.LoadScene("Second");
    engine.stepFrames(1);
    EXPECT_FALSE(inScene) << "gone with its scene";
    EXPECT_TRUE(survivor);
    EXPECT_NE(engine.Find("SecondThing"), nullptr);
    EXPECT_EQ(gDestroyed, 1);
    // With the 0.5 s before the switch this passes 1 s, so the survivor's wait goes on across
    // scenes and does not start over.
    engine.stepSeconds(0.6);
    EXPECT_FALSE(survivor);
    EXPECT_EQ(gDestroyed, 2);
    EXPECT_NE(engine.Find("SecondThing"), nullptr);
}

#if defined(BW_ASSERTS) && BW_ASSERTS
TEST(DestroyLoopDeathTest, DestroysThatNeverSettleStopTheProgramInsteadOfStayingQueued) {
    // The threadsafe style runs the test program anew for the dying child instead of only forking
    // it. The text "64 rounds" is then looked for in what the child wrote to stderr.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            Engine engine;
            SceneObject* first = engine.CreateObject("Hydra");
            first->AddComponent<Hydra>();
            engine.Destroy(first);
            engine.stepFrames(1);
        },
        "64 rounds");
}
#endif

}  // namespace
