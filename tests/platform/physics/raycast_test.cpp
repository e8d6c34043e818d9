// Ray casts: the nearest hit, layer masks, triggers, the ignored body, and the mesh primitives.
#include <cmath>

#include "tests/platform/physics/physics_fixture.h"

using namespace bw;
using bw::test::PhysicsTest;

namespace {

using RaycastTest = PhysicsTest;

SceneObject* wall(Engine& e, const char* name, float z, int layer) {
    SceneObject* o = e.CreateObject(name);
    o->setLayer(layer);
    o->transform().setPosition({0, 0, z});
    o->AddComponent<BoxCollider>()->setSize({4, 4, 1});
    return o;
}

TEST_F(RaycastTest, HitsTheNearestColliderWithPointNormalAndDistance) {
    wall(engine, "Far", 20, 0);
    wall(engine, "Near", 10, 0);
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.object->name(), "Near");
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_FALSE(world->Raycast({0, 0, 0}, {0, 0, 1}, 9, hit)) << "out of reach";
    EXPECT_FALSE(world->Raycast({0, 0, 0}, {0, 0, -1}, 100, hit)) << "nothing behind";
}

struct MaskCase {
    uint32_t mask;
    bool hitTriggers;
    const char* expected;  // "" for no hit
};

class RaycastMaskTest : public PhysicsTest, public ::testing::WithParamInterface<MaskCase> {};

TEST_P(RaycastMaskTest, RespectsLayerMaskAndTriggers) {
    BoxCollider* t = trigger("Zone", {0, 0, 5}, {4, 4, 1});
    t->gameObject()->setLayer(1);
    wall(engine, "Layer2", 10, 2);
    wall(engine, "Layer3", 15, 3);
    RaycastHit hit;
    bool got = world->Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, GetParam().mask, GetParam().hitTriggers);
    EXPECT_EQ(got ? hit.object->name() : std::string(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Masks, RaycastMaskTest,
                         ::testing::Values(MaskCase{~0u, false, "Layer2"}, MaskCase{~0u, true, "Zone"},
                                           MaskCase{1u << 3, false, "Layer3"}, MaskCase{1u << 1, false, ""},
                                           MaskCase{(1u << 1) | (1u << 3), true, "Zone"},
                                           MaskCase{0, true, ""}));

TEST_F(RaycastTest, ReportsTheChildColliderOfACompoundAndCanIgnoreABody) {
    SceneObject* root = engine.createUnbuilt("Bus", nullptr);
    root->transform().setPosition({0, 0, 10});
    auto* rb = root->AddComponent<Rigidbody>();
    for (int i = 0; i < 2; ++i) {
        SceneObject* part = engine.createUnbuilt(i ? "Rear" : "Front", &root->transform());
        part->transform().setLocalPosition({i ? -2.0f : 2.0f, 0, 0});
        part->AddComponent<BoxCollider>()->setSize({1, 1, 1});
    }
    engine.finishBuild(root);
    rb->setUseGravity(false);
    wall(engine, "Behind", 20, 0);
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({-1.8f, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.object->name(), "Rear");
    EXPECT_EQ(hit.rigidbody, rb);
    ASSERT_TRUE(world->Raycast({1.8f, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.object->name(), "Front");
    ASSERT_TRUE(world->Raycast({1.8f, 0, 0}, {0, 0, 1}, 100, hit, ~0u, false, rb));
    EXPECT_EQ(hit.object->name(), "Behind");
}

struct MeshCase {
    const char* mesh;
    Vec3 size;
    Vec3 from;        // straight down from here
    float expectedY;  // where the ray meets it
    float normalY;    // the normal's up part there
};

class MeshColliderTest : public PhysicsTest, public ::testing::WithParamInterface<MeshCase> {};

TEST_P(MeshColliderTest, PrimitivesHaveTheShapeTheirNameSays) {
    const MeshCase& m = GetParam();
    SceneObject* o = engine.CreateObject("Mesh");
    o->AddComponent<MeshCollider>()->setMesh(m.mesh, m.size);
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast(m.from, {0, -1, 0}, 100, hit)) << m.mesh;
    EXPECT_NEAR(hit.point.y, m.expectedY, 2e-3f) << m.mesh;
    EXPECT_NEAR(hit.normal.y, m.normalY, 2e-3f) << m.mesh;
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, MeshColliderTest,
    ::testing::Values(MeshCase{"box", {2, 2, 2}, {0, 10, 0}, 1, 1},
                      MeshCase{"plane", {100, 1, 100}, {40, 10, -40}, 0, 1},
                      // a 4 m long, 1 m high ramp: at its middle it is half a metre above its base
                      MeshCase{"wedge", {3, 1, 4}, {0, 10, 0}, 0, 4 / std::sqrt(17.0f)},
                      MeshCase{"wedge", {3, 1, 4}, {0, 10, 1.9f}, 0.5f - 0.1f / 4, 4 / std::sqrt(17.0f)},
                      MeshCase{"cylinder", {2, 3, 2}, {0, 10, 0}, 1.5f, 1}));

TEST_F(RaycastTest, ExplicitTrianglesMakeTheGround) {
    SceneObject* o = engine.CreateObject("Terrain");
    o->AddComponent<MeshCollider>()->setTriangles({{-10, 0, -10}, {10, 0, -10}, {10, 2, 10}, {-10, 2, 10}},
                                                  {0, 1, 2, 0, 2, 3, 7, 8});  // the last two are dropped
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_NEAR(hit.point.y, 1, 1e-3f);
}

TEST_F(RaycastTest, AStaticColliderMovedByItsTransformIsHitWhereItIsNow) {
    SceneObject* w = wall(engine, "Door", 10, 0);
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    w->transform().setPosition({0, 0, 30});
    steps(1);
    ASSERT_TRUE(world->Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 29.5f, 1e-3f);
    w->SetActive(false);
    EXPECT_FALSE(world->Raycast({0, 0, 0}, {0, 0, 1}, 100, hit)) << "a deactivated collider is gone at once";
}

}  // namespace
