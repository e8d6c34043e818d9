// The route a level carries (where along it a point is, what speed it plans) and the autopilot on a
// small ground of its own: it holds while the level is not running, follows a bend, and backs off
// when something blocks the way.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "level_world.h"
#include "core/drive/Autopilot.h"
#include "core/GameStatics.h"
#include "core/drive/LevelRoute.h"
#include "core/level/M_GameManager.h"
#include "platform/content/content.h"
#include "platform/physics/physics.h"
#include "platform/vehicle/vehicle.h"

namespace {

struct RouteWorld : LevelWorld {
    LevelRoute* route(std::vector<RoutePoint> points, bw::Vec3 at = {}) {
        bw::SceneObject* o = engine.createUnbuilt("Route", nullptr);
        o->transform().setPosition(at);
        auto* r = o->AddComponent<LevelRoute>();
        r->points = std::move(points);
        engine.finishBuild(o);
        return r;
    }
};

// From (0, 0) along +z for `lead` metres, a quarter circle of radius r to the right, then 60 m
// straight on; points every `step` metres, all with the same advised speed.
std::vector<RoutePoint> bend(float r, float speed, float lead = 40, float step = 4.0f) {
    std::vector<RoutePoint> p;
    for (float z = 0; z < lead; z += step) p.push_back({{0, 0, z}, speed});
    int n = static_cast<int>(std::ceil(r * bw::kPi / 2 / step));
    for (int i = 0; i <= n; ++i) {
        float a = (bw::kPi / 2) * static_cast<float>(i) / static_cast<float>(n);
        p.push_back({{r - r * std::cos(a), 0, lead + r * std::sin(a)}, speed});
    }
    for (float x = r + step; x < r + 60; x += step) p.push_back({{x, 0, lead + r}, speed});
    return p;
}

}  // namespace

TEST_F(RouteWorld, FindsWhereAlongItAPointIs) {
    LevelRoute* r = route({{{0, 0, 0}, 30}, {{0, 0, 50}, 30}, {{50, 0, 50}, 30}}, {10, 0, 0});
    EXPECT_FLOAT_EQ(r->length(), 100.0f);
    EXPECT_EQ(LevelRoute::current.get(), r);
    struct Case {
        bw::Vec3 p;
        int hint;
        float along;
        float side;  // right of the driving direction
    };
    const Case cases[] = {
        {{12, 0, 20}, -1, 20, 2},  // beside the first leg, on its right
        {{8, 0, 30}, 0, 30, -2},   // on its left, searched from the start
        {{40, 0, 47}, 0, 80, 3},  // far along: the window around the hint misses, the whole route is searched
        {{10, 0, -20}, 1, 0, 0},  // before the start: clamped to it
        {{99, 0, 50}, -1, 100, 0},  // past the end: clamped to it
    };
    for (const Case& c : cases) {
        int seg = c.hint;
        float along = r->project(c.p, seg);
        EXPECT_NEAR(along, c.along, 0.01f) << c.p.x << "," << c.p.z;
        if (c.side != 0) {
            EXPECT_NEAR(r->sideOffset(c.p, seg), c.side, 0.01f);
        }
        EXPECT_NEAR(bw::distance(r->pointAt(c.along), r->pointAt(along)), 0.0f, 0.01f);
    }
    EXPECT_EQ(r->pointAt(-5), r->worldPoint(0));
    EXPECT_EQ(r->pointAt(500), r->worldPoint(2));
}

TEST_F(RouteWorld, LookupsStayInsideTheirTablesWhateverTheDistances) {
    // Points at the ends of the float range make a leg longer than a float holds: the distance table
    // ends in infinity, and a lookup with a distance that is not a number once read past its end.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    LevelRoute* r = route({{{0, 0, 0}, 30}, {{0, 0, 3e38f}, 30}, {{0, 0, -3e38f}, 30}, {{0, 0, 10}, 30}});
    LevelRoute* ok = route({{{0, 0, 0}, 30}, {{0, 0, 50}, 30}});
    for (LevelRoute* route : {r, ok})
        for (float along : {nan, -inf, inf, -1.0f, 0.0f, 25.0f, 1e30f, 3e38f}) {
            bw::Vec3 p = route->pointAt(along);
            float v = route->speedAt(along);
            if (route == ok) {
                EXPECT_TRUE(std::isfinite(p.z) && std::isfinite(v)) << along;
            }
        }
    EXPECT_EQ(ok->pointAt(nan), ok->worldPoint(0));
    EXPECT_EQ(ok->speedAt(nan), ok->plannedSpeed(0));
}

TEST_F(RouteWorld, PlansSlowerForBendsAndBrakesInTimeForAStop) {
    LevelRoute* r = route(bend(30, 80, 200));
    // In the bend: no faster than the sideways limit allows, whatever was advised.
    float inBend = 200 + 30 * bw::kPi / 4;
    float limit = std::sqrt(r->cornerAcceleration * 30) * 3.6f;
    EXPECT_LT(r->speedAt(inBend), limit * 1.05f);
    EXPECT_GT(r->speedAt(inBend), limit * 0.8f);
    // Well before it: the advised speed; and the route's end is a stop even if nothing slower was advised.
    EXPECT_NEAR(r->speedAt(0), 80.0f, 0.01f);
    EXPECT_EQ(r->speedAt(r->length()), 0.0f);

    // A stop at the end: every speed before it can still brake to 0 there.
    std::vector<RoutePoint> line;
    for (int i = 0; i <= 50; ++i)
        line.push_back({{0, 0, static_cast<float>(i) * 4.0f}, i == 50 ? 0.0f : 60.0f});
    LevelRoute* stop = route(line);
    for (float d : {1.0f, 10.0f, 40.0f, 100.0f}) {
        float v = stop->speedAt(200 - d) / 3.6f;
        EXPECT_LE(v * v, 2 * stop->planDeceleration * d * 1.01f) << d << " m before the stop";
    }
    EXPECT_EQ(stop->speedAt(200), 0.0f);
    EXPECT_NEAR(stop->speedAt(0), 60.0f, 0.01f);
}

// The autopilot on a flat ground with the first bus.
struct DrivingWorld : RouteWorld {
    M_GameManager* gm = nullptr;
    bw::SceneObject* bus = nullptr;
    bw::RCC_CarController* car = nullptr;

    void SetUp() override {
        RouteWorld::SetUp();
        content->buildSceneFromString(R"({"objects": [
            {"name": "Ground", "components": [{"type": "MeshCollider", "mesh": "plane", "size": [600, 1, 600]}]}
        ]})",
                                      "ground");
        // A level manager that is registered but never woken: the test says when the level runs.
        auto* holder = engine.CreateObject("LevelManager");
        holder->SetActive(false);
        gm = holder->AddComponent<M_GameManager>();
        M_GameManager::max = gm;
        bus = engine.Instantiate(engine.Load("Buses/B1"));
        ASSERT_TRUE(bus);
        car = bus->GetComponent<bw::RCC_CarController>();
        ASSERT_TRUE(car);
        Autopilot::enabled = true;
        ASSERT_TRUE(Autopilot::attachTo(bus));
        EXPECT_EQ(Autopilot::attachTo(bus), bus->GetComponent<Autopilot>()) << "a second autopilot was added";
    }
    Autopilot* pilot() { return bus->GetComponent<Autopilot>(); }
    bw::Vec3 position() { return bus->transform().position(); }
};

TEST_F(DrivingWorld, HoldsWhileTheLevelIsNotRunningThenFollowsTheBend) {
    route(bend(30, 45));
    gm->isGameStarted = false;
    engine.stepSeconds(3);
    EXPECT_LT(bw::distance(position(), bw::Vec3{}), 0.2f);
    EXPECT_EQ(pilot()->mode(), Autopilot::Mode::Waiting);
    EXPECT_TRUE(car->externalController);
    EXPECT_GT(car->brakeInput, 1.0f);

    gm->isGameStarted = true;
    float worst = 0;
    for (int i = 0; i < 60 * 40 && pilot()->mode() != Autopilot::Mode::Finished; ++i) {
        engine.stepFrames(1);
        int seg = -1;
        float along = LevelRoute::current->project(position(), seg);
        if (along > 10 && along < LevelRoute::current->length() - 10)
            worst = std::max(worst, std::fabs(LevelRoute::current->sideOffset(position(), seg)));
    }
    EXPECT_EQ(pilot()->mode(), Autopilot::Mode::Finished);
    EXPECT_LT(worst, 1.6f) << "the bus strayed from the line";
    EXPECT_NEAR(position().x, 30 + 60 - 4, 6.0f);
    EXPECT_NEAR(position().z, 40 + 30, 1.5f);
    EXPECT_LT(std::fabs(car->speed), 3.0f);

    // Switched off, the bus is the player's again.
    Autopilot::enabled = false;
    engine.stepFrames(1);
    EXPECT_FALSE(car->externalController);
}

TEST_F(DrivingWorld, BacksOffWhenAWallBlocksTheWay) {
    std::vector<RoutePoint> line;
    for (int i = 0; i <= 40; ++i) line.push_back({{0, 0, static_cast<float>(i) * 5.0f}, 30});
    route(line);
    content->buildSceneFromString(R"({"objects": [
        {"name": "Wall", "position": [0, 2, 30], "components": [{"type": "BoxCollider", "size": [20, 4, 1]}]}
    ]})",
                                  "wall");
    gm->isGameStarted = true;
    float closest = 1e9f;
    bool backed = false;
    for (int i = 0; i < 60 * 20; ++i) {
        engine.stepFrames(1);
        float z = position().z;
        closest = std::min(closest, 30 - z);
        if (pilot()->mode() == Autopilot::Mode::Reversing && car->speed < -2) backed = true;
    }
    EXPECT_GE(pilot()->reverses(), 1);
    EXPECT_TRUE(backed) << "it never drove backwards";
    EXPECT_LT(position().z, 30.0f) << "the bus went through the wall";
}
