// What each kind of tween does to its object: to, from, by and add for move and scale; axes given or
// kept; local and world space; rotations, look, jump, shake, punch and value tweens.
#include "tween_fixture.h"

using namespace bw;
using namespace bw::test;

namespace {

// Runs each kind of tween on fresh objects and compares the transform with values worked out by
// hand, before the first frame, partway and at the end. Two tables cover the regular forms, one
// for move and scale and one for local and world space; the other kinds have tests of their own.
// Most tests ask for a linear ease so that half the time means half the way. Frames are 1/60 s,
// which makes the sampled moments exact frame counts.
struct KindsTest : TweenFixture {};

// One row is a whole run: the object is put at the initial value, the tween started, and the value
// read at three moments. The start check tells the from kinds, which jump at once, from the
// others, which have not moved yet.
struct FormCase {
    const char* label;
    TweenKind kind;
    Vec3 initial;    // position or scale
    Vec2 given;      // only x and y are given: z must stay
    Vec3 rightAway;  // before the first frame
    Vec3 atHalf;     // after 0.5 s of a linear 1 s tween
    Vec3 atEnd;
};

const FormCase kForms[] = {
    {"moveTo", TweenKind::moveTo, {1, 2, 3}, {5, 6}, {1, 2, 3}, {3, 4, 3}, {5, 6, 3}},
    {"moveFrom", TweenKind::moveFrom, {1, 2, 3}, {5, 6}, {5, 6, 3}, {3, 4, 3}, {1, 2, 3}},
    {"moveBy", TweenKind::moveBy, {1, 2, 3}, {4, -2}, {1, 2, 3}, {3, 1, 3}, {5, 0, 3}},
    {"moveAdd", TweenKind::moveAdd, {1, 2, 3}, {4, -2}, {1, 2, 3}, {3, 1, 3}, {5, 0, 3}},
    {"scaleTo", TweenKind::scaleTo, {2, 2, 2}, {1, 1}, {2, 2, 2}, {1.5f, 1.5f, 2}, {1, 1, 2}},
    {"scaleFrom", TweenKind::scaleFrom, {2, 2, 2}, {0, 0}, {0, 0, 2}, {1, 1, 2}, {2, 2, 2}},
    {"scaleBy", TweenKind::scaleBy, {2, 2, 2}, {1.5f, 0.5f}, {2, 2, 2}, {2.5f, 1.5f, 2}, {3, 1, 2}},
    {"scaleAdd",
     TweenKind::scaleAdd,
     {2, 2, 2},
     {-0.5f, -0.5f},
     {2, 2, 2},
     {1.75f, 1.75f, 2},
     {1.5f, 1.5f, 2}},
};

bool isScaleKind(TweenKind k) {
    return k == TweenKind::scaleTo || k == TweenKind::scaleFrom || k == TweenKind::scaleBy ||
           k == TweenKind::scaleAdd;
}

TEST_F(KindsTest, ToFromByAddMoveAndScaleOnlyTheGivenAxes) {
    for (const FormCase& c : kForms) {
        SCOPED_TRACE(c.label);
        SceneObject* o = make(c.label);
        bool scale = isScaleKind(c.kind);
        // Reads afresh at each call: local scale for the scale kinds, world position for the move
        // kinds.
        auto value = [&] { return scale ? o->transform().localScale() : o->transform().position(); };
        if (scale)
            o->transform().setLocalScale(c.initial);
        else
            o->transform().setPosition(c.initial);
        Tween t = Tween::start(o, c.kind, TweenArgs().amount(c.given).time(1).ease(Ease::linear));
        expectNear(value(), c.rightAway);
        seconds(0.5);
        expectNear(value(), c.atHalf);
        EXPECT_TRUE(t.isActive());
        seconds(0.5);
        expectNear(value(), c.atEnd);
        // The end must show at once in both the handle and the query by object, in the very frame
        // that reaches the end value.
        EXPECT_FALSE(t.isActive());
        EXPECT_FALSE(Tween::isTweening(o));
        seconds(0.5);
        expectNear(value(), c.atEnd);  // nothing moves after the end
    }
}

TEST_F(KindsTest, SingleAxisTweensLeaveTheOtherAxesAlone) {
    SceneObject* o = make("o", {1, 2, 3});
    Tween::moveTo(o, TweenArgs().y(10).time(0.5f).ease(Ease::linear));
    // Something else moves x and z meanwhile; the y tween must not undo it.
    frames(10);
    // y is written back just as it was read, so this disturbs only the axes the tween was not
    // given.
    o->transform().setPosition({7, o->transform().position().y, 8});
    seconds(0.5);
    expectNear(o->transform().position(), {7, 10, 8});
}

// The start is checked in local x only; the end is checked in both spaces, so that a value applied
// in the wrong space can't pass.
struct SpaceCase {
    const char* label;
    TweenKind kind;
    bool isLocal;
    float given;     // x
    float localEnd;  // x
    float worldEnd;  // x
    float rightAwayLocal;
};

// World x is 10 + 2 * local x. A given world 20 is therefore local (20 - 10) / 2 = 5, and a given
// local 3 is world 16. The from rows end where the child stood, at local 1.
TEST_F(KindsTest, LocalOrWorldSpaceUnderAScaledParent) {
    // The parent stands at x = 10 with scale 2: local x 1 is world x 12.
    const SpaceCase cases[] = {
        {"moveTo world", TweenKind::moveTo, false, 20, 5, 20, 1},
        {"moveTo local", TweenKind::moveTo, true, 3, 3, 16, 1},
        {"moveFrom world", TweenKind::moveFrom, false, 20, 1, 12, 5},
        {"moveFrom local", TweenKind::moveFrom, true, 3, 1, 12, 3},
    };
    for (const SpaceCase& c : cases) {
        SCOPED_TRACE(c.label);
        SceneObject* parent = make("parent", {10, 0, 0});
        parent->transform().setLocalScale({2, 2, 2});
        SceneObject* child = make("child", {1, 0, 0}, &parent->transform());
        Tween::start(child, c.kind, TweenArgs().x(c.given).time(0.5f).isLocal(c.isLocal));
        EXPECT_NEAR(child->transform().localPosition().x, c.rightAwayLocal, 1e-4f);
        seconds(0.5);
        EXPECT_NEAR(child->transform().localPosition().x, c.localEnd, 1e-4f);
        EXPECT_NEAR(child->transform().position().x, c.worldEnd, 1e-4f);
        engine.DestroyImmediate(parent);
    }
}

TEST_F(KindsTest, MoveByUsesTheObjectsOwnAxesUnlessWorldAxesAreAsked) {
    for (bool world : {false, true}) {
        SCOPED_TRACE(world ? "world axes" : "own axes");
        SceneObject* o = make("o", {1, 0, 0});
        o->transform().setRotation(Quat::euler(0, 90, 0));
        Vec3 own = o->transform().rotation() * Vec3{2, 0, 0};
        // If the turn left the x axis where it was, both rounds would expect the same place and
        // the test would prove nothing.
        ASSERT_GT((own - Vec3{2, 0, 0}).length(), 1.0f);
        Tween::moveBy(o, TweenArgs().x(2).time(0.5f).worldAxes(world));
        seconds(0.5);
        expectNear(o->transform().position(), Vec3{1, 0, 0} + (world ? Vec3{2, 0, 0} : own));
        engine.DestroyImmediate(o);
    }
}

TEST_F(KindsTest, RotationsTakeTheShortWayAndRotateByCountsTurns) {
    SceneObject* a = make("a");
    // A full turn starts and ends in the same orientation, so blending between the two ends would
    // not move at all. The checks at 90 and 180 degrees show that the turn is really made.
    Tween::rotateBy(a, TweenArgs().x(1).time(1).ease(Ease::linear));  // one revolution
    SceneObject* b = make("b");
    Tween::rotateTo(b, TweenArgs().y(270).time(1).ease(Ease::linear));  // the short way is -90
    SceneObject* c = make("c");
    Tween::rotateFrom(c, TweenArgs().y(90).time(1).ease(Ease::linear));
    // Read before any frame: like the other from kinds, it takes the given rotation at once.
    EXPECT_LT(angle(c->transform().rotation(), Quat::euler(0, 90, 0)), 0.01f);
    seconds(0.25);
    EXPECT_LT(angle(a->transform().rotation(), Quat::euler(90, 0, 0)), 0.05f);
    seconds(0.25);
    EXPECT_LT(angle(a->transform().rotation(), Quat::euler(180, 0, 0)), 0.05f);
    // Half of the short way from 0 to -90; the long way round would be at 135 here.
    EXPECT_LT(angle(b->transform().rotation(), Quat::euler(0, -45, 0)), 0.05f);
    EXPECT_LT(angle(c->transform().rotation(), Quat::euler(0, 45, 0)), 0.05f);
    seconds(0.5);
    EXPECT_LT(angle(a->transform().rotation(), Quat::identity()), 0.05f);
    EXPECT_LT(angle(b->transform().rotation(), Quat::euler(0, 270, 0)), 0.05f);
    EXPECT_LT(angle(c->transform().rotation(), Quat::identity()), 0.05f);
}

TEST_F(KindsTest, LocalRotationUnderATurnedParent) {
    SceneObject* parent = make("parent");
    parent->transform().setRotation(Quat::euler(0, 90, 0));
    SceneObject* local = make("local", {}, &parent->transform());
    SceneObject* world = make("world", {}, &parent->transform());
    // The parent is already turned by 90, so a local 90 ends at 180 in the world, while the world
    // tween ends at 90 whatever the parent does.
    Tween::rotateTo(local, TweenArgs().y(90).time(0.5f).isLocal());
    Tween::rotateTo(world, TweenArgs().y(90).time(0.5f));
    seconds(0.5);
    EXPECT_LT(angle(local->transform().rotation(), Quat::euler(0, 180, 0)), 0.05f);
    EXPECT_LT(angle(world->transform().rotation(), Quat::euler(0, 90, 0)), 0.05f);
}

TEST_F(KindsTest, LookToTurnsTowardsAPointOrAnObjectReadWhenItBegins) {
    SceneObject* o = make("o");
    SceneObject* mark = make("mark", {0, 0, -5});
    Tween::lookTo(o, TweenArgs().lookAt(Vec3{10, 0, 0}).time(0.2f));
    seconds(0.2);
    expectNear(o->transform().forward(), {1, 0, 0}, 1e-3f);
    // Had the mark's place been read when the tween was made, the object would end up facing (0,
    // 0, -1), where the mark stood then.
    Tween::lookTo(o, TweenArgs().lookAt(mark).time(0.2f).delay(0.1f));
    mark->transform().setPosition({-5, 0, 0});  // moved before the look begins
    seconds(0.3);
    expectNear(o->transform().forward(), {-1, 0, 0}, 1e-3f);
}

TEST_F(KindsTest, JumpHopsOnTheWayAndLandsOnTheTarget) {
    SceneObject* o = make("o");
    // Two hops in 1 s last 0.5 s each, so the tops are at 0.25 and 0.75 s while x runs evenly from
    // 0 to 4.
    Tween::jumpTo(o, TweenArgs().position(Vec3{4, 0, 0}).jumpHeight(1).jumps(2).time(1).ease(Ease::linear));
    seconds(0.25);
    expectNear(o->transform().position(), {1, 1, 0});  // top of the first hop
    seconds(0.25);
    expectNear(o->transform().position(), {2, 0, 0});  // between the hops
    seconds(0.5);
    expectNear(o->transform().position(), {4, 0, 0});
    // No position given: a jump on the spot.
    Tween::jumpTo(o, TweenArgs().jumpHeight(0.5f).time(1).ease(Ease::linear));
    seconds(0.5);
    // With no number of jumps given there is a single hop, its top at half time; two hops would be
    // on the ground here.
    expectNear(o->transform().position(), {4, 0.5f, 0});
    seconds(0.5);
    expectNear(o->transform().position(), {4, 0, 0});
}

TEST_F(KindsTest, ShakeStaysWithinAShrinkingRangeAndEndsAtRest) {
    SceneObject* o = make("o", {1, 2, 3});
    Tween::shakePosition(o, TweenArgs().x(1.5f).y(1.5f).time(1));
    float biggest = 0;
    for (int f = 1; f <= 60; ++f) {
        frames(1);
        Vec3 off = o->transform().position() - Vec3{1, 2, 3};
        // The room left shrinks evenly with time: 0.75 after frame 30, and just the tolerance
        // after frame 60.
        float left = 1.5f * (1.0f - static_cast<float>(f) / 60.0f) + 1e-4f;
        ASSERT_LE(std::fabs(off.x), left) << "frame " << f;
        ASSERT_LE(std::fabs(off.y), left) << "frame " << f;
        // z was not given, so it must not shake.
        ASSERT_NEAR(off.z, 0, 1e-5f);
        biggest = std::max(biggest, std::fabs(off.x));
    }
    // An object that never moved would pass each range check above, so this asks for a visible
    // shake.
    EXPECT_GT(biggest, 0.3f);
    expectNear(o->transform().position(), {1, 2, 3});
}

TEST_F(KindsTest, ShakeAddsToMotionFromElsewhere) {
    SceneObject* o = make("o");
    Tween::shakePosition(o, TweenArgs().x(1).time(0.5f));
    for (int f = 0; f < 30; ++f) {
        // 30 steps of 0.1 make z = 3. A shake that wrote the position it remembered from its
        // start, rather than adding an offset, would lose these steps.
        o->transform().Translate({0, 0, 0.1f}, true);  // driven forwards by something else
        frames(1);
    }
    expectNear(o->transform().position(), {0, 0, 3});
}

TEST_F(KindsTest, PunchOvershootsAndSettlesBack) {
    SceneObject* s = make("s");
    SceneObject* p = make("p", {1, 1, 1});
    SceneObject* r = make("r");
    Tween::punchScale(s, TweenArgs().y(1).time(0.2f));
    Tween::punchPosition(p, TweenArgs().x(2).time(0.5f));
    Tween::punchRotation(r, TweenArgs().z(30).time(0.5f));
    float maxY = 0, maxX = 0, maxTurn = 0;
    // 30 frames cover the longest of the three tweens, 0.5 s; the scale punch is over after 12 and
    // has to stay at rest for the remainder.
    for (int f = 0; f < 30; ++f) {
        frames(1);
        maxY = std::max(maxY, s->transform().localScale().y);
        maxX = std::max(maxX, p->transform().position().x);
        maxTurn = std::max(maxTurn, angle(r->transform().rotation(), Quat::identity()));
        EXPECT_NEAR(s->transform().localScale().x, 1, 1e-5f);
    }
    // The punch curve first peaks near 0.59 of its amplitude, and a frame may fall beside the
    // peak, so the three bounds are set lower than that.
    EXPECT_GT(maxY, 1.4f);
    EXPECT_GT(maxX, 2.0f);
    EXPECT_GT(maxTurn, 10.0f);
    expectNear(s->transform().localScale(), {1, 1, 1});
    expectNear(p->transform().position(), {1, 1, 1});
    EXPECT_LT(angle(r->transform().rotation(), Quat::identity()), 0.01f);
}

TEST_F(KindsTest, ValueTweenCallsItsUpdateMethodWithEachValue) {
    SceneObject* label = make("label");
    Receiver* r = receiver(label, "label");
    Tween::value(label, TweenArgs().from(0.2f).to(1).time(0.9f).ease(Ease::linear).onUpdate("TextFade"));
    // 27 of 54 frames is half the time: 0.2 + 0.8 * 0.5 = 0.6.
    frames(27);
    EXPECT_NEAR(r->lastValue, 0.6f, 1e-4f);
    frames(27);
    EXPECT_EQ(r->lastValue, 1.0f);
    EXPECT_EQ(r->updates, 54);  // once a frame over 0.9 s
    frames(5);
    EXPECT_EQ(r->updates, 54);
}

TEST_F(KindsTest, ValueTweenWithoutAnObjectFeedsACallback) {
    std::vector<float> seen;
    // The engine stands in for the object here, as a tween without one still has to know whose
    // frames drive it.
    Tween::value(engine, TweenArgs().from(10).to(0).time(0.5f).ease(Ease::easeInQuad).onUpdate([&](float v) {
        seen.push_back(v);
    }));
    seconds(0.5);
    // Guards the index below: 0.5 s is 30 frames, and entry 14 is the 15th, at half time, where
    // the value is 10 - 10 * 0.25 = 7.5.
    ASSERT_EQ(seen.size(), 30u);
    EXPECT_NEAR(seen[14], 10.0f - 10.0f * 0.25f, 1e-3f);
    EXPECT_EQ(seen.back(), 0.0f);
}

TEST_F(KindsTest, SpeedSetsTheTimeFromTheDistance) {
    SceneObject* o = make("o");
    // No time is given: 10 units at 5 a second take 2 s, so x is 5 after the first.
    Tween t = Tween::moveTo(o, TweenArgs().x(10).speed(5).ease(Ease::linear));
    seconds(1);
    EXPECT_NEAR(o->transform().position().x, 5, 1e-3f);
    seconds(1);
    EXPECT_NEAR(o->transform().position().x, 10, 1e-4f);
    EXPECT_FALSE(t.isActive());
}

TEST_F(KindsTest, TheDefaultEaseIsEaseOutExpoAndEndsExactly) {
    SceneObject* o = make("o");
    // x starts at 0 so that its scale is simply 0.7 times the curve, 0.7 * 0.96875 at half time; y
    // and z already have their end values.
    o->transform().setLocalScale({0, 1, 1});
    Tween::scaleTo(o, TweenArgs().scale(Vec3{0.7f, 1, 1}).time(0.5f));
    seconds(0.25);
    EXPECT_NEAR(o->transform().localScale().x, 0.7f * easeCurve(Ease::easeOutExpo, 0.5f), 1e-4f);
    seconds(0.25);
    EXPECT_EQ(o->transform().localScale().x, 0.7f);
}

}  // namespace
