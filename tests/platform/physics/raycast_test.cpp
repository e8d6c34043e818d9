// Ray casts: the nearest hit, layer masks, triggers, the ignored body, and the mesh primitives.
#include <cmath>

#include "tests/platform/physics/physics_fixture.h"

using namespace bw;
using bw::test::PhysicsTest;

namespace {

using RaycastTest = PhysicsTest;

// Has no Rigidbody, so it is a static collider. It is 1 m thick and centred on z, so a ray along
// +z from the origin meets its face at z - 0.5: a wall at 10 is hit at 9.5.
SceneObject* wall(Engine& e, const char* name, float z, int layer) {
    SceneObject* o = e.CreateObject(name);
    o->setLayer(layer);
    o->transform().setPosition({0, 0, z});
    o->AddComponent<BoxCollider>()->setSize({4, 4, 1});
    return o;
}

// The far wall is made first, so a cast that returned the first collider created would fail. No
// step runs before the rays: a new collider must be found at once.
TEST_F(RaycastTest, HitsTheNearestColliderWithPointNormalAndDistance) {
    wall(engine, "Far", 20, 0);
    wall(engine, "Near", 10, 0);
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.object->name(), "Near");
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9.5f, 1e-3f);
    // The normal is that of the face that was hit and points back against the ray.
    EXPECT_NEAR(hit.normal.z, -1, 1e-4f);
    EXPECT_EQ(hit.rigidbody, nullptr);
    // The face is at 9.5, so a reach of 9 ends half a metre short of it.
    EXPECT_FALSE(world->Raycast({0, 0, 0}, {0, 0, 1}, 9, hit)) << "out of reach";
    EXPECT_FALSE(world->Raycast({0, 0, 0}, {0, 0, -1}, 100, hit)) << "nothing behind";
}

struct MaskCase {
    // Bit n stands for layer n: 1u << 3 selects layer 3, ~0u all of them.
    uint32_t mask;
    bool hitTriggers;
    const char* expected;  // "" for no hit
};

class RaycastMaskTest : public PhysicsTest, public ::testing::WithParamInterface<MaskCase> {};

// Three targets stand in line: the trigger on layer 1 with its face at 4.5, then solid walls on
// layer 2 at 9.5 and layer 3 at 14.5. The nearest one that passes both the mask and the trigger
// flag must win.
TEST_P(RaycastMaskTest, RespectsLayerMaskAndTriggers) {
    BoxCollider* t = trigger("Zone", {0, 0, 5}, {4, 4, 1});
    t->gameObject()->setLayer(1);
    wall(engine, "Layer2", 10, 2);
    wall(engine, "Layer3", 15, 3);
    RaycastHit hit;
    bool got = world->Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, GetParam().mask, GetParam().hitTriggers);
    // hit is read only after a reported hit; otherwise an empty name stands in, which matches the
    // "" of the cases.
    EXPECT_EQ(got ? hit.object->name() : std::string(), GetParam().expected);
}

// The two filters work together: layer 1 alone without triggers hits nothing, although the mask
// selects the zone, and a zero mask hits nothing even with triggers allowed.
INSTANTIATE_TEST_SUITE_P(Masks, RaycastMaskTest,
                         ::testing::Values(MaskCase{~0u, false, "Layer2"}, MaskCase{~0u, true, "Zone"},
                                           MaskCase{1u << 3, false, "Layer3"}, MaskCase{1u << 1, false, ""},
                                           MaskCase{(1u << 1) | (1u << 3), true, "Zone"},
                                           MaskCase{0, true, ""}));

// The body sits on the root and its two boxes on children. A hit must name the child that carries
// the box, while hit.rigidbody gives the body they share.
TEST_F(RaycastTest, ReportsTheChildColliderOfACompoundAndCanIgnoreABody) {
    SceneObject* root = engine.createUnbuilt("Bus", nullptr);
    root->transform().setPosition({0, 0, 10});
    auto* rb = root->AddComponent<Rigidbody>();
    for (int i = 0; i < 2; ++i) {
        SceneObject* part = engine.createUnbuilt(i ? "Rear" : "Front", &root->transform());
        // The front box covers x from 1.5 to 2.5 and the rear one from -2.5 to -1.5, so the rays
        // at 1.8 and -1.8 each pass through just one of them.
        part->transform().setLocalPosition({i ? -2.0f : 2.0f, 0, 0});
        part->AddComponent<BoxCollider>()->setSize({1, 1, 1});
    }
    engine.finishBuild(root);
    // Keeps the body at its height through the step, in line with the rays at y = 0.
    rb->setUseGravity(false);
    wall(engine, "Behind", 20, 0);
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({-1.8f, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.object->name(), "Rear");
    EXPECT_EQ(hit.rigidbody, rb);
    ASSERT_TRUE(world->Raycast({1.8f, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.object->name(), "Front");
    // Ignoring the body leaves out its colliders, so the same ray flies on to the wall. At x = 1.8
    // it still meets it, as the wall reaches 2 m to either side.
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

// The mesh stands at the origin and one ray comes straight down on it. The height and the slope of
// the normal at that point tell the shapes apart.
TEST_P(MeshColliderTest, PrimitivesHaveTheShapeTheirNameSays) {
    const MeshCase& m = GetParam();
    SceneObject* o = engine.CreateObject("Mesh");
    o->AddComponent<MeshCollider>()->setMesh(m.mesh, m.size);
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast(m.from, {0, -1, 0}, 100, hit)) << m.mesh;
    EXPECT_NEAR(hit.point.y, m.expectedY, 2e-3f) << m.mesh;
    EXPECT_NEAR(hit.normal.y, m.normalY, 2e-3f) << m.mesh;
}

// The shapes are centred on their origin: the box's top is at 1 and the cylinder's at 1.5, while
// the plane lies at 0 whatever its y size. The wedge rises 1 over 4, so its normal's up part is 4
// / sqrt(1 + 16), about 0.97. At z = 1.9 it is 0.1 m short of its high end at 0.5, so 0.1 / 4
// lower: 0.475.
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
    // Two triangles make a slope that climbs from y = 0 at z = -10 to y = 2 at z = 10. The two
    // spare indices don't fill a triangle, and they also point past the four vertices.
    o->AddComponent<MeshCollider>()->setTriangles({{-10, 0, -10}, {10, 0, -10}, {10, 2, 10}, {-10, 2, 10}},
                                                  {0, 1, 2, 0, 2, 3, 7, 8});  // the last two are dropped
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
    // Halfway up the slope. The ray comes down on the diagonal that the two triangles share, so it
    // must not slip through between them.
    EXPECT_NEAR(hit.point.y, 1, 1e-3f);
}

TEST_F(RaycastTest, AStaticColliderMovedByItsTransformIsHitWhereItIsNow) {
    SceneObject* w = wall(engine, "Door", 10, 0);
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    // Set directly through the transform; the collider has no body to be moved by.
    w->transform().setPosition({0, 0, 30});
    steps(1);
    ASSERT_TRUE(world->Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_NEAR(hit.distance, 29.5f, 1e-3f);
    w->SetActive(false);
    // No step runs between the deactivation and this ray.
    EXPECT_FALSE(world->Raycast({0, 0, 0}, {0, 0, 1}, 100, hit)) << "a deactivated collider is gone at once";
}

// A static collider that nothing moves costs nothing per step; whatever does move it, its parents, its
// layer or which of its colliders are on must still be seen by the next ray cast.
struct ChangeCase {
    // Printed on failure. The test names use the case's index instead, since these texts contain
    // spaces and commas.
    const char* what;
    // A plain function pointer, which the lambdas of the table can turn into because they capture
    // nothing. It is handed everything that a case may want to change.
    void (*change)(Engine& e, SceneObject* root, SceneObject* door, BoxCollider* front, BoxCollider* back);
    float expected;  // distance to the hit, < 0: none
};

class StaticChangeTest : public PhysicsTest, public ::testing::WithParamInterface<ChangeCase> {};

// Casts the same ray three times: before the change, straight after it and after a step. Where the
// door is still what the ray meets, it is then moved once more, to show that its moves are still
// noticed after the first one was taken.
TEST_P(StaticChangeTest, TheNextRayCastSeesIt) {
    // Root > Mid > Door; the door has a front box at its origin and a back box 5 m behind.
    SceneObject* root = engine.CreateObject("Root");
    // An empty level between root and door, so that moving the root has to reach the collider
    // through more than one parent.
    SceneObject* mid = engine.CreateObject("Mid");
    mid->transform().SetParent(&root->transform());
    SceneObject* door = engine.createUnbuilt("Door", &mid->transform());
    door->transform().setLocalPosition({0, 0, 10});
    auto* front = door->AddComponent<BoxCollider>();
    front->setSize({4, 4, 1});
    auto* back = door->AddComponent<BoxCollider>();
    back->setSize({4, 4, 1});
    // Puts the back box's near face at 10 + 5 - 0.5 = 14.5, hidden behind the front one until that
    // is switched off.
    back->setCenter({0, 0, 5});
    engine.finishBuild(door);
    // Stands behind everything on layer 0: a ray that no longer meets the door stops here, at
    // 59.5.
    wall(engine, "Still", 60, 0);
    RaycastHit hit;
    // The mask 1u takes layer 0 only, which lets the layer case drop the door from the ray.
    ASSERT_TRUE(world->Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, 1u));
    ASSERT_NEAR(hit.distance, 9.5f, 1e-3f);
    GetParam().change(engine, root, door, front, back);
    // No step in between: the ray itself has to take in whatever the change did.
    bool got = world->Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, 1u);
    float expected = GetParam().expected;
    EXPECT_EQ(got, expected >= 0) << GetParam().what;
    // The distance means something only if there was a hit and one was due; a mismatch has already
    // failed above.
    if (got && expected >= 0) {
        EXPECT_NEAR(hit.distance, expected, 1e-3f) << GetParam().what;
    }
    // And once more after a step, which takes the changes.
    steps(1);
    got = world->Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, 1u);
    EXPECT_EQ(got, expected >= 0) << GetParam().what << " after a step";
    if (got && expected >= 0) {
        EXPECT_NEAR(hit.distance, expected, 1e-3f) << GetParam().what << " after a step";
    }
    // A move after the step is reported again (where the door is what the ray meets). Moved once, it
    // is stepped as kinematic: Bullet takes its new pose at the step.
    if (expected < 0 || expected > 50) return;
    // Cases whose ray ended at the wall behind have returned by now, among them the one that
    // destroyed the door, which must not be touched any more. For a door met at 19.5 the next hit
    // is due at 20.5.
    door->transform().Translate({0, 0, 1});
    steps(1);
    ASSERT_TRUE(world->Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, 1u)) << GetParam().what;
    EXPECT_NEAR(hit.distance, expected + 1, 1e-3f) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, StaticChangeTest,
    ::testing::Values(ChangeCase{"its own transform",
                                 [](Engine&, SceneObject*, SceneObject* d, BoxCollider*, BoxCollider*) {
                                     d->transform().setLocalPosition({0, 0, 20});
                                 },
                                 19.5f},
                      ChangeCase{"a grandparent, twice before a sync",
                                 [](Engine&, SceneObject* r, SceneObject*, BoxCollider*, BoxCollider*) {
                                     // Two moves with nothing read in between: the second must
                                     // count, which puts the door at 10 + 10 = 20.
                                     r->transform().setPosition({0, 0, 5});
                                     r->transform().setPosition({0, 0, 10});
                                 },
                                 19.5f},
                      ChangeCase{"a grandparent, read in between",
                                 [](Engine&, SceneObject* r, SceneObject* d, BoxCollider*, BoxCollider*) {
                                     // The same two moves, but the door's position is read after
                                     // the first. The read must not cause the second move to be
                                     // missed.
                                     r->transform().setPosition({0, 0, 5});
                                     (void)d->transform().position();
                                     r->transform().setPosition({0, 0, 10});
                                 },
                                 19.5f},
                      ChangeCase{"a new parent",
                                 [](Engine& e, SceneObject*, SceneObject* d, BoxCollider*, BoxCollider*) {
                                     SceneObject* p = e.CreateObject("Other");
                                     p->transform().setPosition({0, 0, 10});
                                     // With false the door keeps its local 10 m and so lands at 20
                                     // under the new parent. Had it kept its place in the world,
                                     // the hit would stay at 9.5.
                                     d->transform().SetParent(&p->transform(), false);
                                 },
                                 19.5f},
                      ChangeCase{"its layer",
                                 [](Engine&, SceneObject*, SceneObject* d, BoxCollider*, BoxCollider*) {
                                     // Layer 4 is outside the ray's mask, so the ray flies on to
                                     // the wall at 59.5 though the door has not moved.
                                     d->setLayer(4);
                                 },
                                 59.5f},
                      ChangeCase{"the first collider off, then moved",
                                 [](Engine&, SceneObject*, SceneObject* d, BoxCollider* f, BoxCollider*) {
                                     // Leaves the back box alone on the object; it must still
                                     // follow the transform, to 20 + 5 - 0.5 = 24.5.
                                     f->setEnabled(false);
                                     d->transform().setLocalPosition({0, 0, 20});
                                 },
                                 24.5f},
                      ChangeCase{"the last collider off, then moved",
                                 [](Engine&, SceneObject*, SceneObject* d, BoxCollider*, BoxCollider* b) {
                                     // The other way round: the front box is left, and its face
                                     // comes to 19.5.
                                     b->setEnabled(false);
                                     d->transform().setLocalPosition({0, 0, 20});
                                 },
                                 19.5f},
                      ChangeCase{"both off, moved, back on",
                                 [](Engine&, SceneObject*, SceneObject* d, BoxCollider* f, BoxCollider* b) {
                                     // The move happens while the object has no collider switched
                                     // on, so the new place must be picked up when they return.
                                     // They come back in the reverse of the order in which they
                                     // were added.
                                     f->setEnabled(false);
                                     b->setEnabled(false);
                                     d->transform().setLocalPosition({0, 0, 20});
                                     b->setEnabled(true);
                                     f->setEnabled(true);
                                 },
                                 19.5f},
                      ChangeCase{"deactivated, moved, activated",
                                 [](Engine&, SceneObject*, SceneObject* d, BoxCollider*, BoxCollider*) {
                                     // The same for a whole object that is moved while inactive.
                                     d->SetActive(false);
                                     d->transform().setLocalPosition({0, 0, 20});
                                     d->SetActive(true);
                                 },
                                 19.5f},
                      ChangeCase{"its size",
                                 [](Engine&, SceneObject*, SceneObject*, BoxCollider* f, BoxCollider*) {
                                     // The transform stays put and the shape alone changes: 3 m
                                     // thick, its near face is at 10 - 1.5 = 8.5.
                                     f->setSize({4, 4, 3});
                                 },
                                 8.5f},
                      ChangeCase{"destroyed at once",
                                 [](Engine& e, SceneObject*, SceneObject* d, BoxCollider*, BoxCollider*) {
                                     // Both boxes go with the object, and the very next ray must
                                     // already pass through to the wall.
                                     e.DestroyImmediate(d);
                                 },
                                 59.5f}),
    [](const ::testing::TestParamInfo<ChangeCase>& i) { return "Case" + std::to_string(i.index); });

// A ray that cannot hit triggers leaves the triggers that only moved for the next sync; whatever
// comes next (a ray that can hit them, a step) must meet each trigger where it is now.
struct TriggerMoveCase {
    const char* what;
    std::vector<float> moves;  // the gate's z, each followed by a ray that passes triggers
    bool solidToo;             // the gate's object also carries a solid box
    bool stepFirst;            // a step before the ray that can hit triggers
    float expected;            // distance the trigger ray meets the gate at
};

class TriggerMoveTest : public PhysicsTest, public ::testing::WithParamInterface<TriggerMoveCase> {};

// Each move is followed by a ray that passes triggers, which may leave the gate's new pose
// waiting. The test then asks for that pose, first by a ray that can hit triggers, with or without
// a step before it, and finally by a step that has to find the ball inside the gate.
TEST_P(TriggerMoveTest, IsWhereItIsNowForWhateverComesNext) {
    const TriggerMoveCase& c = GetParam();
    wall(engine, "Still", 60, 0);
    BoxCollider* gate = trigger("Gate", {0, 0, 10}, {4, 4, 1});
    // 0.2 m thick and centred in the gate, so its face is at z - 0.1, behind the trigger's at z -
    // 0.5. Rays that pass triggers stop at it, the others meet the trigger first.
    if (c.solidToo) gate->gameObject()->AddComponent<BoxCollider>()->setSize({1, 1, 0.2f});
    Rigidbody* ball = sphere("Ball", {10, 0, 40}, 0.5f);  // off the rays
    // The ball has to stay at (10, 0, 40) until the gate is put onto it at the end.
    ball->setUseGravity(false);
    auto* log = ball->gameObject()->AddComponent<test::ContactLog>();
    // Lets the world take the gate at its first place, so that what follows are moves of a known
    // collider.
    steps(1);
    RaycastHit hit;
    for (float z : c.moves) {
        gate->transform().setPosition({0, 0, z});
        ASSERT_TRUE(world->Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, ~0u, false)) << c.what;
        // For a gate moved to 20 the ray ends at 19.9 on the solid box, or at 59.5 on the wall if
        // there is none.
        EXPECT_NEAR(hit.distance, c.solidToo ? z - 0.1f : 59.5f, 1e-3f) << c.what << ": passes the trigger";
    }
    if (c.stepFirst) steps(1);
    ASSERT_TRUE(world->Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, ~0u, true)) << c.what;
    EXPECT_NEAR(hit.distance, c.expected, 1e-3f) << c.what;
    // With a solid box on the same object, the object alone would not tell which of its two
    // colliders was hit.
    EXPECT_EQ(hit.collider, gate) << c.what;
    // Moved onto the ball after a ray that passes triggers: the next step meets it there.
    gate->transform().setPosition({10, 0, 40});
    // Another ray that passes triggers, cast between the move and the step, so the step can't
    // count on a ray having brought the gate up to date.
    ASSERT_TRUE(world->Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, ~0u, false));
    steps(1);
    // Counted by name because in the case with a solid box the ball can log a collision with the
    // gate as well.
    EXPECT_EQ(log->count("Enter:Gate"), 1u) << c.what;
}

// The three moves end at 25, between the other two places, so a gate left at 20 or 30 would give
// 19.5 or 29.5 instead of 24.5.
INSTANTIATE_TEST_SUITE_P(
    Moves, TriggerMoveTest,
    ::testing::Values(TriggerMoveCase{"moved once", {20}, false, false, 19.5f},
                      TriggerMoveCase{"moved three times between rays", {20, 30, 25}, false, false, 24.5f},
                      TriggerMoveCase{"moved, then a step", {30}, false, true, 29.5f},
                      TriggerMoveCase{"with a solid box on it", {20}, true, false, 19.5f}),
    [](const ::testing::TestParamInfo<TriggerMoveCase>& i) { return "Case" + std::to_string(i.index); });

}  // namespace
