// Stopping tweens, asking about them, objects that go inactive or away mid-tween, tweens that meet on
// one object, and the pools.
#include "tween_fixture.h"

using namespace bw;
using namespace bw::test;

namespace {

// Covers how tweens end other than by running out: stopped by the caller, taken over by another
// tween, or left without their object, call target or engine. The tests keep handles and ask them,
// the per-object queries and the engine-wide count, which have to agree. The journal then shows
// which completion calls were made, and in several tests an empty log shows that the ending was
// quiet. Many checks need frames to be stepped first, long enough for a tween that was wrongly
// kept to finish and give itself away.
struct LifetimeTest : TweenFixture {};

TEST_F(LifetimeTest, StopByObjectChildrenAndName) {
    SceneObject* page = make("page");
    SceneObject* button = make("button", {}, &page->transform());
    SceneObject* other = make("other");
    receiver(page, "page");
    receiver(button, "button");
    receiver(other, "other");
    // Starts the same four tweens for both halves of the test. Two objects share the name pulse,
    // so stopping by name on one can be told from stopping it in the whole engine.
    auto start = [&] {
        Tween::moveTo(page, TweenArgs().x(1).time(1).onComplete("OnDone"));
        Tween::scaleTo(button, TweenArgs().scale(Vec2{2, 2}).time(1).onComplete("OnDone").name("pulse"));
        Tween::value(button, TweenArgs().from(0).to(1).time(1).delay(0.5f).onComplete("OnDone"));
        Tween::moveTo(other, TweenArgs().y(1).time(1).onComplete("OnDone").name("pulse"));
    };
    start();
    EXPECT_EQ(Tween::count(page), 1);
    EXPECT_EQ(Tween::count(button), 2);  // the delayed one counts
    EXPECT_EQ(Tween::count(engine), 4);

    Tween::stop(page);  // the page only, not its children
    EXPECT_FALSE(Tween::isTweening(page));
    EXPECT_EQ(Tween::count(button), 2);
    // Only the button's pulse goes; its delayed value tween and the other object's pulse stay.
    Tween::stopByName(button, "pulse");
    EXPECT_EQ(Tween::count(button), 1);
    EXPECT_TRUE(Tween::isTweening(other));
    seconds(2);
    // other ends at 1 s, the button's value tween at 0.5 + 1 = 1.5 s.
    EXPECT_EQ(take(), (Journal{"other.OnDone", "button.OnDone"}));

    start();
    // With children included, the page's tween and both of the button's go, which leaves the one
    // on other.
    Tween::stop(page, true);
    EXPECT_EQ(Tween::count(engine), 1);
    Tween::stopByName(engine, "pulse");
    EXPECT_EQ(Tween::count(engine), 0);
    seconds(2);
    EXPECT_TRUE(take().empty());  // stopping makes no completion call
}

// Destroys its own object when called: the worst a call can do.
struct SelfDestroyer : Component {
    bool immediate = true;
    void die() {
        if (immediate)
            engine().DestroyImmediate(gameObject());
        else
            engine().Destroy(gameObject());
    }
    static void methods(Methods<SelfDestroyer>& m) { m("die", &SelfDestroyer::die); }
};

TEST_F(LifetimeTest, ADestroyedObjectsTweensEndSilently) {
    SceneObject* o = make("o");
    SceneObject* page = make("page");
    receiver(o, "o");
    receiver(page, "page");
    Tween t = Tween::moveTo(o, TweenArgs().x(1).time(1).onUpdate("Tick").onComplete("OnDone"));
    // This tween reports to the page, which lives on, so a call made after the object is gone
    // would show up in the journal.
    Tween::scaleTo(o,
                   TweenArgs().scale(Vec2{2, 2}).time(1).onComplete("delayCloseme").onCompleteTarget(page));
    test::LogCapture log(engine);
    // Stops halfway, with both tweens running. Tick only counts and writes nothing to the journal.
    seconds(0.5);
    engine.Destroy(o);
    seconds(1);
    EXPECT_FALSE(t.isActive());
    EXPECT_EQ(Tween::count(engine), 0);
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(LifetimeTest, AnObjectDestroyedInsideItsOwnCallIsLeftAlone) {
    for (const char* hook : {"update", "complete", "start"}) {
        SCOPED_TRACE(hook);
        SceneObject* o = make("o");
        o->AddComponent<SelfDestroyer>();
        receiver(o, "o");  // listed after the destroyer: must not be reached through freed memory
        // Two passes of 0.2 s, so that there is a loop call with a second pass still to come.
        TweenArgs a = TweenArgs().x(1).time(0.2f).loop(LoopType::pingPong, 2);
        if (std::string(hook) == "update") a.onUpdate("die");
        // This round uses the loop call at the end of the first pass, as onComplete carries
        // OnDone, which must not be reached.
        if (std::string(hook) == "complete") a.onLoop("die");
        if (std::string(hook) == "start") a.onStart("die");
        Tween t = Tween::moveTo(o, a.onComplete("OnDone"));
        // A second tween on the same object, with no part in the call, has to end along with it.
        Tween::shakePosition(o, TweenArgs().x(1).time(1));
        seconds(1);
        EXPECT_EQ(engine.objectCount(), 0u);  // the call did run
        EXPECT_FALSE(t.isActive());
        EXPECT_EQ(Tween::count(engine), 0);
        EXPECT_TRUE(take().empty());
    }
}

TEST_F(LifetimeTest, ACallTargetThatIsGoneIsSkippedQuietly) {
    SceneObject* o = make("o");
    SceneObject* page = make("page");
    receiver(page, "page");
    test::LogCapture log(engine);
    Tween t = Tween::moveTo(o, TweenArgs().x(1).time(0.5f).onComplete("delayCloseme").onCompleteTarget(page));
    // Only the target goes. The moved object is still there, so its tween runs to the end and just
    // the call is dropped, without the error that an unknown method name brings.
    engine.DestroyImmediate(page);
    seconds(1);
    EXPECT_EQ(o->transform().position().x, 1.0f);
    EXPECT_FALSE(t.isActive());
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(LifetimeTest, AnInactiveObjectsTweensPauseAndGoOnWhenItIsBack) {
    SceneObject* page = make("page");
    SceneObject* o = make("o", {}, &page->transform());
    receiver(o, "o");
    Tween t = Tween::moveTo(o, TweenArgs().x(1).time(0.5f).ease(Ease::linear).onComplete("OnDone"));
    // A second case beside the running child: this tween is still inside its delay when the page
    // goes inactive.
    Tween d = Tween::moveTo(page, TweenArgs().y(1).time(0.5f).delay(0.5f).ease(Ease::linear));
    seconds(0.25);
    page->SetActive(false);  // the parent: the child is inactive in the hierarchy
    // Longer than either tween had left, so one that kept running would be finished by now.
    seconds(2);
    EXPECT_NEAR(o->transform().localPosition().x, 0.5f, 1e-3f);
    EXPECT_EQ(page->transform().position().y, 0.0f);  // its delay waits too
    EXPECT_TRUE(t.isActive());
    EXPECT_TRUE(Tween::isTweening(o));
    EXPECT_TRUE(take().empty());
    page->SetActive(true);
    // The child ran 0.25 of its 0.5 s before the pause; this is exactly the rest.
    seconds(0.25);
    EXPECT_NEAR(o->transform().localPosition().x, 1.0f, 1e-6f);
    EXPECT_EQ(take(), (Journal{"o.OnDone"}));
    // Delay and run take 1 s of active time; with this the page has had 0.25 + 0.25 + 0.75 s.
    seconds(0.75);
    EXPECT_NEAR(page->transform().position().y, 1.0f, 1e-6f);
}

TEST_F(LifetimeTest, ANewTweenOfTheSameKindTakesOverTheAxesItWrites) {
    SceneObject* o = make("o");
    receiver(o, "o");
    Tween first = Tween::moveTo(o, TweenArgs().x(5).time(1).onComplete("OnDone"));
    seconds(0.5);
    Tween second = Tween::moveTo(o, TweenArgs().x(-1).time(0.5f).onComplete("delayCloseme"));
    // The takeover is checked after a frame has been stepped, not straight after the second start.
    frames(1);
    EXPECT_FALSE(first.isActive());
    // Passes the first tween's own end too; had it survived, x would go to 5 and OnDone would be
    // in the journal.
    seconds(1);
    EXPECT_EQ(o->transform().position().x, -1.0f);
    EXPECT_EQ(take(), (Journal{"o.delayCloseme"}));
}

TEST_F(LifetimeTest, TweensOnOtherAxesOrOfOtherKindsRunSideBySide) {
    SceneObject* o = make("o");
    Tween::moveTo(o, TweenArgs().x(2).time(0.5f));
    Tween::moveTo(o, TweenArgs().y(3).time(0.5f));
    Tween::scaleTo(o, TweenArgs().scale(Vec2{2, 2}).time(0.5f));
    // Value tweens write no axes, so two of them on one object don't displace each other.
    Tween::value(o, TweenArgs().from(0).to(1).time(0.5f));
    Tween::value(o, TweenArgs().from(0).to(1).time(0.5f));
    frames(1);
    EXPECT_EQ(Tween::count(o), 5);
    seconds(0.5);
    expectNear(o->transform().position(), {2, 3, 0});
    expectNear(o->transform().localScale(), {2, 2, 1});
}

TEST_F(LifetimeTest, TheSamePulseStartedAgainKeepsTheOneRunning) {
    // A page that starts its endless pulse each time it is shown must not stack pulses that would
    // multiply the scale up and up.
    SceneObject* o = make("o");
    auto pulse = [&] {
        return Tween::scaleBy(o, TweenArgs()
                                     .scale(Vec2{1.1f, 1.1f})
                                     .time(0.2f)
                                     .ease(Ease::linear)
                                     .loop(LoopType::pingPong)
                                     .isLocal());
    };
    Tween first = pulse();
    float biggest = 0;
    // One round is 24 frames, a full trip out and back, so each new start falls on the way back,
    // at a scale of 1.025. A pulse begun from there would aim at 1.025 * 1.1 = 1.1275, over the
    // limit checked below.
    for (int i = 0; i < 10; ++i) {
        seconds(0.35);
        pulse();
        seconds(0.05);
        biggest = std::max(biggest, o->transform().localScale().x);
    }
    // The first handle must be the one still active: the repeated start gives way, unlike the
    // second moveTo above, which replaces the first.
    EXPECT_TRUE(first.isActive());
    EXPECT_EQ(Tween::count(o), 1);
    EXPECT_LE(biggest, 1.1f + 1e-4f);
}

TEST_F(LifetimeTest, RepeatedShakesDoNotWalkTheObjectAway) {
    // A shake started before the last one is over takes over from it: no offset may be left behind.
    SceneObject* o = make("o", {4, 5, 6});
    for (int i = 0; i < 5; ++i) {
        Tween::shakePosition(o, TweenArgs().x(1.5f).y(1.5f).time(1));
        // After 50 of 60 frames the offset may still be up to 1.5 / 6 = 0.25 on an axis, and five
        // leftovers would add up.
        frames(50);  // the next shake begins while this one still runs
    }
    seconds(1.5);
    expectNear(o->transform().position(), {4, 5, 6});
}

TEST_F(LifetimeTest, ThePoolGrowsPastItsReserveWithOneWarning) {
    // Reserves room for 4 tweens and 1 sequence; it comes before the first tween so that the small
    // reserve applies to all ten.
    TweenSystem::install(engine, 4, 1);
    test::LogCapture log(engine);
    std::vector<SceneObject*> objs;
    for (int i = 0; i < 10; ++i) {
        objs.push_back(make("o"));
        Tween::moveTo(objs.back(), TweenArgs().x(1).time(0.1f));
    }
    TweenSequence::create(engine).appendInterval(0.1f);
    TweenSequence::create(engine).appendInterval(0.1f);
    // The two sequences are not part of this count.
    EXPECT_EQ(Tween::count(engine), 10);
    seconds(0.2);
    for (auto* o : objs) EXPECT_EQ(o->transform().position().x, 1.0f);
    // Six tweens go past the reserve, yet the warning comes once.
    EXPECT_EQ(log.count("more than 4 tweens"), 1u);
    EXPECT_EQ(log.count("more than 1 sequences"), 1u);
    EXPECT_GE(TweenSystem::of(engine).tweenCapacity(), 10u);
}

TEST_F(LifetimeTest, HandlesOutliveTheirEngineSafely) {
    // Both handles are declared outside the block, so they are still there when the engine is
    // destroyed at its end.
    Tween t;
    TweenSequence q;
    {
        Engine e;
        SceneObject* o = e.CreateObject("o");
        t = Tween::moveTo(o, TweenArgs().x(1).time(1));
        q = TweenSequence::create(e);
        EXPECT_TRUE(t.isActive());
        EXPECT_TRUE(q.isActive());
    }
    EXPECT_FALSE(t.isActive());
    t.stop();
    EXPECT_FALSE(q.isActive());
    // Chaining has to work on a dead handle too: appendInterval must return something that kill
    // can be called on.
    q.appendInterval(1).kill();
}

TEST_F(LifetimeTest, NoObjectNoTween) {
    // A null object gives an inactive handle instead of a crash, so callers may keep and ask it
    // like any other.
    Tween t = Tween::moveTo(nullptr, TweenArgs().x(1));
    EXPECT_FALSE(t.isActive());
    Tween::stop(nullptr);
    EXPECT_FALSE(Tween::isTweening(nullptr));
    EXPECT_FALSE(TweenSequence::create(static_cast<SceneObject*>(nullptr)).isActive());
}

}  // namespace
