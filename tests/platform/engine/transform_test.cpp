// Local and world placement, parent changes, look-at and rotation about a point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/engine/engine.h"

using namespace bw;

namespace {

void expectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, WorldFollowsParentTranslationRotationAndScale) {
    Engine e;
    Transform& p = e.CreateObject("P")->transform();
    Transform& c = e.CreateObject("C", &p)->transform();
    p.setLocalPosition({10, 0, 0});
    p.setLocalEulerAngles({0, 90, 0});
    p.setLocalScale({2, 2, 2});
    c.setLocalPosition({0, 0, 1});
    expectNear(c.position(), {12, 0, 0});
    expectNear(c.forward(), {1, 0, 0});
    c.setPosition({10, 0, 4});
    expectNear(c.localPosition(), {-2, 0, 0});
}

// Setting a world position under a parent goes through the parent's inverse; it must come out to
// the bit as through the whole inverse matrix, singular parents included (the game's results and the
// determinism hashes rest on it).
TEST(TransformTest, AWorldPositionUnderAParentIsTheInverseMatrixsToTheBit) {
    struct Case {
        Vec3 position, euler, scale, point;
    };
    const Case cases[] = {
        {{10, 0, 0}, {0, 90, 0}, {2, 2, 2}, {10, 0, 4}},
        {{-3.25f, 1.5f, 700.125f}, {12.5f, -33, 71}, {1, 1, 1}, {0.1f, -0.2f, 1e4f}},
        {{0.3f, 0.7f, -0.9f}, {-170, 5, 0.01f}, {0.5f, 3, 1e-3f}, {-1e-3f, 2e5f, 3}},
        {{1, 2, 3}, {0, 0, 0}, {0, 1, 1}, {4, 5, 6}},  // a parent squashed flat: singular
        {{0, 0, 0}, {45, 45, 45}, {-1, 1, 1}, {-0.0f, 0, 0}},
    };
    for (const Case& k : cases) {
        Engine e;
        Transform& p = e.CreateObject("P")->transform();
        Transform& c = e.CreateObject("C", &p)->transform();
        p.setLocalPosition(k.position);
        p.setLocalEulerAngles(k.euler);
        p.setLocalScale(k.scale);
        const Vec3 want = p.worldToLocal().transformPoint(k.point);
        c.setPosition(k.point);
        const Vec3 got = c.localPosition();
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
            << k.point.x << "," << k.point.y << "," << k.point.z << " gave " << got.x << "," << got.y << ","
            << got.z << ", the inverse " << want.x << "," << want.y << "," << want.z;
    }
}

// The inverse of a parent's world matrix is kept for the next child placed under it: asked again,
// after the parent turned in place (the same translation), after it moved by one step of a float and
// from under another parent in between, the answer is still the inverse matrix's to the bit.
TEST(TransformTest, AWorldPositionUnderAParentThatTurnsInPlaceIsStillTheInverseMatrixs) {
    Engine e;
    Transform& p = e.CreateObject("P")->transform();
    Transform& q = e.CreateObject("Q")->transform();
    Transform& c = e.CreateObject("C", &p)->transform();
    Transform& d = e.CreateObject("D", &q)->transform();
    p.setLocalPosition({4.5f, -2, 7});
    q.setLocalPosition({4.5f, -2, 7});
    q.setLocalEulerAngles({0, 30, 0});
    const Vec3 point{1.25f, 3, -8};
    struct Step {
        float yaw;
        float dx;  // added to the parent's x, in steps of a float
        bool other;
    } steps[] = {{10, 0, false}, {10, 0, false}, {11, 0, false}, {11, 0, true}, {11, 0, false},
                 {11, 1, false}, {11, 1, false}, {-80, 0, true}, {10, 0, false}};
    for (const Step& s : steps) {
        p.setLocalEulerAngles({0, s.yaw, 0});
        Vec3 at = p.localPosition();
        for (float k = 0; k < s.dx; ++k) at.x = std::nextafter(at.x, 1e9f);
        p.setLocalPosition(at);
        Transform& parent = s.other ? q : p;
        Transform& child = s.other ? d : c;
        const Vec3 want = parent.worldToLocal().transformPoint(point);
        child.setPosition(point);
        const Vec3 got = child.localPosition();
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0)
            << "yaw " << s.yaw << " gave " << got.x << "," << got.y << "," << got.z << ", the inverse "
            << want.x << "," << want.y << "," << want.z;
    }
}

TEST(TransformTest, ReparentingKeepsOrDropsTheWorldPlacement) {
    Engine e;
    Transform& p = e.CreateObject("P")->transform();
    p.setPosition({5, 0, 0});
    Transform& a = e.CreateObject("A")->transform();
    a.setPosition({1, 2, 3});
    a.SetParent(&p, true);
    expectNear(a.position(), {1, 2, 3});
    expectNear(a.localPosition(), {-4, 2, 3});
    Transform& b = e.CreateObject("B")->transform();
    b.setPosition({1, 2, 3});
    b.SetParent(&p, false);
    expectNear(b.localPosition(), {1, 2, 3});
    expectNear(b.position(), {6, 2, 3});
    b.SetParent(nullptr, true);
    expectNear(b.position(), {6, 2, 3});
}

TEST(TransformTest, EulerAnglesInDegreesRoundTrip) {
    Engine e;
    Transform& t = e.CreateObject("T")->transform();
    for (Vec3 deg : {Vec3{0, 0, 0}, Vec3{10, 20, 30}, Vec3{0, 270, 0}, Vec3{350, 45, 5}}) {
        t.setEulerAngles(deg);
        Vec3 back = t.eulerAngles();
        Quat q1 = Quat::euler(deg), q2 = Quat::euler(back);
        EXPECT_LT(angle(q1, q2), 0.05f) << deg.x << "," << deg.y << "," << deg.z;
    }
    t.setEulerAngles({0, 90, 0});
    expectNear(t.eulerAngles(), {0, 90, 0}, 1e-3f);
}

TEST(TransformTest, LookAtAndRotateAround) {
    Engine e;
    Transform& t = e.CreateObject("T")->transform();
    t.LookAt({10, 0, 0});
    expectNear(t.forward(), {1, 0, 0});
    t.setPosition({1, 0, 0});
    t.setRotation(Quat::identity());
    t.RotateAround({0, 0, 0}, {0, 1, 0}, 90);
    expectNear(t.position(), {0, 0, -1});
    expectNear(t.forward(), {1, 0, 0});
}

// Placing position and rotation together (the physics' write-back, RotateAround) marks the subtree
// changed once; the placement is still the one of setting them one after the other, to the bit, for
// a child under a turned and scaled parent and for one without a parent, and its child follows.
TEST(TransformTest, PositionAndRotationTogetherAreTheTwoSetOneAfterTheOther) {
    struct Case {
        bool parented;
        Vec3 position;
        Vec3 euler;
    } cases[] = {{true, {3.5f, -1, 20}, {10, 200, -33}}, {false, {-7, 0.25f, 1e3f}, {89, 1, 0}}};
    for (const Case& k : cases) {
        Engine e;
        Transform* parents[2] = {nullptr, nullptr};
        Transform* twins[2];
        Transform* kids[2];
        for (int i = 0; i < 2; ++i) {
            if (k.parented) {
                parents[i] = &e.CreateObject("P")->transform();
                parents[i]->setLocalPosition({1, 2, 3});
                parents[i]->setLocalEulerAngles({5, 40, -15});
                parents[i]->setLocalScale({1.5f, 0.5f, 2});
            }
            twins[i] = &e.CreateObject("T", parents[i])->transform();
            kids[i] = &e.CreateObject("K", twins[i])->transform();
            kids[i]->setLocalPosition({0, 1, 0.5f});
            (void)kids[i]->position();  // clean before the change
        }
        Quat q = Quat::euler(k.euler);
        twins[0]->setPosition(k.position);
        twins[0]->setRotation(q);
        twins[1]->setPositionAndRotation(k.position, q);
        for (int round = 0; round < 2; ++round) {
            const Vec3 a = twins[0]->localPosition(), b = twins[1]->localPosition();
            const Quat qa = twins[0]->localRotation(), qb = twins[1]->localRotation();
            const Vec3 ka = kids[0]->position(), kb = kids[1]->position();
            EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "round " << round;
            EXPECT_EQ(std::memcmp(&qa, &qb, sizeof qa), 0) << "round " << round;
            EXPECT_EQ(std::memcmp(&ka, &kb, sizeof ka), 0) << "round " << round;
            // And turning about a point: its position and then its rotation.
            Vec3 about{0.5f, -2, 4};
            Quat r = Quat::angleAxis(37, {0, 1, 0});
            twins[0]->setPosition(about + r * (twins[0]->position() - about));
            twins[0]->setRotation(r * twins[0]->rotation());
            twins[1]->RotateAround(about, {0, 1, 0}, 37);
        }
    }
}

TEST(TransformTest, ActivationFollowsAChangeOfParent) {
    Engine e;
    SceneObject* off = e.CreateObject("Off");
    off->SetActive(false);
    SceneObject* c = e.CreateObject("C");
    c->transform().SetParent(&off->transform());
    EXPECT_FALSE(c->activeInHierarchy());
    c->transform().SetParent(nullptr);
    EXPECT_TRUE(c->activeInHierarchy());
}

}  // namespace
