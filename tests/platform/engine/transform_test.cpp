// Local and world placement, parent changes, look-at and rotation about a point.
#include <gtest/gtest.h>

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
