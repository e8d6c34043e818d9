// Sequences: steps one after another in append order, appending while playing, loops, intervals,
// callbacks, "from" steps, and steps or owners that go away.
#include "tween_fixture.h"

using namespace bw;
using namespace bw::test;

namespace {

// Builds queues of steps with TweenSequence, runs the engine forward by seconds or frames, and
// checks positions and the order of callbacks. Named callbacks and some lambdas write to one
// shared journal. Reading it through take() hands back only the entries since the last reading, so
// each check covers just the time stepped in between. The checks sit a little before or after a
// step's expected end, so changing a duration means working out the waits after it again.
struct SequenceTest : TweenFixture {
    SceneObject* door = nullptr;
    // Each point differs from the one before along a single axis, so the climb goes sideways by 1,
    // up by 1, then forward by 2.
    Vec3 step1{1, 0, 0}, step2{1, 1, 0}, step3{1, 1, 2};
    void SetUp() override {
        door = make("door");
        // The label given here prefixes the journal entries, followed by the method and its
        // integer argument, as in "door.stepDone2".
        receiver(door, "door");
    }
    // One passenger's climb through the door: five steps with the given speed.
    void climb(TweenSequence& q, SceneObject* person, float speed, int id) {
        // Despite its name, speed scales durations: the five steps take 0.1 + 1 + 0.8 + 0.1 + 0.6
        // = 2.6 times its value, so a larger number means a slower climb. Only the last step
        // reports, giving one journal entry per passenger.
        q.append(person, TweenKind::lookTo, TweenArgs().lookAt(step1).time(speed * 0.1f))
            .append(person, TweenKind::moveTo, TweenArgs().position(step1).time(speed).ease(Ease::linear))
            .append(person, TweenKind::moveTo,
                    TweenArgs().position(step2).time(speed * 0.8f).ease(Ease::linear))
            .append(person, TweenKind::lookTo, TweenArgs().lookAt(step3).time(speed * 0.1f))
            .append(person, TweenKind::moveTo,
                    TweenArgs()
                        .position(step3)
                        .time(speed * 0.6f)
                        .ease(Ease::linear)
                        .onComplete("stepDone", MethodArg::ofInt(id)));
    }
};

TEST_F(SequenceTest, StepsRunOneAfterAnotherAndCompleteInAppendOrder) {
    SceneObject* a = make("a", {0, 0, -1});
    SceneObject* b = make("b", {0, 0, -2});
    receiver(a, "a");
    receiver(b, "b");
    TweenSequence q = TweenSequence::create(engine);
    q.append(a, TweenKind::moveTo, TweenArgs().x(1).time(0.5f).onComplete("stepDone", MethodArg::ofInt(1)))
        .appendCallback(door, "stepDone", MethodArg::ofInt(2))
        .append(b, TweenKind::moveTo, TweenArgs().x(1).time(0.3f).onComplete("stepDone", MethodArg::ofInt(3)))
        .append(a, TweenKind::scaleTo,
                TweenArgs().scale(Vec2{2, 2}).time(0.2f).onComplete("stepDone", MethodArg::ofInt(4)))
        .onComplete(door, "peopleWalkingCompleted");
    // This stops 0.05 s short of the first step's end.
    seconds(0.45);
    EXPECT_EQ(b->transform().position().x, 0.0f);  // waits for the first step
    EXPECT_TRUE(take().empty());
    // At 0.55 s the first move is over. The callback step takes no time of its own, so it runs in
    // the same stretch, right after the move's completion call.
    seconds(0.1);
    EXPECT_EQ(take(), (Journal{"a.stepDone1", "door.stepDone2"}));
    // The timed steps add up to 0.5 + 0.3 + 0.2 = 1.0 s, and this reaches 1.05 s. The sequence's
    // own completion comes after that of its last step.
    seconds(0.5);
    EXPECT_EQ(take(), (Journal{"b.stepDone3", "a.stepDone4", "door.peopleWalkingCompleted"}));
    EXPECT_FALSE(q.isActive());  // auto-kill
}

TEST_F(SequenceTest, TheSequenceClockCarriesLeftoverTimeIntoTheNextStep) {
    SceneObject* a = make("a");
    TweenSequence q = TweenSequence::create(engine);
    // 1/120 s steps end mid-frame; without the carry each would cost a whole frame.
    for (int i = 0; i < 24; ++i) q.append(a, TweenKind::moveAdd, TweenArgs().x(1).time(1.0f / 120));
    q.onComplete([&] { journal.push_back("done"); });
    // 24 steps of 1/120 s last 0.2 s, which is 12 frames at 60 a second with two steps ending in
    // each. After 11 frames two steps remain; at one step a frame it would take 24.
    frames(11);
    EXPECT_TRUE(journal.empty());
    frames(1);
    EXPECT_EQ(journal, (Journal{"done"}));
    EXPECT_NEAR(a->transform().position().x, 24.0f, 1e-4f);
}

TEST_F(SequenceTest, PassengersAppendedWhilePlayingClimbOneAfterTheOther) {
    TweenSequence q =
        TweenSequence::create(engine).setAutoKill(false).onComplete(door, "peopleWalkingCompleted");
    // Both wait away from the climb's path, so an early start of the second passenger would show
    // in its position.
    SceneObject* p1 = make("p1", {0, 0, -3});
    SceneObject* p2 = make("p2", {0, 0, -4});
    receiver(p1, "p1");
    receiver(p2, "p2");
    climb(q, p1, 2.0f, 1);  // 0.2 + 2.0 + 1.6 + 0.2 + 1.2 = 5.2 s
    // Adding p2 at 1 s must not disturb p1: the new steps queue behind the five already there and
    // start at 5.2 s.
    seconds(1);
    climb(q, p2, 2.0f, 2);
    seconds(4.1);
    expectNear(p2->transform().position(), {0, 0, -4});  // still waiting its turn
    // Now at 5.3 s, p1 has arrived and p2 is still in its opening 0.2 s lookTo, so only p1 has
    // reported.
    seconds(0.2);
    expectNear(p1->transform().position(), step3);
    EXPECT_EQ(take(), (Journal{"p1.stepDone1"}));
    // The clock reaches 10.5 s, just past two climbs of 5.2 s. The sequence completes once, after
    // p2, and not between the passengers.
    seconds(5.2);
    expectNear(p2->transform().position(), step3);
    EXPECT_EQ(take(), (Journal{"p2.stepDone2", "door.peopleWalkingCompleted"}));
    EXPECT_TRUE(q.isActive());
    EXPECT_FALSE(q.isPlaying());

    // A kept sequence plays again when more steps come, and completes again.
    SceneObject* p3 = make("p3");
    receiver(p3, "p3");
    climb(q, p3, 1.0f, 3);
    EXPECT_TRUE(q.isPlaying());
    // A climb with speed 1 takes 2.6 s, so this ends 0.1 s after it.
    seconds(2.7);
    EXPECT_EQ(take(), (Journal{"p3.stepDone3", "door.peopleWalkingCompleted"}));
}

TEST_F(SequenceTest, LoopsReplayEveryStepAndCompleteOnce) {
    int calls = 0;
    SceneObject* a = make("a");
    TweenSequence q = TweenSequence::create(engine);
    q.appendCallback([&] { ++calls; })
        .append(a, TweenKind::moveAdd, TweenArgs().x(1).time(0.1f))
        .appendInterval(0.1f)
        .setLoops(3)
        .onComplete([&] { journal.push_back("done"); });
    // One pass lasts 0.2 s, so at 0.35 s the second is under way and the callback has run at 0 and
    // at 0.2 s.
    seconds(0.35);
    EXPECT_EQ(calls, 2);
    seconds(0.3);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(journal, (Journal{"done"}));
    // A new pass does not put the object back: each moveAdd starts where the last one ended,
    // giving 3 after three passes.
    EXPECT_NEAR(a->transform().position().x, 3.0f, 1e-4f);
}

TEST_F(SequenceTest, IntervalsWaitAndAFromStepPlacesItsObjectWhenReached) {
    SceneObject* star = make("star");
    std::vector<double> at;
    // No handle is kept here; the sequence plays on after the temporary is gone.
    TweenSequence::create(engine)
        .appendCallback([&] { at.push_back(engine.time().time); })
        .appendInterval(0.5f)
        .appendCallback([&] { at.push_back(engine.time().time); })
        .append(star, TweenKind::scaleFrom, TweenArgs().scale(Vec2{0, 0}).time(0.5f).ease(Ease::linear));
    seconds(0.4);
    EXPECT_EQ(star->transform().localScale().x, 1.0f);  // not reached yet
    seconds(0.2);
    ASSERT_EQ(at.size(), 2u);
    // Callbacks run on frames, so the measured gap may differ from 0.5 s by up to one frame.
    EXPECT_NEAR(at[1] - at[0], 0.5, 1.0 / 60 + 1e-6);
    EXPECT_LT(star->transform().localScale().x, 0.5f);
    seconds(0.5);
    expectNear(star->transform().localScale(), {1, 1, 1});
}

TEST_F(SequenceTest, AStepWhoseObjectIsGoneIsSkipped) {
    SceneObject* a = make("a");
    SceneObject* b = make("b");
    receiver(b, "b");
    TweenSequence::create(engine)
        .append(a, TweenKind::moveTo, TweenArgs().x(1).time(0.5f))
        .append(a, TweenKind::moveTo, TweenArgs().x(2).time(0.5f))
        .append(b, TweenKind::moveTo, TweenArgs().x(1).time(0.2f).onComplete("OnDone"))
        .onComplete(door, "peopleWalkingCompleted");
    seconds(0.25);
    // Both steps of a are dropped at 0.25 s and b starts then. If their remaining time were still
    // waited out, b would not start until 1.0 s and the journal would be empty at 0.75 s.
    engine.Destroy(a);  // mid-step: the rest of its steps go too
    seconds(0.5);
    EXPECT_EQ(take(), (Journal{"b.OnDone", "door.peopleWalkingCompleted"}));
}

TEST_F(SequenceTest, AStoppedStepLetsTheSequenceGoOn) {
    SceneObject* a = make("a");
    SceneObject* b = make("b");
    TweenSequence::create(engine)
        .append(a, TweenKind::moveTo, TweenArgs().x(1).time(1))
        .append(b, TweenKind::moveTo, TweenArgs().x(1).time(0.2f).ease(Ease::linear));
    seconds(0.5);
    // Stopping by object reaches the tween the sequence started. b then needs 0.2 s and is done by
    // 0.75 s, although a's step was meant to last until 1 s.
    Tween::stop(a);
    seconds(0.25);
    EXPECT_EQ(b->transform().position().x, 1.0f);
}

TEST_F(SequenceTest, AnOwnedSequencePausesAndEndsWithItsOwner) {
    SceneObject* hand = make("hand");
    SceneObject* star = make("star");
    std::vector<float> alpha;
    TweenSequence q = TweenSequence::create(hand);
    q.append(hand, TweenKind::jumpTo, TweenArgs().jumpHeight(0.01f).jumps(1).time(1))
        .append(star, TweenKind::value,
                TweenArgs().from(0).to(1).time(0.2f).onUpdate([&](float v) { alpha.push_back(v); }))
        .onComplete(door, "peopleWalkingCompleted");
    seconds(0.5);
    hand->SetActive(false);
    // Two seconds is longer than the whole 1.2 s sequence, so an empty alpha shows that its clock
    // stood still. A sequence held this way still counts as playing.
    seconds(2);
    EXPECT_TRUE(alpha.empty());
    EXPECT_TRUE(q.isPlaying());
    hand->SetActive(true);
    // With 1.1 s of active time the 1 s jump is over and the 0.2 s fade is about halfway.
    seconds(0.6);
    ASSERT_FALSE(alpha.empty());
    engine.Destroy(hand);
    seconds(1);
    EXPECT_FALSE(q.isActive());
    EXPECT_LT(alpha.back(), 1.0f);  // ended with its owner, mid-fade
    EXPECT_TRUE(take().empty());
}

TEST_F(SequenceTest, KillEndsTheStepRunningAndEverythingAfter) {
    SceneObject* a = make("a");
    receiver(a, "a");
    TweenSequence q = TweenSequence::create(engine);
    q.append(a, TweenKind::moveTo, TweenArgs().x(1).time(1).onComplete("OnDone"))
        .appendCallback(a, "delayCloseme")
        .onComplete(door, "peopleWalkingCompleted");
    seconds(0.5);
    // Killing drops the running step's OnDone, the queued callback and the sequence's completion
    // call alike, and empties the step list.
    q.kill();
    EXPECT_FALSE(Tween::isTweening(a));
    seconds(1);
    EXPECT_TRUE(take().empty());
    EXPECT_FALSE(q.isActive());
    EXPECT_EQ(q.stepCount(), 0u);
}

TEST_F(SequenceTest, GameTimeSequencesStopAtTimeScaleZero) {
    int game = 0, real = 0;
    TweenSequence::create(engine).appendInterval(0.5f).appendCallback([&] { ++game; });
    TweenSequence::create(engine).setIgnoreTimeScale(true).appendInterval(0.5f).appendCallback(
        [&] { ++real; });
    engine.time().timeScale = 0;
    // Sixty frames are one second of real time, twice the interval, so only the sequence that
    // ignores the time scale gets through.
    frames(60);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    engine.time().timeScale = 1;
    frames(60);
    EXPECT_EQ(game, 1);
}

}  // namespace
