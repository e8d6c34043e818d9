// Pieces moved by tweens (pop-in group, helicopter, shaking object) and the scrolling materials.
#include <cmath>

#include "core/pieces/ArrowForTurnings.h"
#include "core/pieces/Helicopter_movement.h"
#include "core/pieces/MegaJumpTween.h"
#include "core/pieces/ObjectShakeMovement.h"
#include "core/pieces/SavePointEffect.h"
#include "pieces_fixture.h"
#include "platform/render/render.h"
#include "platform/tween/tween.h"

namespace {

using bw::Vec3;

// Scenes are built from JSON or in code, the engine is stepped by frames or seconds, and the tests
// compare transforms and texture offsets with values worked out from the delays and durations. The
// set-up asks for the tween system and the render world once the base fixture has its engine, so
// both are there before a test builds its objects. Progress is judged on the game clock, so the
// tolerances allow for events landing on whole frames.
struct MotionTest : PiecesTest {
    void SetUp() override {
        PiecesTest::SetUp();
        bw::TweenSystem::of(engine);
        bw::RenderWorld::of(engine);
    }
};

TEST_F(MotionTest, PopInGroupScalesEachObjectInTurnThenHides) {
    scene(R"({"objects": [{"name": "Group", "active": false,
        "components": [{"type": "MegaJumpTween", "Objects": ["Group/A", "Group/B", "Group/C"]}],
        "children": [{"name": "A", "scale": [2, 2, 2]}, {"name": "B"}, {"name": "C"}]}]})");
    auto* group = engine.Find("Group");
    ASSERT_EQ(group, nullptr) << "inactive objects are not found";
    // The lookup by name skips the inactive group, so it is taken as the last root instead; this
    // holds only while nothing else is created after the scene.
    bw::SceneObject* g = engine.roots().back();
    bw::Transform* a = g->transform().Find("A");
    bw::Transform* c = g->transform().Find("C");
    g->SetActive(true);
    engine.stepFrames(1);  // the delayed call with no delay has run: every object starts flat
    // A was authored at scale 2 and C at 1, so the kept z differs and shows that each object uses
    // its own scale.
    EXPECT_EQ(a->localScale(), Vec3(0, 0, 2)) << "x and y from 0, z kept";
    EXPECT_EQ(c->localScale(), Vec3(0, 0, 1));
    // A ends at 0.05 + 0.2 = 0.25 s, so 0.26 s is just past its end while C has barely begun.
    engine.stepSeconds(0.26);  // A: delay 0.05 s + 0.2 s
    EXPECT_EQ(a->localScale(), Vec3(2, 2, 2));
    EXPECT_LT(c->localScale().x, 1.0f) << "C waits 0.25 s before its pop";
    // C ends at 0.25 + 0.2 = 0.45 s, and the steps so far add up to 0.46 s.
    engine.stepSeconds(0.2);
    EXPECT_EQ(c->localScale(), Vec3(1, 1, 1));
    EXPECT_TRUE(g->activeSelf());
    // This brings the total to about 2.06 s, just past the 2 s at which the group hides itself.
    engine.stepSeconds(1.6);
    EXPECT_FALSE(g->activeSelf()) << "hidden 2 s after the pops started";

    g->SetActive(true);  // each activation pops again
    engine.stepFrames(1);
    EXPECT_EQ(a->localScale(), Vec3(0, 0, 2));
}

TEST_F(MotionTest, HelicopterFliesItsRouteInThreeSecondsAndBackForEver) {
    scene(R"({"objects": [
        {"name": "P0", "position": [10, 0, 0]},
        {"name": "P1", "position": [10, 0, 10]},
        {"name": "Heli", "components": [{"type": "Helicopter_movement", "movePath": ["P0", "P1"]}]}]})");
    auto& t = engine.Find("Heli")->transform();
    auto* heli = engine.Find("Heli")->GetComponent<Helicopter_movement>();
    const Vec3 p0(10, 0, 0), p1(10, 0, 10);
    // The game time at which the helicopter first stands on an end of the route.
    auto arrive = [&](Vec3 end, int limit) {
        // Stops at the first frame within 1 mm of the end. When the limit runs out the result is
        // -1, which then fails the time check of the caller.
        for (int f = 0; f < limit; ++f) {
            engine.stepFrames(1);
            if (distance(t.position(), end) < 1e-3f) return engine.time().time;
        }
        return -1.0;
    };
    engine.stepSeconds(0.08);
    EXPECT_EQ(t.position(), Vec3(0, 0, 0)) << "waits 0.1 s before it sets off";
    // The flight has lasted 0.08 + 1.6 - 0.1 = 1.58 s. The route is 10 m from the origin to P0 and
    // 10 m on to P1, so at an even speed 1.58 / 3 * 20 = 10.5 m are flown, about 0.5 m past P0 and
    // inside the 0.7 m allowed.
    engine.stepSeconds(1.6);
    EXPECT_NEAR(distance(t.position(), p0), 0.0f, 0.7f) << "half the route's length at half time";
    double out = arrive(p1, 200);
    EXPECT_NEAR(out, 0.1 + 3.0, 0.05) << "the whole route in 3 s";
    // The route is turned round after the arrival, so one more frame is stepped before movePath is
    // read.
    engine.stepFrames(1);
    EXPECT_EQ(heli->movePath[0]->name(), "P1") << "the route is turned round";
    // The way back is only the 10 m from P1 to P0, yet it takes the same 3 s: the duration is
    // fixed, not the speed.
    double back = arrive(p0, 400);
    EXPECT_NEAR(back - out, 0.1 + 3.0, 0.06) << "back along it after 0.1 s";
    engine.stepFrames(1);
    EXPECT_EQ(heli->movePath[0]->name(), "P0");
    double again = arrive(p1, 400);
    EXPECT_NEAR(again - back, 0.1 + 3.0, 0.06) << "and out again, for ever";
}

TEST_F(MotionTest, ShakingObjectShakesOnceASecondAroundWhereItStands) {
    auto* o = engine.CreateObject("Sign");
    o->transform().setPosition({3, 4, 5});
    o->AddComponent<ObjectShakeMovement>();
    engine.stepSeconds(0.9);
    EXPECT_EQ(o->transform().position(), Vec3(3, 4, 5)) << "the first shake comes after 1 s";
    float maxX = 0, maxY = 0;
    // At 60 frames a second this watches from 0.9 s to 2.9 s, which takes in the shakes due at 1 s
    // and 2 s.
    for (int i = 0; i < 120; ++i) {
        engine.stepFrames(1);
        Vec3 d = o->transform().position() - Vec3(3, 4, 5);
        maxX = std::max(maxX, std::fabs(d.x));
        maxY = std::max(maxY, std::fabs(d.y));
        EXPECT_LE(std::fabs(d.x), 1.5f + 1e-4f);
        EXPECT_LE(std::fabs(d.y), 1.5f + 1e-4f);
        EXPECT_NEAR(d.z, 0.0f, 1e-4f);
    }
    // The limits above would also pass for an object that never moves, so a least movement is
    // asked of both axes.
    EXPECT_GT(maxX, 0.3f);
    EXPECT_GT(maxY, 0.3f);
    // The call is still pending after it has run, so the shake repeats.
    EXPECT_TRUE(o->GetComponent<ObjectShakeMovement>()->IsInvoking("buttonPress"));
}

TEST_F(MotionTest, ScrollingMaterialsFollowTheGameClock) {
    struct Case {
        const char* type;
        const char* property;
        float speed;
        Vec3 expect;  // x and y factors of t; z: a fixed y when not 0
    } cases[] = {
        {"SavePointEffect", "_MainTex", 0.6f, {1, -1, 0}},
        {"SavePointEffect", "_MainTex", 2.0f, {1, -1, 0}},
        {"ArrowForTurnings", "_BaseMap", 0.6f, {1, 0, 1}},
        {"ArrowForTurnings", "_BaseMap", -1.5f, {1, 0, 1}},
    };
    // The clock is not reset between cases, so a later object starts with a larger t. The offset
    // follows the total game time, not the age of the object.
    for (auto c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.speed));
        auto objs = scene(std::string(R"({"objects": [{"name": "Glow", "components": [
            {"type": "MeshRenderer", "mesh": "plane"}, {"type": ")") +
                          c.type + R"(", "scrollSpeed": )" + std::to_string(c.speed) + "}]}]}");
        engine.stepSeconds(1.25);
        auto* r = objs[0]->GetComponent<bw::MeshRenderer>();
        float t = static_cast<float>(engine.time().time);
        bw::Vec2 off = r->material().GetTextureOffset(c.property);
        EXPECT_NEAR(off.x, t * c.speed * c.expect.x, 1e-4f);
        // With speed 0.6 and t = 1.25 the save point effect gives (0.75, -0.75). The arrow rows
        // have z = 1, so their y must stay at 1 whatever the speed.
        float wantY = c.expect.z != 0 ? c.expect.z : t * c.speed * c.expect.y;
        EXPECT_NEAR(off.y, wantY, 1e-4f);
        EXPECT_EQ(r->drawnOffset(), off) << "the renderer draws the offset set last";
        engine.DestroyImmediate(objs[0]);
    }
}

TEST_F(MotionTest, ScrollingWithoutARendererDoesNothing) {
    auto* o = engine.CreateObject("Bare");
    o->AddComponent<SavePointEffect>();
    o->AddComponent<ArrowForTurnings>();
    engine.stepFrames(3);
    // The test passes by getting through the frames: neither component may rely on finding a
    // renderer on its object.
    SUCCEED();
}

}  // namespace
