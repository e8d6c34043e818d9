// Pooled copies of a template: taken, handed back by Destroy, taken again as the template made them.
#include <gtest/gtest.h>

#include "platform/engine/pool.h"

using namespace bw;

namespace {

struct Hooks : Component {
    int awakes = 0, enables = 0, disables = 0, destroys = 0;
    void Awake() override { ++awakes; }
    void OnEnable() override { ++enables; }
    void OnDisable() override { ++disables; }
    void OnDestroy() override { ++destroys; }
};

struct PoolTest : ::testing::Test {
    Engine engine;
    int builds = 0;
    TemplateRef meteor;
    ObjectPool pool;
    void SetUp() override {
        // A root with a glow shown from the start and a blast shown only when it hits.
        meteor.path = "Meteor";
        meteor.asset = std::make_shared<CodeTemplate>("Meteor", [this](Engine& e, Transform* parent) {
            ++builds;
            SceneObject* o = e.createUnbuilt("Meteor", parent);
            o->AddComponent<Hooks>();
            e.createUnbuilt("Glow", &o->transform());
            e.createUnbuilt("Blast", &o->transform())->SetActive(false);
            return o;
        });
    }
    static SceneObject* child(SceneObject* o, const char* name) {
        return &o->transform().Find(name)->gameObject();
    }
    void seconds(float s) {
        for (float t = 0; t < s; t += 0.1f) engine.step(0.1f);
    }
};

TEST_F(PoolTest, ACopyGoesBackOnDestroyAndComesAgainAsTheTemplateMadeIt) {
    pool.setup(engine, meteor, 2);
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(pool.idleCount(), 2u);
    SceneObject* a = pool.take({1, 200, 3}, Quat::identity());
    ASSERT_NE(a, nullptr);
    auto* hooks = a->GetComponent<Hooks>();
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform().position(), (Vec3{1, 200, 3}));
    EXPECT_EQ(hooks->awakes, 1) << "nothing ran in the copy before it was first taken";
    EXPECT_EQ(hooks->enables, 1);
    EXPECT_FALSE(child(a, "Blast")->activeSelf());
    child(a, "Blast")->SetActive(true);  // it hit something
    child(a, "Glow")->SetActive(false);
    engine.Destroy(a, 1.0f);
    engine.Destroy(a, 1.5f);  // asked twice: one return
    seconds(1.2f);
    EXPECT_FALSE(a->destroyed());
    EXPECT_FALSE(a->activeSelf());
    EXPECT_EQ(hooks->disables, 1);
    EXPECT_EQ(hooks->destroys, 0);
    EXPECT_EQ(pool.idleCount(), 2u);
    // Taken again before the second destroy was due: that one belonged to the last outing.
    SceneObject* again = pool.take({0, 0, 0}, Quat::identity());
    SceneObject* other = pool.take({0, 0, 0}, Quat::identity());
    EXPECT_TRUE(again == a || other == a);
    EXPECT_FALSE(child(a, "Blast")->activeSelf());
    EXPECT_TRUE(child(a, "Glow")->activeSelf());
    seconds(1.0f);
    EXPECT_TRUE(a->activeSelf()) << "a destroy asked in an earlier outing";
    EXPECT_EQ(hooks->awakes, 1);
    EXPECT_EQ(hooks->enables, 2);
    // Both out: a third is built.
    EXPECT_NE(pool.take({0, 0, 0}, Quat::identity()), nullptr);
    EXPECT_EQ(builds, 3);
    EXPECT_EQ(pool.size(), 3u);
}

TEST_F(PoolTest, ACopyUnderAParentLeavesItOnReturnAndOneDestroyedWithItsParentIsForgotten) {
    pool.setup(engine, meteor, 1);
    SceneObject* bus = engine.CreateObject("Bus");
    SceneObject* a = pool.take({0, 0, 0}, Quat::identity(), &bus->transform());
    EXPECT_EQ(a->transform().parent(), &bus->transform());
    engine.Destroy(a);
    engine.step(0.1f);
    EXPECT_EQ(a->transform().parent(), nullptr);
    a = pool.take({0, 0, 0}, Quat::identity(), &bus->transform());
    engine.Destroy(a, 5.0f);  // still waiting when the bus goes
    engine.Destroy(bus);
    engine.step(0.1f);
    EXPECT_EQ(pool.size(), 0u);
    seconds(6.0f);  // the waiting destroy must not reach the freed copy
    SceneObject* b = pool.take({0, 0, 0}, Quat::identity());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(builds, 2);
}

TEST_F(PoolTest, ATimedDestroyOfAChildWhoseParentWentFirstIsDropped) {
    SceneObject* parent = engine.CreateObject("Parent");
    SceneObject* kid = engine.createUnbuilt("Kid", &parent->transform());
    engine.finishBuild(kid);
    engine.Destroy(kid, 2.0f);
    engine.Destroy(parent);
    seconds(3.0f);  // under the sanitizers, reaching the freed child fails here
    EXPECT_EQ(engine.Find("Parent"), nullptr);
}

TEST_F(PoolTest, APoolThatGoesFirstLeavesItsCopiesToBeDestroyedAsUsual) {
    SceneObject* a = nullptr;
    {
        ObjectPool local;
        local.setup(engine, meteor, 1);
        a = local.take({0, 0, 0}, Quat::identity());
    }
    Ref<SceneObject> copy = a;
    engine.Destroy(a);
    engine.step(0.1f);
    EXPECT_FALSE(copy) << "freed, not handed back";
}

}  // namespace
