// The world's own ray path (a tree of the static objects and a list of the rest) against Bullet's
// rayTest over its broadphase: the same hit to the bit for every ray, mask and trigger setting, with
// the level's scenery and with ten times as much; and, where two objects are hit at exactly the same
// distance, the one that entered the world first, however the rest of the world changes.
#include <btBulletDynamicsCommon.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/physics/detail/world_impl.h"
#include "tests/platform/physics/physics_fixture.h"

using namespace bw;
using bw::physics::detail::Access;
using bw::physics::detail::RayCallback;
using bw::physics::detail::SceneWorld;
using bw::physics::detail::WorldImpl;
using bw::test::PhysicsTest;

namespace {

struct RayCase {
    Vec3 from, to;
};

struct Filter {
    uint32_t mask;
    bool triggers;
    bool skipBus;
};

constexpr Filter kFilters[] = {{~0u, false, false},
                               {~0u, true, false},
                               {~0u, false, true},
                               {1u << 2, true, false},
                               {(1u << 0) | (1u << 3), false, true},
                               {0, true, false}};

struct SceneRaysTest : PhysicsTest {
    Rigidbody* bus = nullptr;
    Rigidbody* lift = nullptr;
    SceneObject* door = nullptr;

    SceneObject* solid(const std::string& name, Vec3 pos, int layer, int shape) {
        SceneObject* o = engine.CreateObject(name);
        o->setLayer(layer);
        o->transform().setPosition(pos);
        o->transform().setRotation(Quat::euler(0, 17.0f * static_cast<float>(shape), 0));
        switch (shape % 5) {
            case 0:
                o->AddComponent<BoxCollider>()->setSize({3, 2, 4});
                break;
            case 1:
                o->AddComponent<SphereCollider>()->setRadius(1.5f);
                break;
            case 2:
                o->AddComponent<CylinderCollider>()->setRadius(1);
                break;
            case 3:
                o->AddComponent<CapsuleCollider>()->setHeight(3);
                break;
            default:
                o->AddComponent<MeshCollider>()->setMesh("wedge", {3, 1, 4});
                break;
        }
        return o;
    }

    // A small level: ground and a ramp, scattered scenery on four layers, a moving body made of two
    // boxes, a kinematic lift, a static door moved (so stepped as kinematic), triggers, a sleeping crate.
    void level() {
        ground();
        SceneObject* ramp = engine.CreateObject("Ramp");
        ramp->transform().setPosition({-12, 0, 6});
        ramp->AddComponent<MeshCollider>()->setMesh("wedge", {6, 2, 8});
        for (int i = 0; i < 24; ++i) {
            const float x = static_cast<float>((i * 37) % 60) - 30,
                        z = static_cast<float>((i * 53) % 60) - 30;
            solid("Scenery" + std::to_string(i), {x, 1.5f, z}, i % 4, i);
        }
        SceneObject* b = engine.createUnbuilt("Bus", nullptr);
        b->transform().setPosition({2, 3, -3});
        b->setLayer(3);
        bus = b->AddComponent<Rigidbody>();
        for (int i = 0; i < 2; ++i) {
            SceneObject* part = engine.createUnbuilt(i ? "BusRear" : "BusFront", &b->transform());
            part->transform().setLocalPosition({0, 0, i ? -2.5f : 2.5f});
            part->AddComponent<BoxCollider>()->setSize({2.5f, 2, 5});
        }
        engine.finishBuild(b);
        lift = box("Lift", {8, 2, 8}, {3, 0.5f, 3});
        lift->setIsKinematic(true);
        door = solid("Door", {-6, 2, -10}, 0, 0);
        trigger("StopZone", {0, 1, 0}, {6, 2, 6})->gameObject()->setLayer(2);
        trigger("Coin", {10, 1, -10}, {1, 1, 1});
        box("Crate", {-20, 0.5f, -20});
        steps(2);
        door->transform().setPosition({-6, 2, -12});
        lift->transform().setPosition({8, 2.5f, 8});
        steps(150);  // the crate falls asleep, the bus settles on the ground
    }

    // Copies of the scenery, `copies` times 500 m apart along x, and as many again inside the level
    // (shifted up and sideways), so both far and near scenery reshape Bullet's trees.
    void moreScenery(int copies) {
        for (int k = 1; k <= copies; ++k) {
            for (int i = 0; i < 24; ++i) {
                const float x = static_cast<float>((i * 37) % 60) - 30,
                            z = static_cast<float>((i * 53) % 60) - 30;
                solid("Far" + std::to_string(k) + "_" + std::to_string(i),
                      {x + 500.0f * static_cast<float>(k), 1.5f, z}, i % 4, i);
                const float s = static_cast<float>(k);
                solid("Near" + std::to_string(k) + "_" + std::to_string(i),
                      {x + 2.37f * s, 1.5f + 3 * s, z + 1.21f * s}, i % 4, i + k);
            }
        }
        steps(3);
    }

    std::vector<RayCase> rays() const {
        std::vector<RayCase> out;
        // Straight down over the level (wheel rays and the camera's floor ray), through everything.
        for (int i = -32; i <= 32; i += 4)
            for (int j = -32; j <= 32; j += 4) {
                const float x = static_cast<float>(i) + 0.3f, z = static_cast<float>(j) - 0.2f;
                out.push_back({{x, 70, z}, {x, -5, z}});
            }
        // Level with the scenery along both axes, and slanted (the camera's ray from the bus back to it).
        for (int k = -30; k <= 30; k += 3) {
            const float c = static_cast<float>(k) + 0.1f;
            out.push_back({{-40, 1.5f, c}, {40, 1.5f, c}});
            out.push_back({{c, 2.2f, 40}, {c, 2.2f, -40}});
            out.push_back({{c, 12, -35}, {-c, 0.2f, 35}});
        }
        // Short rays starting inside objects, from the bus's middle, and rays that meet nothing.
        out.push_back({{2, 3, -3}, {2, -1, -3}});
        out.push_back({{2, 3, -3}, {30, 3, -3}});
        out.push_back({{0, 1, 0}, {0, 1, 0.5f}});
        out.push_back({{-20, 0.5f, -20}, {-20, -3, -20}});
        out.push_back({{0, 50, 0}, {0, 80, 0}});
        out.push_back({{100, 5, 100}, {120, 5, 130}});
        return out;
    }

    // Every ray under every filter, through both paths; returns the number of rays that hit. With
    // `near`, ours goes through that gathered list (rays without triggers only).
    int compare(const SceneWorld::Nearby* near = nullptr) {
        WorldImpl& w = Access::impl(*world);
        w.sync();
        int hits = 0;
        for (const RayCase& r : rays()) {
            for (const Filter& f : kFilters) {
                if (near && f.triggers) continue;
                const btVector3 from(r.from.x, r.from.y, r.from.z), to(r.to.x, r.to.y, r.to.z);
                const btCollisionObject* skip =
                    f.skipBus ? physics::detail::Access::body(*world, slotOf(*bus)) : nullptr;
                RayCallback bullet(from, to, f.mask, f.triggers, skip);
                w.world->rayTest(from, to, bullet);
                RayCallback ours(from, to, f.mask, f.triggers, skip);
                if (near)
                    w.world->castRayNear(*near, from, to, ours);
                else
                    w.world->castRay(from, to, ours, f.triggers);
                char where[160];
                std::snprintf(where, sizeof where, "ray (%g %g %g)-(%g %g %g) mask %x triggers %d skip %d",
                              r.from.x, r.from.y, r.from.z, r.to.x, r.to.y, r.to.z, f.mask, f.triggers,
                              f.skipBus);
                EXPECT_EQ(ours.hasHit(), bullet.hasHit()) << where;
                if (!bullet.hasHit() || !ours.hasHit()) continue;
                ++hits;
                EXPECT_EQ(ours.m_collisionObject, bullet.m_collisionObject) << where;
                EXPECT_EQ(ours.child, bullet.child) << where;
                EXPECT_EQ(ours.m_closestHitFraction, bullet.m_closestHitFraction) << where;
                for (int i = 0; i < 3; ++i) {
                    EXPECT_EQ(ours.m_hitNormalWorld[i], bullet.m_hitNormalWorld[i]) << where;
                    EXPECT_EQ(ours.m_hitPointWorld[i], bullet.m_hitPointWorld[i]) << where;
                }
            }
        }
        return hits;
    }

    static int slotOf(const Rigidbody& rb) { return Access::slot(rb); }
};

TEST_F(SceneRaysTest, HitsWhatBulletsOwnRayTestHits) {
    level();
    const int hits = compare();
    EXPECT_GT(hits, 300) << "the rays are meant to meet things";
}

TEST_F(SceneRaysTest, HitsWhatBulletsOwnRayTestHitsWithTenTimesTheScenery) {
    level();
    moreScenery(9);
    compare();
    // And after some of it went again (the tree is rebuilt without it) and the door moved once more.
    for (int k = 0; k < 60; ++k)
        if (SceneObject* o = engine.Find("Near3_" + std::to_string(k % 24))) engine.Destroy(o);
    door->transform().setPosition({-6, 2, -9});
    steps(1);
    compare();
}

// A vehicle's wheel rays go through what was gathered around them once per step.
TEST_F(SceneRaysTest, RaysThroughAGatheredListHitWhatBulletsOwnRayTestHits) {
    level();
    moreScenery(2);
    WorldImpl& w = Access::impl(*world);
    w.sync();
    SceneWorld::Nearby near;
    w.world->gather({-20, -6, -20}, {20, 12, 20}, near);
    EXPECT_GT(near.found.size(), 5u);
    EXPECT_GT(compare(&near), 100);  // rays inside the box through the list, the rest the full way

    // Whatever comes, goes or moves after the gathering is still seen.
    const btVector3 from(-10.3f, 11, 10.2f), to(-10.3f, -5, 10.2f);
    auto firstHit = [&]() -> std::string {
        RayCallback cb(from, to, ~0u, false, nullptr);
        w.world->castRayNear(near, from, to, cb);
        if (!cb.hasHit()) return "";
        return static_cast<const Component*>(cb.m_collisionObject->getUserPointer())->gameObject()->name();
    };
    const std::string before = firstHit();
    w.world->gather({-20, -6, -20}, {20, 12, 20}, near);
    SceneObject* roof = engine.CreateObject("Roof");
    roof->transform().setPosition({-10, 10, 10});
    roof->AddComponent<BoxCollider>()->setSize({2, 0.5f, 2});
    w.sync();
    EXPECT_EQ(firstHit(), "Roof") << "a collider that came after the gathering";
    w.world->gather({-20, -6, -20}, {20, 12, 20}, near);
    engine.Destroy(roof);
    steps(1);
    EXPECT_EQ(firstHit(), before) << "one that went";
    w.world->gather({-20, -6, -20}, {20, 12, 20}, near);
    EXPECT_EQ(firstHit(), before) << "gathered where one went";
    w.world->gather({-20, -6, -20}, {20, 12, 20}, near);
    lift->transform().setPosition({-10, 9, 10});
    steps(1);
    EXPECT_EQ(firstHit(), "Lift") << "a kinematic body that moved into the ray";
}

// Two objects whose surfaces the ray meets at exactly the same distance (here: the same box twice).
struct TieCase {
    const char* what;
    bool firstMoves;   // the first one is a kinematic body rather than a static collider
    bool secondMoves;  // likewise the second
};

class SceneRaysTieTest : public SceneRaysTest, public ::testing::WithParamInterface<TieCase> {
protected:
    SceneObject* twin(const char* name, bool moves) {
        if (moves) {
            Rigidbody* rb = box(name, {0, 5, 0}, {2, 2, 2});
            rb->setIsKinematic(true);
            return rb->gameObject();
        }
        SceneObject* o = engine.CreateObject(name);
        o->transform().setPosition({0, 5, 0});
        o->AddComponent<BoxCollider>()->setSize({2, 2, 2});
        return o;
    }
};

TEST_P(SceneRaysTieTest, TheObjectThatCameFirstWins) {
    const TieCase& c = GetParam();
    twin("First", c.firstMoves);
    steps(1);
    twin("Second", c.secondMoves);
    steps(1);
    RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0, 20, 0}, {0, -1, 0}, 100, hit)) << c.what;
    EXPECT_EQ(hit.object->name(), "First") << c.what;
    EXPECT_NEAR(hit.distance, 14, 1e-3f) << c.what;
    // Whatever else comes and goes around them, the answer stays.
    for (int round = 0; round < 3; ++round) {
        std::vector<SceneObject*> made;
        for (int i = 0; i < 40; ++i) {
            SceneObject* o = engine.CreateObject("Filler");
            o->transform().setPosition({static_cast<float>(i % 7) * 3 - 9, static_cast<float>(i / 7),
                                        4.0f + static_cast<float>(round)});
            o->AddComponent<BoxCollider>()->setSize({1, 1, 1});
            made.push_back(o);
        }
        steps(3);
        ASSERT_TRUE(world->Raycast({0, 20, 0}, {0, -1, 0}, 100, hit)) << c.what << " round " << round;
        EXPECT_EQ(hit.object->name(), "First") << c.what << " round " << round;
        for (size_t i = 0; i < made.size(); i += 2) engine.Destroy(made[i]);
        steps(1);
        ASSERT_TRUE(world->Raycast({0, 20, 0}, {0, -1, 0}, 100, hit)) << c.what << " round " << round;
        EXPECT_EQ(hit.object->name(), "First") << c.what << " round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Ties, SceneRaysTieTest,
                         ::testing::Values(TieCase{"two static colliders", false, false},
                                           TieCase{"a static collider, then a kinematic body", false, true},
                                           TieCase{"a kinematic body, then a static collider", true, false},
                                           TieCase{"two kinematic bodies", true, true}));

}  // namespace
