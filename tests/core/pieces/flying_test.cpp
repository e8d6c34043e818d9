// Flying and turning decorations and the spawner.
#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "core/pieces/LookatRotate.h"
#include "core/pieces/RotateThisObject.h"
#include "core/pieces/Ufo.h"
#include "core/pieces/spawner.h"
#include "pieces_fixture.h"

namespace {

using bw::Vec3;

// Steps decorations and a spawner at 60 frames a second and compares positions, turns and object
// counts with values worked out by hand. The Ufo keeps the index of its current route point in n
// and moves it on one frame after arriving. The spawner builds kPooled copies when it starts,
// activates one per drop and takes back those that are destroyed. Tests therefore tell active
// copies, which are dropped, from inactive ones, which wait. The last group runs real meteors over
// different surfaces to show that the starting copies are enough.
struct FlyingTest : PiecesTest {};

TEST_F(FlyingTest, UfoFliesItsRouteAtSixtyUnitsASecondAndStartsAgainAfterTheLast) {
    scene(R"({"objects": [
        {"name": "P0", "position": [120, 0, 0]},
        {"name": "P1", "position": [120, 0, 60]},
        {"name": "Ufo", "components": [{"type": "Ufo", "ufoTargetObj": ["P0", "P1"]}]}]})");
    auto* ufo = object("Ufo")->GetComponent<Ufo>();
    auto& t = object("Ufo")->transform();
    engine.stepFrames(60);  // one unit a frame at 60 frames a second
    EXPECT_NEAR(t.position().x, 60.0f, 1e-3f);
    engine.stepFrames(60);
    EXPECT_NEAR(distance(t.position(), Vec3(120, 0, 0)), 0.0f, 1e-3f) << "lands on the point";
    EXPECT_EQ(ufo->n, 0);
    // Turning to the next point takes a frame of its own in which the Ufo does not move, so
    // arrival and the change of n are seen separately.
    engine.stepFrames(1);
    EXPECT_EQ(ufo->n, 1) << "the frame after it arrives it turns to the next point";
    EXPECT_NEAR(distance(t.position(), Vec3(120, 0, 0)), 0.0f, 1e-3f);
    // 60 frames cover the 60 units to P1, and one more turns to the next point, which wraps n back
    // to 0.
    engine.stepFrames(61);
    EXPECT_NEAR(distance(t.position(), Vec3(120, 0, 60)), 0.0f, 1e-3f);
    EXPECT_EQ(ufo->n, 0) << "after the last point the route starts again";
    // Half of the 60 units back to P0: z goes from 60 to 30.
    engine.stepFrames(30);
    EXPECT_NEAR(t.position().z, 30.0f, 1e-3f) << "on its way back to the first point";
}

TEST_F(FlyingTest, UfoCountsAPointWithinHalfAUnitAsReached) {
    // The bound is inclusive: 0.5 counts as reached and 0.51 does not.
    struct Case {
        float gap;  // m from the point
        bool reached;
    } cases[] = {{0.0f, true}, {0.4f, true}, {0.5f, true}, {0.51f, false}, {1.5f, false}};
    for (auto c : cases) {
        SCOPED_TRACE(c.gap);
        resetGameStatics();
        auto* p = engine.CreateObject("P");
        p->transform().setPosition({c.gap, 0, 0});
        auto* u = engine.CreateObject("U")->AddComponent<Ufo>();
        // The same point twice, so that reaching it shows as n == 1. With a single entry n would
        // wrap straight back to 0 and look unreached.
        u->ufoTargetObj = {p, p};
        // At this scale a frame covers about 0.0001 units, too little to bring the 0.51 case
        // within 0.5.
        engine.time().timeScale = 0.0001f;  // the frame moves it no more than a hair
        engine.stepFrames(1);
        engine.time().timeScale = 1.0f;
        EXPECT_EQ(u->n == 1, c.reached);
        engine.DestroyImmediate(p);
        engine.DestroyImmediate(u->gameObject());
    }
}

TEST_F(FlyingTest, UfoWithoutARouteStaysPut) {
    // The route is empty for the first five frames and then holds one empty reference; neither may
    // move the Ufo or break its update.
    auto* u = engine.CreateObject("U")->AddComponent<Ufo>();
    u->transform().setPosition({1, 2, 3});
    engine.stepFrames(5);
    EXPECT_EQ(u->transform().position(), Vec3(1, 2, 3));
    u->ufoTargetObj.push_back({});  // a point that was destroyed
    engine.stepFrames(5);
    EXPECT_EQ(u->transform().position(), Vec3(1, 2, 3));
}

TEST_F(FlyingTest, RotateThisObjectTurnsAboutWorldUpBySpeedPerSecond) {
    auto* r = engine.CreateObject("R")->AddComponent<RotateThisObject>();
    r->speed = 90;
    // Away from the origin, so that an orbit about the world's centre, unlike a turn in place,
    // would change the position.
    r->transform().setPosition({5, 1, 0});
    r->transform().setEulerAngles({0, 0, 30});  // tilted: the turn is still about world up
    engine.stepSeconds(1.0);
    EXPECT_EQ(r->transform().position(), Vec3(5, 1, 0)) << "turns in place";
    Vec3 e = r->transform().eulerAngles();
    EXPECT_NEAR(e.y, 90.0f, 1.0f);
    EXPECT_NEAR(e.z, 30.0f, 0.5f);
}

TEST_F(FlyingTest, LookatRotateOrbitsItsTargetWhileFacingIt) {
    auto* target = engine.CreateObject("T");
    target->transform().setPosition({0, 0, 0});
    auto* l = engine.CreateObject("L")->AddComponent<LookatRotate>();
    l->target = target;
    // Ten units along +x is a heading of 90 degrees by the atan2 below, so a turn of -90 should
    // end on the +z axis.
    l->transform().setPosition({10, 0, 0});
    engine.stepSeconds(4.5);  // 90 degrees at -20 per second
    Vec3 p = l->transform().position();
    EXPECT_NEAR(p.length(), 10.0f, 1e-3f) << "keeps its distance";
    float heading = std::atan2(p.x, p.z) * bw::kRad2Deg;  // of its place about world up, from +z
    EXPECT_NEAR(heading, 0.0f, 1.0f) << "from 90 degrees, turned -90 about up";
    Vec3 toTarget = (target->transform().position() - p).normalized();
    // A dot product above 0.99 means facing the target to within about 8 degrees.
    EXPECT_GT(dot(l->transform().forward(), toTarget), 0.99f);
}

TEST_F(FlyingTest, SpawnerDropsEverySpawnTimeAtRandomSpotsHighUp) {
    // Counts every copy the template builds, so reuse shows as a number that stays the same.
    int built = 0;
    engine.addTemplate(
        std::make_shared<bw::CodeTemplate>("Bombs/Bomb", [&](bw::Engine& e, bw::Transform* parent) {
            ++built;
            return e.createUnbuilt("Bomb", parent);
        }));
    // Waiting copies are roots as well but inactive, so only the active ones count as dropped.
    auto dropped = [&] {
        int n = 0;
        for (auto* root : engine.roots()) n += root->name() == "Bomb" && root->activeSelf() ? 1 : 0;
        return n;
    };
    auto* s = engine.CreateObject("Spawner")->AddComponent<spawner>();
    s->ObjectToSpawn = engine.Load("Bombs/Bomb");
    s->spawnTime = 2.0f;
    // Just short of the 2 s spawnTime; the next 0.2 s passes it.
    engine.stepSeconds(1.9);
    EXPECT_EQ(dropped(), 0);
    EXPECT_EQ(built, static_cast<int>(spawner::kPooled)) << "the copies are made when it starts";
    engine.stepSeconds(0.2);
    EXPECT_EQ(dropped(), 1) << "the first drop after spawnTime";
    engine.stepSeconds(2.0);
    EXPECT_EQ(dropped(), 2) << "then one every spawnTime plus a frame";
    // A drop that is destroyed (it blew up) is the next one dropped: nothing is built for it.
    for (auto* root : engine.roots())
        if (root->name() == "Bomb" && root->activeSelf()) {
            // Leaves one drop active. The next drop brings the total back to 2 while built stays
            // the same, so the destroyed copy was taken back.
            engine.Destroy(root);
            break;
        }
    engine.stepSeconds(2.0);
    EXPECT_EQ(dropped(), 2);
    EXPECT_EQ(built, static_cast<int>(spawner::kPooled));
    // This ends at about 24.1 s. Drops a little over 2 s apart make 11 by then, and the destroyed
    // one leaves about 10; the range allows for one either way.
    engine.stepSeconds(18.0);
    EXPECT_GE(dropped(), 10);
    EXPECT_LE(dropped(), 11);
    // Building goes past kPooled only when more copies are out at once than that.
    EXPECT_EQ(built, std::max(dropped(), static_cast<int>(spawner::kPooled)))
        << "more copies once all are out";

    // The test's copies are bare objects with no body to fall, so each still stands where it was
    // dropped.
    std::vector<bw::SceneObject*> bombs;
    for (auto* root : engine.roots())
        if (root->name() == "Bomb" && root->activeSelf()) bombs.push_back(root);
    ASSERT_EQ(static_cast<int>(bombs.size()), dropped());
    // Stays true only if every drop shares the first one's place, which would mean the spots are
    // not random.
    bool allSame = true;
    for (auto* b : bombs) {
        Vec3 p = b->transform().position();
        EXPECT_EQ(p.y, 200.0f);
        EXPECT_GE(p.x, -250.0f);
        EXPECT_LE(p.x, 79.0f);
        EXPECT_GE(p.z, -80.0f);
        EXPECT_LE(p.z, 319.0f);
        EXPECT_EQ(p.x, std::round(p.x)) << "whole metres";
        EXPECT_EQ(b->transform().rotation(), bw::Quat::identity());
        allSame = allSame && p == bombs[0]->transform().position();
    }
    EXPECT_FALSE(allSame);
}

// The bonus level's meteors over what they can meet: each goes back to the spawner's copies whether
// it blows up on the ground, comes to rest on something else or falls past the course, so the copies
// made when the level starts are all it ever needs.
struct MeteorCase {
    const char* name;
    // Pasted into the object array right before the spawner, so a piece that holds an object must
    // end with a comma.
    const char* below;  // the scene under the drop area, as JSON objects
};
// Lets googletest print a failing case by its name instead of its raw bytes.
void PrintTo(const MeteorCase& c, std::ostream* os) { *os << c.name; }
struct SpawnerMissTest : PiecesTest, ::testing::WithParamInterface<MeteorCase> {};

TEST_P(SpawnerMissTest, EveryMeteorGoesBackToTheCopiesMadeAtTheStart) {
    scene(
        std::string(R"({"objects": [)") + GetParam().below +
        R"({"name": "Shower", "components": [{"type": "spawner", "ObjectToSpawn": "Levels/Pieces/Meteor"}]}]})");
    // Counts active and waiting copies alike, so the total changes only when one is built beyond
    // the pool or lost from it.
    auto copies = [&] {
        int n = 0;
        for (auto* root : engine.roots()) n += root->name() == "Meteor" ? 1 : 0;
        return n;
    };
    // Starts at 0, so only heights below the ground are recorded. Heights are sampled once a
    // second, not at every frame.
    int lowest = 0;
    for (int s = 0; s < 80; ++s) {
        engine.stepSeconds(1.0);
        for (auto* root : engine.roots())
            if (root->name() == "Meteor" && root->activeSelf())
                lowest = std::min(lowest, static_cast<int>(root->transform().position().y));
    }
    EXPECT_EQ(copies(), static_cast<int>(spawner::kPooled)) << "copies made beyond those of the start";
    EXPECT_GT(lowest, -200) << "a meteor kept falling past the course";
}

// Ground is tagged Terrain with its top at y = 0; Roof is untagged with its top at 9.5 + 0.5 = 10.
// Both span x from -285 to 115 and z from -130 to 370, which covers the whole drop area, so no
// meteor can miss them by landing beside the edge.
INSTANTIATE_TEST_SUITE_P(
    Surfaces, SpawnerMissTest,
    ::testing::Values(MeteorCase{"Ground",
                                 R"({"name": "Ground", "tag": "Terrain", "position": [-85, -0.5, 120],
            "components": [{"type": "BoxCollider", "size": [400, 1, 500]}]},)"},
                      MeteorCase{"Roof", R"({"name": "Roof", "position": [-85, 9.5, 120],
            "components": [{"type": "BoxCollider", "size": [400, 1, 500]}]},)"},
                      MeteorCase{"Nothing", ""}),
    [](const auto& c) { return std::string(c.param.name); });

TEST_F(FlyingTest, SpawnerWithoutATemplateDropsNothingAndStopsWithItsObject) {
    auto* s = engine.CreateObject("Spawner")->AddComponent<spawner>();
    // Taken once the spawner exists, so any growth would come from a drop.
    size_t before = engine.objectCount();
    engine.stepSeconds(5);
    EXPECT_EQ(engine.objectCount(), before);
    // Without a template the routine keeps running and just drops nothing; it takes the
    // deactivation below to end it.
    EXPECT_EQ(engine.liveRoutines(), 1u);
    s->gameObject()->SetActive(false);
    EXPECT_EQ(engine.liveRoutines(), 0u) << "the routine lives as long as the component is live";
}

}  // namespace
