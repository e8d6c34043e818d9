// Rigid bodies: gravity, resting on the ground, forces by mode, the kinematic switch, moving by
// transform, compound bodies and what stops the world.
#include <cmath>
#include <string>
#include <vector>

#include "tests/platform/physics/physics_fixture.h"

using namespace bw;
using bw::test::PhysicsTest;

namespace {

using BodyTest = PhysicsTest;

// A step is 0.02 s. Adding up the fall in 50 steps, with the velocity updated first, gives 5.00 m
// where the formula gives 4.905 m; the tolerance of 0.15 m leaves room for that difference.
TEST_F(BodyTest, FallsUnderGravityAndComesToRestOnTheGround) {
    ground();
    Rigidbody* rb = box("Crate", {0, 10, 0});
    steps(50);  // 1 s: free fall covers g t^2 / 2
    EXPECT_NEAR(rb->transform().position().y, 10 - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.2f);
    steps(250);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.03f)
        << "a 1 m box rests with its centre half a metre up";
    EXPECT_LT(rb->velocity().length(), 0.05f);
}

TEST_F(BodyTest, WithoutGravityABodyKeepsItsVelocity) {
    Rigidbody* rb = box("Drifter", {0, 5, 0});
    rb->setUseGravity(false);
    rb->setVelocity({2, 0, 0});
    // One second at 2 m/s makes 2 m. Damping would leave the body short of it, and any gravity
    // left over would show in y.
    steps(50);
    EXPECT_NEAR(rb->transform().position().x, 2.0f, 0.01f);
    EXPECT_NEAR(rb->transform().position().y, 5.0f, 1e-4f);
}

struct ForceCase {
    ForceMode mode;
    Vec3 input;
    float expectedVelocityX;  // after one 0.02 s step, 2 kg body, m/s
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

// The body has a mass of 2 kg and no gravity, so the force is the one thing that changes its
// velocity. Force gives 100 * 0.02 / 2 = 1 m/s and Acceleration 10 * 0.02 = 0.2 m/s, whatever the
// mass; Impulse gives 4 / 2 = 2 m/s and VelocityChange its input of 3 m/s.
TEST_P(ForceModeTest, ChangesVelocityAsItsModeSays) {
    const ForceCase& fc = GetParam();
    Rigidbody* rb = box("Body", {0, 5, 0}, {1, 1, 1}, 2);
    rb->setUseGravity(false);
    steps(1);
    rb->AddForce(fc.input, fc.mode);
    steps(1);
    EXPECT_NEAR(rb->velocity().x, fc.expectedVelocityX, 1e-4f);
    // A second step without a new AddForce: a force kept from the last step would raise the
    // velocity again, for Force from 1 to 2 m/s.
    steps(1);
    EXPECT_NEAR(rb->velocity().x, fc.expectedVelocityX, 1e-4f) << "a force acts in one step only";
}

INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, {100, 0, 0}, 100 * 0.02f / 2},
                                           ForceCase{ForceMode::Acceleration, {10, 0, 0}, 10 * 0.02f},
                                           ForceCase{ForceMode::Impulse, {4, 0, 0}, 2},
                                           ForceCase{ForceMode::VelocityChange, {3, 0, 0}, 3}));

TEST_F(BodyTest, RelativeForceAndTorqueUseTheBodysOwnAxes) {
    Rigidbody* rb = box("Turned", {0, 5, 0}, {1, 1, 1}, 1);
    rb->setUseGravity(false);
    rb->transform().setRotation(Quat::euler(0, 90, 0));  // its forward is world +x
    // Steps once after the turn, so the body has its new rotation before the relative force and
    // torque are turned into world axes.
    steps(1);
    // VelocityChange leaves mass and inertia out of the result, so the expected speeds are simply
    // the inputs, turned by 90 degrees.
    rb->AddRelativeForce({0, 0, 1}, ForceMode::VelocityChange);
    rb->AddRelativeTorque({1, 0, 0}, ForceMode::VelocityChange);  // about its own x: world -z
    steps(1);
    EXPECT_NEAR(rb->velocity().x, 1, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 0, 1e-4f);
    EXPECT_NEAR(rb->angularVelocity().z, -1, 1e-3f);
}

TEST_F(BodyTest, KinematicSwitchFreezesTheBodyWhereItIsAndReleasesIt) {
    ground();
    Rigidbody* rb = box("Crate", {0, 20, 0});
    // After 0.6 s the crate has fallen about 1.8 m and is moving fast, so the switch has a real
    // velocity to clear.
    steps(30);
    Vec3 frozenAt = rb->transform().position();
    ASSERT_LT(frozenAt.y, 19.0f);
    rb->setIsKinematic(true);
    EXPECT_EQ(rb->velocity(), Vec3{});
    steps(100);
    // Compared exactly, without a tolerance: even a small drift over the 100 steps would fail.
    EXPECT_EQ(rb->transform().position(), frozenAt) << "a kinematic body stops where it is";
    rb->AddForce({0, 1000, 0}, ForceMode::Impulse);
    steps(10);
    EXPECT_EQ(rb->transform().position(), frozenAt) << "forces do not move a kinematic body";
    rb->setIsKinematic(false);
    // In 0.4 s a fall from rest covers about 0.8 m. Had the impulse been stored while the body was
    // kinematic, it would now shoot upwards.
    steps(20);
    EXPECT_LT(rb->transform().position().y, frozenAt.y - 0.5f) << "released, it falls again";
}

TEST_F(BodyTest, AKinematicBodyFollowsItsTransformAndPushesWhatItMeets) {
    ground();
    Rigidbody* pusher = box("Pusher", {-3, 0.5f, 0}, {1, 1, 4}, 1);
    pusher->setIsKinematic(true);
    Rigidbody* crate = box("Crate", {0, 0.5f, 0}, {1, 1, 1}, 1);
    steps(10);
    // 100 moves of 0.04 m take the pusher from x = -3 to 1, at 2 m/s. The next target is worked
    // out from the transform, so a step has to follow each move for the position to advance.
    for (int i = 0; i < 100; ++i) {
        pusher->MovePosition(pusher->transform().position() + Vec3{0.04f, 0, 0});
        steps(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-4f);
    // The pusher's front face ends at x = 1.5, so a 1 m crate touching it has its centre near 2;
    // one that was passed through would still be at 0.
    EXPECT_GT(crate->transform().position().x, 1.4f) << "the crate is pushed ahead";
}

TEST_F(BodyTest, MovingADynamicBodysTransformTeleportsIt) {
    ground();
    Rigidbody* rb = box("Crate", {0, 0.5f, 0});
    steps(20);
    rb->transform().setPosition({30, 5, -4});
    // One step is enough to see that the new place was taken over and not pulled back to the old
    // one. Height below 5 shows that the body is still dynamic and began to fall from there.
    steps(1);
    EXPECT_NEAR(rb->transform().position().x, 30, 1e-4f);
    EXPECT_NEAR(rb->transform().position().z, -4, 1e-4f);
    EXPECT_LT(rb->transform().position().y, 5.0f);
}

TEST_F(BodyTest, CollidersOnChildrenMakeOneCompoundBody) {
    ground();
    // The object stays unbuilt until finishBuild, so the body and the colliders on both children
    // are in place before any of them starts working.
    SceneObject* root = engine.createUnbuilt("Cart", nullptr);
    root->transform().setPosition({0, 3, 0});
    auto* rb = root->AddComponent<Rigidbody>();
    rb->setMass(10);
    for (float x : {-1.0f, 1.0f}) {
        SceneObject* leg = engine.createUnbuilt(x < 0 ? "LegL" : "LegR", &root->transform());
        leg->transform().setLocalPosition({x, -1, 0});
        leg->AddComponent<BoxCollider>()->setSize({0.4f, 0.4f, 0.4f});
    }
    engine.finishBuild(root);
    steps(200);
    // The legs' centres are 1 m below the root and half a leg is 0.2 m, so the root stands at 1.2.
    // The root has no collider of its own: without the legs the cart would fall on through the
    // ground.
    EXPECT_NEAR(root->transform().position().y, 1.2f, 0.03f) << "it stands on its two legs";
    EXPECT_NEAR(root->transform().eulerAngles().z, 0, 1.0f);
    auto* leg = root->transform().Find("LegL")->gameObject().GetComponent<BoxCollider>();
    // The collider sits on a child without a Rigidbody, so its body has to be found further up, on
    // the root.
    EXPECT_EQ(leg->attachedRigidbody(), rb);
}

TEST_F(BodyTest, CentreOfMassDecidesWhetherAnOverhangingPlankTips) {
    ground({2, 1, 2});  // top at y = 0, edge at x = 1
    // A 4 m plank from x = -0.5 to 3.5: its middle is beyond the edge, a centre of mass moved
    // 1.8 m back sits over the ground.
    Rigidbody* tips = box("Tips", {1.5f, 0.1f, 0}, {4, 0.2f, 0.5f}, 5);
    // At z = 0.8 with a width of 0.5 m, this plank starts 0.3 m clear of the other one, so the
    // tipping plank does not carry it along.
    Rigidbody* stays = box("Stays", {1.5f, 0.1f, 0.8f}, {4, 0.2f, 0.5f}, 5);
    stays->setCenterOfMass({-1.8f, 0, 0});
    steps(150);
    EXPECT_LT(tips->transform().position().y, -1.0f);
    EXPECT_NEAR(stays->transform().position().y, 0.1f, 0.05f);
    // The centre of mass is given in the body's own space: 1.5 - 1.8 = -0.3 in the world, well
    // inside the edge at x = 1.
    EXPECT_NEAR(stays->worldCenterOfMass().x, -0.3f, 0.05f);
}

TEST_F(BodyTest, AStaticColliderMovedByItsTransformCarriesBodies) {
    SceneObject* lift = ground({4, 1, 4});
    Rigidbody* crate = box("Crate", {0, 0.5f, 0});
    steps(30);
    // 50 moves of 0.02 m raise the ground by 1 m, at 1 m/s. The crate's transform is not touched,
    // so it gets from 0.5 to 1.5 only by being carried through contact.
    for (int i = 0; i < 50; ++i) {
        lift->transform().setPosition(lift->transform().position() + Vec3{0, 0.02f, 0});
        steps(1);
    }
    EXPECT_NEAR(crate->transform().position().y, 1.5f, 0.05f) << "the lift raised it by a metre";
}

TEST_F(BodyTest, AnInterpolatedBodyMovesEveryFrameOthersOnlyInFramesWithAStep) {
    // 60 frames a second over 50 steps a second: one frame in six has no step.
    Rigidbody* smooth = box("Smooth", {0, 5, 0});
    Rigidbody* plain = box("Plain", {0, 5, 5});
    smooth->setInterpolate(true);
    for (Rigidbody* rb : {smooth, plain}) {
        rb->setUseGravity(false);
        rb->setVelocity({3, 0, 0});
    }
    // The first frames are left out of the measurement, so the start of the motion does not count
    // towards the least and the greatest move.
    engine.stepFrames(3);
    int plainStill = 0;
    // Both start on the far side of the expected 0.05 m, so the first measured frame replaces
    // them.
    float least = 1, most = 0;
    for (int i = 0; i < 60; ++i) {
        float s0 = smooth->transform().position().x, p0 = plain->transform().position().x;
        engine.stepFrames(1);
        float ds = smooth->transform().position().x - s0;
        least = std::min(least, ds);
        most = std::max(most, ds);
        // An exact comparison is right here, since without a step nothing writes the position. 60
        // frames hold about 50 steps, so some 10 frames stand still; 9 allows for where the
        // counting begins.
        if (plain->transform().position().x == p0) ++plainStill;
    }
    EXPECT_GE(plainStill, 9);
    // At 3 m/s a frame of 1/60 s makes 0.05 m. Without smoothing, a frame would move the body by a
    // whole step of 0.06 m or not at all, and both are outside the tolerance.
    EXPECT_NEAR(least, 3.0f / 60, 0.005f) << "the smoothed body moves the same each frame";
    EXPECT_NEAR(most, 3.0f / 60, 0.005f);
    EXPECT_EQ(smooth->velocity(), plain->velocity()) << "the physics itself is the same";
    // Interpolation writes this same transform each frame, so a position set from outside must be
    // recognised as a move and not be overwritten by the next smoothed one. The tolerance covers
    // the 0.05 m the body travels in that frame.
    smooth->transform().setPosition({-20, 5, 0});
    engine.stepFrames(1);
    EXPECT_NEAR(smooth->transform().position().x, -20, 0.1f) << "moving it by hand still wins";
}

TEST_F(BodyTest, TimeScaleZeroRunsNoStep) {
    Rigidbody* rb = box("Crate", {0, 10, 0});
    engine.stepFrames(10);
    uint64_t before = world->stepCount();
    Vec3 at = rb->transform().position();
    engine.time().timeScale = 0;
    engine.stepFrames(60);
    // The frames themselves go on at time scale 0, so the step counter is what shows that physics
    // stood still. A body at rest would not prove it, which is why the crate is still falling.
    EXPECT_EQ(world->stepCount(), before);
    EXPECT_EQ(rb->transform().position(), at);
    engine.time().timeScale = 1;
    // Three frames at 60 a second cover 50 ms, more than one step of 20 ms.
    engine.stepFrames(3);
    EXPECT_GT(world->stepCount(), before);
}

TEST_F(BodyTest, LayerMatrixLetsBodiesPassThrough) {
    SceneObject* g = ground();
    g->setLayer(3);
    Rigidbody* ghost = box("Ghost", {0, 2, 0});
    ghost->gameObject()->setLayer(4);
    Rigidbody* solid = box("Solid", {5, 2, 0});
    world->setLayerCollision(3, 4, false);
    // Set as (3, 4) and asked as (4, 3): the matrix is symmetric, so the order of the layers must
    // not matter.
    EXPECT_FALSE(world->layersCollide(4, 3));
    steps(100);
    EXPECT_LT(ghost->transform().position().y, -5.0f) << "layer 4 falls through layer 3";
    // The control: the same ground still holds a body whose layer was not switched off, so the
    // ghost did not fall because the ground stopped working.
    EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.05f);
}

TEST_F(BodyTest, ADisabledBodyLeavesItsCollidersStaticAndComesBackMoving) {
    ground();
    Rigidbody* rb = box("Crate", {0, 3, 0});
    steps(5);
    rb->setEnabled(false);
    Vec3 at = rb->transform().position();
    steps(50);
    EXPECT_EQ(rb->transform().position(), at);
    // The collider stays on the object and no longer belongs to a body while the Rigidbody is
    // disabled, so code that reads attachedRigidbody must expect null here.
    EXPECT_EQ(rb->gameObject()->GetComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    rb->setEnabled(true);
    // Two seconds are plenty to fall the remaining 2.5 m and settle, which proves that the
    // collider belongs to a moving body again.
    steps(100);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.03f);
}

TEST_F(BodyTest, ASceneChangeGivesAFreshWorldAndKeepsSurvivors) {
    engine.addScene({"A", 0, [](Engine& e) {
                         SceneObject* g = e.CreateObject("Ground");
                         g->transform().setPosition({0, -0.5f, 0});
                         g->AddComponent<BoxCollider>()->setSize({50, 1, 50});
                     }});
    engine.addScene({"B", 1, [](Engine& e) {
                         SceneObject* g = e.CreateObject("Floor");
                         g->transform().setPosition({0, -10.5f, 0});
                         g->AddComponent<BoxCollider>()->setSize({50, 1, 50});
                     }});
    engine.LoadSceneNow("A");
    Rigidbody* rb = box("Bus", {0, 2, 0});
    // Has to come before the change of scene, which clears away the objects that are not marked.
    // The crate was made outside a scene's builder, while A's ground goes with its scene.
    engine.DontDestroyOnLoad(rb->gameObject());
    steps(100);
    EXPECT_NEAR(rb->transform().position().y, 0.5f, 0.03f);
    engine.LoadScene("B");
    // Floor B has its top at y = -10, so the box ends at -9.5. It gets there only if A's ground
    // has left the physics world and the crate has been carried over into the new one; 3 s cover
    // the fall of 10 m.
    steps(150);
    EXPECT_NEAR(rb->transform().position().y, -9.5f, 0.05f) << "it dropped onto the new scene's floor";
}

// A kinematic body without colliders (a standing figure's limb) is left out of the steps and ray casts
// until something brings it back into play; whatever does must work as it would for any body.
struct LimbCase {
    const char* what;
    // The last argument comes in as the limb and may be replaced by the body the ray should meet,
    // with null for ground without a body. A plain function pointer takes lambdas without
    // captures, so whatever a change needs is passed in.
    void (*change)(Engine& e, Rigidbody* limb, Rigidbody*& hit);
    // Steps between the change and the ray. With 0 the ray must already see the change, without a
    // step in between to bring it in.
    int steps;
    uint32_t mask;
    float expected;  // distance of the downward ray's hit from y = 10, < 0: none
};

class StandingLimbTest : public PhysicsTest, public ::testing::WithParamInterface<LimbCase> {};

TEST_P(StandingLimbTest, ComesBackIntoPlayWhenItGetsACollider) {
    ground();
    std::vector<Rigidbody*> limbs;
    for (int i = 0; i < 3; ++i) {
        SceneObject* o = engine.CreateObject("Limb" + std::to_string(i));
        // The limbs stand 4 m apart and the ray goes down at x = 0, so only the first is in its
        // way. The others stay without colliders throughout.
        o->transform().setPosition({static_cast<float>(i) * 4.0f, 3, 0});
        auto* rb = o->AddComponent<Rigidbody>();
        rb->setIsKinematic(true);
        limbs.push_back(rb);
    }
    // Lets the limbs go through some steps without colliders first, so the change meets bodies
    // that are already left out and not freshly made ones.
    steps(3);
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0, 10, 0}, {0, -1, 0}, 20, hit));
    ASSERT_EQ(hit.object->name(), "Ground") << "a limb without colliders meets nothing";
    Rigidbody* expectedBody = limbs[0];
    GetParam().change(engine, limbs[0], expectedBody);
    steps(GetParam().steps);
    bool got = world->Raycast({0, 10, 0}, {0, -1, 0}, 20, hit, GetParam().mask);
    ASSERT_EQ(got, GetParam().expected >= 0) << GetParam().what;
    if (!got) return;
    EXPECT_NEAR(hit.distance, GetParam().expected, 0.05f) << GetParam().what;
    EXPECT_EQ(hit.rigidbody, expectedBody) << GetParam().what;
}

// Adds a 1 m box, so the top of a limb at height y is at y + 0.5, which the expected distances
// below build on.
void addBox(Rigidbody* rb) { rb->gameObject()->AddComponent<BoxCollider>()->setSize({1, 1, 1}); }

// Distances count down from y = 10. A limb at 3 has its top at 3.5, giving 6.5, and at 5 it gives
// 4.5. A box at rest on the ground has its top at 1, giving 9, and the bare ground gives 10. The
// 120 steps are 2.4 s, ample for the fall of 2.5 m.
INSTANTIATE_TEST_SUITE_P(
    Ways, StandingLimbTest,
    ::testing::Values(LimbCase{"a collider, hit at once",
                               [](Engine&, Rigidbody* l, Rigidbody*&) { addBox(l); }, 0, ~0u, 6.5f},
                      LimbCase{"a collider, then moved by its transform",
                               [](Engine&, Rigidbody* l, Rigidbody*&) {
                                   addBox(l);
                                   l->transform().setPosition({0, 5, 0});
                               },
                               1, ~0u, 4.5f},
                      LimbCase{"a collider and made dynamic: it falls",
                               [](Engine&, Rigidbody* l, Rigidbody*&) {
                                   addBox(l);
                                   l->setIsKinematic(false);
                               },
                               120, ~0u, 9.0f},
                      LimbCase{"a new layer, a step, then a collider: on the new layer",
                               [](Engine& e, Rigidbody* l, Rigidbody*&) {
                                   l->gameObject()->setLayer(5);
                                   // The step comes between the new layer and the collider, so the
                                   // layer changes while the limb is left out. The collider added
                                   // afterwards must still take the current layer, not the one the
                                   // body was made with.
                                   e.step(e.time().fixedDeltaTime);
                                   addBox(l);
                               },
                               1, 1u << 5, 6.5f},
                      LimbCase{"a new layer, a step, then a collider: not on the old one",
                               [](Engine& e, Rigidbody* l, Rigidbody*& hit) {
                                   l->gameObject()->setLayer(5);
                                   e.step(e.time().fixedDeltaTime);
                                   addBox(l);
                                   hit = nullptr;  // the ground
                               },
                               1, 1u << 0, 10.0f},
                      LimbCase{"destroyed, and its slot taken by a falling crate",
                               [](Engine& e, Rigidbody* l, Rigidbody*& hit) {
                                   e.Destroy(l->gameObject());
                                   // The step lets the destruction finish before the crate is
                                   // made, so the crate can take over what the limb held. The
                                   // limb's pointer must not be used from here on, which is why
                                   // the expected body is replaced below.
                                   e.step(e.time().fixedDeltaTime);
                                   SceneObject* o = e.createUnbuilt("Crate", nullptr);
                                   o->transform().setPosition({0, 3, 0});
                                   o->AddComponent<BoxCollider>()->setSize({1, 1, 1});
                                   hit = o->AddComponent<Rigidbody>();
                                   e.finishBuild(o);
                               },
                               120, ~0u, 9.0f}));

}  // namespace
