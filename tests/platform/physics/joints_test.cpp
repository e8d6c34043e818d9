// Character joints: a jointed chain hangs from a fixed point and settles, the swing limit holds a
// link out of the vertical, joined bodies do not collide with each other, and a joint of two
// kinematic bodies or of a destroyed body does nothing.
#include <algorithm>
#include <cmath>
#include <new>

#include "tests/platform/physics/physics_fixture.h"

using namespace bw;
using bw::test::PhysicsTest;

namespace {

struct JointTest : PhysicsTest {
    // A fixed (kinematic) anchor block at the origin, 5 m up.
    Rigidbody* anchorBody() {
        Rigidbody* a = box("Anchor", {0, 5, 0}, {0.2f, 0.2f, 0.2f});
        a->setIsKinematic(true);
        return a;
    }
    // A 0.5 m link whose top end is at `top`, lying along `dir`, joined there to `to`.
    CharacterJoint* link(const std::string& name, Vec3 top, Vec3 dir, Rigidbody* to, float swing,
                         float twist = 10) {
        Vec3 d = dir.normalized();
        SceneObject* o = engine.createUnbuilt(name, nullptr);
        o->transform().setPosition(top + d * 0.25f);
        o->transform().setRotation(Quat::lookRotation(d, std::fabs(d.y) > 0.9f ? Vec3{0, 0, 1} : Vec3::up()));
        o->AddComponent<BoxCollider>()->setSize({0.1f, 0.1f, 0.5f});
        o->AddComponent<Rigidbody>()->setMass(2);
        auto* j = o->AddComponent<CharacterJoint>();
        j->connectedBody = to;
        j->anchor = {0, 0, -0.25f};
        j->axis = {0, 0, 1};
        j->swingLimit = swing;
        j->twistLimit = twist;
        engine.finishBuild(o);
        return j;
    }
    static float angleBetween(Vec3 a, Vec3 b) {
        float c = std::clamp(dot(a.normalized(), b.normalized()), -1.0f, 1.0f);
        return std::acos(c) * 180.0f / 3.14159265f;
    }
};

TEST_F(JointTest, AChainHangsFromItsAnchorAndSettles) {
    Rigidbody* anchor = anchorBody();
    // Three links pointing sideways: the chain swings down and comes to rest hanging.
    Vec3 side{1, 0, 0};
    Rigidbody* parent = anchor;
    Vec3 top{0, 5, 0};
    CharacterJoint* joints[3];
    for (int i = 0; i < 3; ++i) {
        joints[i] = link("Link" + std::to_string(i), top, side, parent, 170, 10);
        parent = joints[i]->gameObject()->GetComponent<Rigidbody>();
        top = top + side * 0.5f;
    }
    for (auto* j : joints) {  // air and the joints' friction take the swing out
        j->gameObject()->GetComponent<Rigidbody>()->setDrag(1.5f);
        j->gameObject()->GetComponent<Rigidbody>()->setAngularDrag(3);
    }
    steps(50);
    EXPECT_LT(joints[2]->transform().position().y, 4.6f) << "the chain swings down";
    steps(600);  // 12 s
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        Rigidbody* rb = joints[i]->gameObject()->GetComponent<Rigidbody>();
        Vec3 p = rb->transform().position();
        EXPECT_NEAR(p.x, 0, 0.08f) << "below the anchor";
        EXPECT_NEAR(p.y, 5 - 0.25f - 0.5f * static_cast<float>(i), 0.06f) << "each link half a metre lower";
        EXPECT_LT(rb->velocity().length(), 0.05f) << "at rest";
    }
    // The links stay joined end to end: each top is where the link above ends.
    EXPECT_NEAR(anchor->transform().position().y, 5, 1e-4f);
}

TEST_F(JointTest, TheSwingLimitHoldsALinkOutOfTheVertical) {
    struct Case {
        float swing;     // degrees
        float expected;  // degrees from its rest direction once settled
    };
    for (const Case& c : {Case{20, 20}, Case{45, 45}, Case{120, 90}}) {
        SCOPED_TRACE(c.swing);
        TearDown();
        engine.~Engine();
        new (&engine) Engine();
        SetUp();
        Rigidbody* anchor = anchorBody();
        CharacterJoint* j = link("Arm", {0, 5, 0}, {1, 0, 0}, anchor, c.swing);
        j->gameObject()->GetComponent<Rigidbody>()->setDrag(1.5f);
        j->gameObject()->GetComponent<Rigidbody>()->setAngularDrag(3);
        steps(400);
        EXPECT_NEAR(angleBetween(j->worldAxis(), j->restWorldAxis()), c.expected, 4.0f);
        EXPECT_NEAR(angleBetween(j->worldAxis(), {0, -1, 0}), 90 - c.expected, 4.0f);
    }
}

TEST_F(JointTest, JoinedBodiesDoNotCollideWithEachOther) {
    Rigidbody* anchor = anchorBody();
    anchor->setIsKinematic(false);
    anchor->setUseGravity(false);
    // Overlapping from the start: joined, they neither push apart nor report contacts.
    CharacterJoint* j = link("Overlap", {0, 5, 0}, {0, -1, 0}, anchor, 10);
    auto* log = j->gameObject()->AddComponent<bw::test::ContactLog>();
    j->gameObject()->GetComponent<Rigidbody>()->setUseGravity(false);
    steps(50);
    EXPECT_TRUE(log->calls.empty());
    EXPECT_LT(anchor->velocity().length(), 0.01f);
}

// The anchor holds the link and carries it along when it is moved, whether or not the anchor has a
// collider of its own (a kinematic body without one takes no part in the world until a joint to a
// moving body needs it), and also once its collider is switched off while the link hangs from it.
TEST_F(JointTest, AMovedKinematicAnchorCarriesItsLinkWithOrWithoutACollider) {
    enum class Anchor { WithCollider, WithoutCollider, ColliderOffLater };
    for (Anchor kind : {Anchor::WithCollider, Anchor::WithoutCollider, Anchor::ColliderOffLater}) {
        SCOPED_TRACE(static_cast<int>(kind));
        TearDown();
        engine.~Engine();
        new (&engine) Engine();
        SetUp();
        Rigidbody* anchor = anchorBody();
        auto* own = anchor->gameObject()->GetComponent<BoxCollider>();
        if (kind == Anchor::WithoutCollider) own->setEnabled(false);
        CharacterJoint* j = link("Link", {0, 5, 0}, {0, -1, 0}, anchor, 30);
        Rigidbody* rb = j->gameObject()->GetComponent<Rigidbody>();
        rb->setDrag(1.5f);
        rb->setAngularDrag(3);
        steps(50);
        if (kind == Anchor::ColliderOffLater) own->setEnabled(false);
        for (int i = 1; i <= 100; ++i) {  // 2 m sideways in 2 s
            anchor->transform().setPosition({0.02f * static_cast<float>(i), 5, 0});
            steps(1);
        }
        steps(400);
        Vec3 p = rb->transform().position();
        EXPECT_NEAR(p.x, 2.0f, 0.08f) << "hanging below the anchor's new place";
        EXPECT_NEAR(p.y, 4.75f, 0.06f);
    }
}

TEST_F(JointTest, KinematicOrMissingBodiesMakeTheJointDoNothing) {
    Rigidbody* anchor = anchorBody();
    CharacterJoint* j = link("Limb", {0, 5, 0}, {1, 0, 0}, anchor, 10);
    Rigidbody* limb = j->gameObject()->GetComponent<Rigidbody>();
    limb->setIsKinematic(true);
    steps(20);
    EXPECT_NEAR(limb->transform().position().x, 0.25f, 1e-4f) << "two kinematic bodies stay put";
    limb->setIsKinematic(false);
    steps(20);
    EXPECT_NEAR(angleBetween(j->worldAxis(), j->restWorldAxis()), 10, 8.0f) << "joined again once it moves";
    engine.Destroy(anchor->gameObject());
    steps(60);  // the body it was joined to is gone: it falls free, and nothing crashes
    EXPECT_LT(limb->transform().position().y, 3.5f);
}

TEST_F(JointTest, AJointLeftOutTakesANewConnectedBodyAtTheNextStep) {
    Rigidbody* anchor = anchorBody();
    CharacterJoint* j = link("Limb", {0, 5, 0}, {1, 0, 0}, anchor, 10);
    j->gameObject()->GetComponent<Rigidbody>()->setIsKinematic(true);
    Rigidbody* weight = box("Weight", {-0.3f, 5, 0}, {0.2f, 0.2f, 0.2f});
    weight->setIsKinematic(true);
    steps(10);  // both pairs kinematic: the joint is left out, step after step
    weight->setIsKinematic(false);
    steps(15);
    EXPECT_LT(weight->transform().position().y, 4.9f) << "not joined yet: it falls";
    // Nothing else changes: only the joint's other end.
    j->connectedBody = weight;
    steps(60);
    EXPECT_GT(weight->transform().position().y, 3.5f) << "held by the limb";
}

}  // namespace
