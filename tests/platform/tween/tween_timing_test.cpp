// Time: delays, loop types and counts, the time scale, real-time tweens and when a new tween takes
// its first step.
#include "tween_fixture.h"

using namespace bw;
using namespace bw::test;

namespace {

// Runs single tweens for a counted number of frames and checks where the object is, whether the
// tween is still active and which calls it made. Most tweens are linear, so a position can be read
// straight off the elapsed share of the duration. A looping tween divides that time into plays,
// and the time scale decides how much of each frame counts.
struct TimingTest : TweenFixture {};

// One row of the loop table. A loop call marks the passage from one play to the next, so three
// plays give two loop calls and the last end gives the completion call instead.
struct LoopCase {
    const char* label;
    LoopType type;
    int count;
    float endsAtSeconds;
    float finalX;
    int loopCalls;
};

TEST_F(TimingTest, LoopTypesAndCountsEndWhereTheyShould) {
    // Each play is 0.25 s from x 0 to x 1.
    const LoopCase cases[] = {
        {"none ignores the count", LoopType::none, 5, 0.25f, 1, 0},
        {"loop three times", LoopType::loop, 3, 0.75f, 1, 2},
        {"ping-pong there and back", LoopType::pingPong, 2, 0.5f, 0, 1},
        {"ping-pong three legs", LoopType::pingPong, 3, 0.75f, 1, 2},
        {"ping-pong four legs", LoopType::pingPong, 4, 1.0f, 0, 3},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.label);
        SceneObject* o = make("o");
        receiver(o, "o");
        Tween t = Tween::moveTo(o, TweenArgs()
                                       .x(1)
                                       .time(0.25f)
                                       .ease(Ease::linear)
                                       .loop(c.type, c.count)
                                       .onLoop("OnLooped")
                                       .onComplete("OnDone"));
        // Stepping to two frames before the end and then over it pins the finish down: a 0.25 s
        // run is 15 frames, checked after 13 and after 15.
        seconds(c.endsAtSeconds - 2.0f / kFps);
        EXPECT_TRUE(t.isActive());
        seconds(2.0 / kFps);
        EXPECT_FALSE(t.isActive());
        EXPECT_EQ(o->transform().position().x, c.finalX);  // exactly: a ping-pong is back at its start
        Journal j = take();
        EXPECT_EQ(std::count(j.begin(), j.end(), "o.OnLooped"), c.loopCalls);
        EXPECT_EQ(std::count(j.begin(), j.end(), "o.OnDone"), 1);
        EXPECT_EQ(j.back(), "o.OnDone");
        // The object goes at once, so the next row starts with a fresh one at x 0.
        engine.DestroyImmediate(o);
    }
}

TEST_F(TimingTest, RestartGoesBackToTheStartAndPingPongTurnsAround) {
    SceneObject* a = make("a");
    SceneObject* b = make("b");
    Tween::moveTo(a, TweenArgs().x(1).time(0.5f).ease(Ease::linear).loop(LoopType::loop));
    Tween::moveTo(b, TweenArgs().x(1).time(0.5f).ease(Ease::linear).loop(LoopType::pingPong));
    // 0.75 s is one and a half plays of 0.5 s. Both objects are at 0.5 here, so only the later
    // check tells the two directions apart.
    seconds(0.75);
    EXPECT_NEAR(a->transform().position().x, 0.5f, 1e-3f);  // second play, halfway up again
    EXPECT_NEAR(b->transform().position().x, 0.5f, 1e-3f);  // coming back down
    // Six frames are 0.1 s, a fifth of a play, so one object gains 0.2 and the other loses 0.2.
    frames(6);
    EXPECT_NEAR(a->transform().position().x, 0.7f, 1e-3f);
    EXPECT_NEAR(b->transform().position().x, 0.3f, 1e-3f);
}

TEST_F(TimingTest, PlaysEndingBetweenFramesKeepTheirRhythm) {
    // 0.025 s plays at 60 frames a second: two plays every three frames, not one every two.
    SceneObject* o = make("o");
    int plays = 0;
    Tween::moveTo(o, TweenArgs().x(1).time(0.025f).loop(LoopType::pingPong).onLoop([&] { ++plays; }));
    // 15 frames are 0.25 s, which holds ten plays of 0.025 s. Rounding each play up to two whole
    // frames would give only seven.
    frames(15);
    EXPECT_EQ(plays, 10);
}

TEST_F(TimingTest, EndlessLoopsRunOnWithoutCompleting) {
    SceneObject* o = make("o");
    receiver(o, "o");
    Tween t = Tween::scaleBy(o, TweenArgs()
                                    .scale(Vec2{1.1f, 1.1f})
                                    .time(0.2f)
                                    .ease(Ease::linear)
                                    .loop(LoopType::pingPong)
                                    .isLocal()
                                    .onComplete("OnDone"));
    // Ten seconds are 50 legs of 0.2 s. The bounds below would catch a scale that crept further
    // with each leg.
    seconds(10);
    EXPECT_TRUE(t.isActive());
    Vec3 s = o->transform().localScale();
    EXPECT_GE(s.x, 1.0f - 1e-4f);
    EXPECT_LE(s.x, 1.1f + 1e-4f);
    // The scale was given as two numbers, and z keeps its value.
    EXPECT_EQ(s.z, 1.0f);
    EXPECT_TRUE(take().empty());
    t.stop();
    EXPECT_FALSE(t.isActive());
}

TEST_F(TimingTest, DelayHoldsTheTweenAndItsStartCall) {
    SceneObject* o = make("o");
    receiver(o, "o");
    Tween::moveTo(o, TweenArgs().x(1).time(0.5f).delay(0.5f).ease(Ease::linear).onStart("OnStarted"));
    seconds(0.4);
    EXPECT_EQ(o->transform().position().x, 0.0f);
    EXPECT_TRUE(take().empty());
    EXPECT_TRUE(Tween::isTweening(o));  // a waiting tween counts
    // At 0.75 s the move has run for 0.25 s after its delay, half its length, and the start call
    // has come once.
    seconds(0.35);
    EXPECT_NEAR(o->transform().position().x, 0.5f, 1e-3f);
    EXPECT_EQ(take(), (Journal{"o.OnStarted"}));
    seconds(0.25);
    EXPECT_NEAR(o->transform().position().x, 1.0f, 1e-6f);
    EXPECT_FALSE(Tween::isTweening(o));
}

TEST_F(TimingTest, LoopsWaitTheDelayAgainUnlessToldNot) {
    for (bool each : {true, false}) {
        SCOPED_TRACE(each ? "delay each loop" : "delay once");
        SceneObject* o = make("o");
        Tween::moveTo(o, TweenArgs()
                             .x(1)
                             .time(0.5f)
                             .delay(0.5f)
                             .ease(Ease::linear)
                             .loop(LoopType::loop, 2)
                             .delayEachLoop(each));
        // At 1.25 s the first delay and play are over. With a delay on each loop the object is
        // back at 0 and waits until 1.5 s; otherwise its second play began at 1.0 s and is
        // halfway.
        seconds(1.25);
        EXPECT_NEAR(o->transform().position().x, each ? 0.0f : 0.5f, 1e-3f);
        // At 1.75 s the delayed second play is halfway, while the other tween finished at 1.5 s.
        seconds(0.5);
        EXPECT_NEAR(o->transform().position().x, each ? 0.5f : 1.0f, 1e-3f);
        engine.DestroyImmediate(o);
    }
}

TEST_F(TimingTest, TimeScaleZeroFreezesGameTimeTweensButNotRealTimeOnes) {
    SceneObject* game = make("game");
    SceneObject* real = make("real");
    SceneObject* delayed = make("delayed");
    receiver(delayed, "delayed");
    engine.time().timeScale = 0;
    Tween::moveTo(game, TweenArgs().x(1).time(1).ease(Ease::linear));
    Tween::moveTo(real, TweenArgs().x(1).time(1).ease(Ease::linear).ignoreTimeScale());
    Tween::moveTo(delayed, TweenArgs().x(1).time(1).delay(0.1f).onStart("OnStarted"));
    // The delay counts in game time too, so at scale zero even a 0.1 s wait never ends and the
    // start call does not come.
    frames(60);
    EXPECT_EQ(game->transform().position().x, 0.0f);
    EXPECT_EQ(delayed->transform().position().x, 0.0f);
    EXPECT_TRUE(take().empty());
    EXPECT_NEAR(real->transform().position().x, 1.0f, 1e-6f);
    EXPECT_TRUE(Tween::isTweening(game));
    engine.time().timeScale = 1;
    // The frozen second counted for nothing, so the game-time tween needs its full 60 frames from
    // here.
    frames(60);
    EXPECT_NEAR(game->transform().position().x, 1.0f, 1e-6f);
}

TEST_F(TimingTest, TimeScaleBelowOneSlowsGameTimeTweens) {
    SceneObject* game = make("game");
    SceneObject* real = make("real");
    engine.time().timeScale = 0.3f;
    Tween::moveTo(game, TweenArgs().x(1).time(1).ease(Ease::linear));
    Tween::moveTo(real, TweenArgs().x(1).time(1).ease(Ease::linear).ignoreTimeScale());
    // One real second at scale 0.3 is 0.3 s of game time, hence x 0.3 on a 1 s move to 1.
    frames(60);
    EXPECT_NEAR(game->transform().position().x, 0.3f, 1e-4f);
    EXPECT_NEAR(real->transform().position().x, 1.0f, 1e-6f);
}

// Starts a tween from its first every-frame hook.
struct Starter : Component {
    Ref<SceneObject> target;
    void Update() override {
        if (target) Tween::moveTo(target, TweenArgs().x(1).time(10.0f / 60).ease(Ease::linear));
        // Clearing the target makes the hook act once; otherwise every later frame would start
        // another move.
        target = nullptr;
    }
};

TEST_F(TimingTest, ATweenStartedDuringAFrameTakesItsFirstStepInTheNext) {
    SceneObject* o = make("o");
    make("starter")->AddComponent<Starter>()->target = o;
    frames(1);  // started in this frame's hooks
    EXPECT_EQ(o->transform().position().x, 0.0f);
    // The tween lasts ten frames. Halfway after these five means its first step came in frame 2,
    // not in the frame that started it.
    frames(5);
    EXPECT_NEAR(o->transform().position().x, 0.5f, 1e-4f);
    frames(5);
    EXPECT_NEAR(o->transform().position().x, 1.0f, 1e-6f);
    EXPECT_FALSE(Tween::isTweening(o));
}

TEST_F(TimingTest, RestartingFromTheCompletionCallKeepsAnEvenRhythm) {
    SceneObject* o = make("o");
    int completions = 0;
    // The lambda passes itself on to the next tween through a reference, so it needs a named
    // std::function that stays alive while the frames run.
    std::function<void()> again = [&] {
        ++completions;
        // moveFrom ends where the object stands when it is called, so the object goes to the
        // origin before each new play.
        o->transform().setPosition({});
        Tween::moveFrom(o, TweenArgs().y(1).time(0.5f).ease(Ease::linear).onComplete(again));
    };
    Tween::moveFrom(o, TweenArgs().y(1).time(0.5f).ease(Ease::linear).onComplete(again));
    // 90 frames hold exactly three plays of 30. Losing one frame at each restart would leave the
    // third unfinished.
    frames(90);
    EXPECT_EQ(completions, 3);
    EXPECT_NEAR(o->transform().position().y, 1.0f, 1e-6f);  // a new play has just put it at its start
}

}  // namespace
