// The world's broadphase (scenery in a tree of its own, searched only by what may pair with it;
// new pairs added by the other object's proxy number) against Bullet's own btDbvtBroadphase: the
// same pairs after every step of a scripted run of bodies, kinematic cars and triggers through a
// level's scenery, with that scenery and with ten times as much; and the same pairs in the same order
// whatever shape the trees took.
#include <btBulletDynamicsCommon.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "platform/physics/detail/world_impl.h"

namespace {

using bw::physics::detail::kBodyObject;
using bw::physics::detail::kStaticObject;
using bw::physics::detail::kTriggerObject;
using bw::physics::detail::PairFilter;
using bw::physics::detail::SceneBroadphase;

enum class Kind { Scenery, Body, Kinematic, Trigger, BodyTrigger };

// One Bullet collision world over the broadphase given, with the game's pair filter. Objects are
// named by the order in which they were made, extras (made in one rig only) from kExtra on.
struct Rig {
    explicit Rig(btBroadphaseInterface* bp)
        : broadphase(bp), dispatcher(&config), world(&dispatcher, bp, &config) {
        bp->getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
    }

    static constexpr int kExtra = 100000;
    int add(Kind kind, btCollisionShape* shape, const btVector3& at, int layer, int body = -1,
            bool extra = false) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(shape);
        btTransform t = btTransform::getIdentity();
        t.setOrigin(at);
        o->setWorldTransform(t);
        const int id = static_cast<int>(objects.size());
        const int name = extra ? kExtra + extras++ : named++;
        switch (kind) {
            case Kind::Scenery:
                o->setUserIndex(kStaticObject);
                o->setActivationState(ISLAND_SLEEPING);  // as Bullet adds a static body
                break;
            case Kind::Body:
                o->setCollisionFlags(0);
                o->setUserIndex(kBodyObject);
                o->setUserIndex3(name);
                break;
            case Kind::Kinematic:
                o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
                o->setUserIndex(kBodyObject);
                o->setUserIndex3(name);
                break;
            case Kind::Trigger:
            case Kind::BodyTrigger:
                o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                                     btCollisionObject::CF_NO_CONTACT_RESPONSE);
                o->setUserIndex(kTriggerObject);
                o->setUserIndex3(kind == Kind::BodyTrigger ? body : -1);
                break;
        }
        if (kind != Kind::Scenery) o->forceActivationState(DISABLE_DEACTIVATION);
        o->setUserIndex2(name);
        world.addCollisionObject(o.get(), static_cast<int>(1u << layer), static_cast<int>(kMasks[layer]));
        objects.push_back(std::move(o));
        return id;
    }
    btCollisionObject& at(int id) { return *objects[static_cast<size_t>(id)]; }
    int nameOf(int id) const { return objects[static_cast<size_t>(id)]->getUserIndex2(); }
    void move(int id, const btVector3& to) {
        btTransform t = objects[static_cast<size_t>(id)]->getWorldTransform();
        t.setOrigin(to);
        objects[static_cast<size_t>(id)]->setWorldTransform(t);
    }
    void remove(int id) {
        world.removeCollisionObject(objects[static_cast<size_t>(id)].get());
        objects[static_cast<size_t>(id)].reset();
    }
    void step() {
        world.updateAabbs();
        broadphase->calculateOverlappingPairs(&dispatcher);
    }
    // The pairs in the cache's order, each as the two objects' indices, lower first.
    std::vector<std::pair<int, int>> pairs() const {
        std::vector<std::pair<int, int>> out;
        const btBroadphasePairArray& array = broadphase->getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < array.size(); ++i) {
            int a =
                static_cast<const btCollisionObject*>(array[i].m_pProxy0->m_clientObject)->getUserIndex2();
            int b =
                static_cast<const btCollisionObject*>(array[i].m_pProxy1->m_clientObject)->getUserIndex2();
            out.emplace_back(std::min(a, b), std::max(a, b));
        }
        return out;
    }
    ~Rig() {
        for (auto& o : objects)
            if (o) world.removeCollisionObject(o.get());
    }

    // Layer 3 meets only layer 0; the rest meet everything.
    static constexpr uint32_t kMasks[4] = {~0u, ~(1u << 3), ~(1u << 3), 1u << 0};
    btBroadphaseInterface* broadphase;
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher;
    btCollisionWorld world;
    PairFilter filter;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    int named = 0, extras = 0;
};

std::vector<std::pair<int, int>> sorted(std::vector<std::pair<int, int>> v) {
    std::sort(v.begin(), v.end());
    return v;
}

struct Shapes {
    btBoxShape ground{btVector3(60, 0.5f, 60)};
    btBoxShape crate{btVector3(1, 1, 1)};
    btBoxShape wall{btVector3(4, 2, 0.5f)};
    btSphereShape ball{0.8f};
    btCapsuleShape walker{0.4f, 1.2f};
};

// The level: a ground, a grid of crates and walls on layers 0-3, each `copies` times (the copies
// kilometres apart, as the level bench adds them). `extra` adds far scenery and far movers that
// meet nothing but change the shape of every tree.
struct Level {
    int ground = -1;
    std::vector<int> movers;  // in order: bodies, kinematic cars, triggers, triggers on bodies
    std::vector<int> walkers;
    std::vector<int> props;
    int far = -1;
};

void addScenery(Rig& r, Shapes& s, Level& l, int copies, float offset, bool extra = false) {
    for (int k = 0; k < copies; ++k) {
        const float x = offset + 5000.0f * static_cast<float>(k);
        const int g = r.add(Kind::Scenery, &s.ground, {x, -0.5f, 0}, 0, -1, extra);
        if (k == 0 && offset == 0) l.ground = g;
        for (int i = 0; i < 24; ++i) {
            const btVector3 at(x + static_cast<float>(i % 6) * 7 - 18, 1, static_cast<float>(i / 6) * 7 - 10);
            const int p =
                r.add(Kind::Scenery, i % 4 == 3 ? static_cast<btCollisionShape*>(&s.wall) : &s.crate, at,
                      i % 4, -1, extra);
            if (k == 0 && offset == 0) l.props.push_back(p);
        }
    }
}

Level build(Rig& r, Shapes& s, int copies, bool extra) {
    Level l;
    if (extra) addScenery(r, s, l, 3, -20000, true);  // before the level: lower proxy numbers
    addScenery(r, s, l, copies, 0);
    for (int i = 0; i < 4; ++i)
        l.movers.push_back(r.add(Kind::Body, &s.ball, {static_cast<float>(i) * 3, 1, -3}, i));
    for (int i = 0; i < 3; ++i)
        l.movers.push_back(r.add(Kind::Kinematic, &s.crate, {-5, 1, static_cast<float>(i) * 4}, 0));
    for (int i = 0; i < 5; ++i)
        l.walkers.push_back(r.add(Kind::Trigger, &s.walker, {static_cast<float>(i) * 2 - 4, 1, 8}, i % 4));
    for (int i = 0; i < 2; ++i)
        l.walkers.push_back(
            r.add(Kind::BodyTrigger, &s.walker, {4, 1, static_cast<float>(i) * 3}, 0, r.nameOf(l.movers[0])));
    if (extra) l.far = r.add(Kind::Kinematic, &s.crate, {-30000, 1, 0}, 0, -1, true);
    return l;
}

// Step n of the script: everything moves on its own path, with teleports, a body brought in among
// the crates (several new pairs in one search), scenery added and removed among the movers.
void script(Rig& r, Shapes& s, Level& l, int n, bool extra) {
    const float t = static_cast<float>(n) / 60.0f;
    for (size_t i = 0; i < l.movers.size(); ++i) {
        if (l.movers[i] < 0) continue;
        const float f = 0.3f + 0.17f * static_cast<float>(i);
        btVector3 at(18 * std::sin(t * f + static_cast<float>(i)), 1 + std::sin(t * 2 * f),
                     14 * std::cos(t * f * 1.3f));
        if (i == 2 && n == 150) r.at(l.movers[i]).forceActivationState(ISLAND_SLEEPING);
        if (i == 2 && n == 220) r.at(l.movers[i]).forceActivationState(DISABLE_DEACTIVATION);
        if (i == 2 && n >= 150 && n < 220) continue;  // asleep a while: to Bullet's fixed set and back
        if (n % 97 == static_cast<int>(i) * 7) at = btVector3(at.x() * -1, 1, at.z() * 0.5f);  // teleport
        r.move(l.movers[i], at);
    }
    for (size_t i = 0; i < l.walkers.size(); ++i) {
        const float f = 0.5f + 0.11f * static_cast<float>(i);
        r.move(l.walkers[i],
               {static_cast<float>(i) * 2 - 4 + 6 * std::sin(t * f), 1, 8 - 20 * std::sin(t * f * 0.7f)});
    }
    if (extra) {
        r.move(l.far, {-30000 + 10 * std::sin(t), 1, 10 * std::cos(t)});
        if (n == 60) addScenery(r, s, l, 2, -40000, true);
    }
    if (n == 120) {
        // A body appears between four crates: four pairs at once.
        l.movers.push_back(r.add(Kind::Body, &s.ball, {-14.5f, 1, -6.5f}, 1));
    }
    if (n == 180) r.remove(l.props[7]);
    if (n == 200) l.props.push_back(r.add(Kind::Scenery, &s.wall, {0, 1, 0}, 0));  // among the movers
    if (n == 260) {
        r.remove(l.movers[1]);
        l.movers[1] = -1;
    }
}

struct SceneBroadphaseTest : testing::TestWithParam<int> {};

TEST_P(SceneBroadphaseTest, SamePairsAsBulletsOwnInAnOrderNoTreeShapeChanges) {
    const int copies = GetParam();
    Shapes s;
    SceneBroadphase oursBp(&PairFilter::meetsScenery), otherBp(&PairFilter::meetsScenery);
    btDbvtBroadphase bulletBp;
    bulletBp.m_cupdates = 100;  // Bullet's clean-up looks at every pair, as ours does
    Rig ours(&oursBp), other(&otherBp), bullet(&bulletBp);
    Level lo = build(ours, s, copies, false), lother = build(other, s, copies, true),
          lb = build(bullet, s, copies, false);
    ASSERT_EQ(oursBp.sceneryCount(), 25 * copies);
    ASSERT_EQ(otherBp.sceneryCount(), 25 * (copies + 3));
    size_t most = 0, bodyTriggerOnScenery = 0;
    for (int n = 0; n < 400; ++n) {
        script(ours, s, lo, n, false);
        script(other, s, lother, n, true);
        script(bullet, s, lb, n, false);
        ours.step();
        other.step();
        bullet.step();
        const auto mine = ours.pairs();
        ASSERT_EQ(sorted(mine), sorted(bullet.pairs())) << "step " << n;
        // The other rig's extra objects meet nothing but reshape its trees and take proxy numbers
        // in between: the same pairs in the same order.
        ASSERT_EQ(mine, other.pairs()) << "step " << n;
        most = std::max(most, mine.size());
        for (const auto& p : mine)
            if (p.second == ours.nameOf(lo.walkers[5]) || p.second == ours.nameOf(lo.walkers[6]))
                bodyTriggerOnScenery += p.first == ours.nameOf(lo.ground);
    }
    EXPECT_GT(most, 10u);
    EXPECT_GT(bodyTriggerOnScenery, 0u) << "a trigger on a body pairs with scenery";
}

INSTANTIATE_TEST_SUITE_P(Scenery, SceneBroadphaseTest, testing::Values(1, 10),
                         [](const testing::TestParamInfo<int>& i) { return "x" + std::to_string(i.param); });

TEST(SceneBroadphaseOrder, ABoxMeetingSeveralAtOnceGetsThemOldestFirst) {
    // Crates made in an order unlike their places, then a wall among them all at once.
    Shapes s;
    SceneBroadphase bp(&PairFilter::meetsScenery);
    Rig r(&bp);
    const float xs[] = {3, -3, 1, -1, 2, -2};
    for (float x : xs) r.add(Kind::Scenery, &s.crate, {x, 0, 0}, 0);  // 0-5
    r.add(Kind::Kinematic, &s.crate, {0, 0, 2.2f}, 0);                // 6: never pairs with scenery
    const int parked = r.add(Kind::Body, &s.ball, {0, 0, 40}, 0);     // 7
    r.at(parked).forceActivationState(ISLAND_SLEEPING);
    for (int n = 0; n < 4; ++n) r.step();                       // in Bullet's fixed set now
    const int wall = r.add(Kind::Body, &s.wall, {0, 0, 0}, 0);  // 8
    r.step();
    EXPECT_EQ(r.pairs(), (std::vector<std::pair<int, int>>{{0, 8}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}}));
    // The parked ball wakes between the wall, two crates and the car: one search finds all four.
    r.at(parked).forceActivationState(DISABLE_DEACTIVATION);
    r.move(parked, {0, 0, 1.1f});
    r.step();
    std::vector<std::pair<int, int>> ball;
    for (const auto& p : r.pairs())
        if (p.first == 7 || p.second == 7) ball.push_back(p);
    EXPECT_EQ(ball, (std::vector<std::pair<int, int>>{{2, 7}, {3, 7}, {6, 7}, {7, 8}}));
    EXPECT_EQ(r.nameOf(wall), 8);
}

}  // namespace
