// Calls by method name (onstart, onupdate, oncomplete, onloop) and C++ callbacks: order, target,
// every listening component, arguments, and a name nobody lists.
#include "tween_fixture.h"

using namespace bw;
using namespace bw::test;

namespace {

// Starts tweens on objects that carry recording components, steps the engine by whole frames and
// compares what was recorded. Calls by name reach a Receiver, which writes to the fixture's shared
// journal or counts updates; take() hands the journal over and leaves it empty. C++ callbacks
// write to locals of the test instead. Since the checks follow a fixed number of frames, each wait
// has to be longer than the tween's delay, time and passes together when an ending is expected.
struct CallsTest : TweenFixture {};

TEST_F(CallsTest, CompletionCallsRunInTheOrderTheTweensEnd) {
    SceneObject* a = make("a");
    SceneObject* b = make("b");
    SceneObject* c = make("c");
    receiver(a, "a");
    receiver(b, "b");
    receiver(c, "c");
    Tween::scaleTo(a, TweenArgs().scale(Vec2{2, 2}).time(0.2f).onComplete("OnDone"));
    Tween::moveTo(b, TweenArgs().x(3).time(0.2f).onComplete("OnDone"));
    // Started last but only 6 frames long against 12 for the other two, so the order of ending
    // differs from the order of starting.
    Tween::value(c, TweenArgs().from(0).to(1).time(0.1f).onComplete("OnDone"));
    seconds(0.3);
    // c ends first; a and b end in the same frame, in the order they were started.
    EXPECT_EQ(take(), (Journal{"c.OnDone", "a.OnDone", "b.OnDone"}));
}

TEST_F(CallsTest, CallsGoToTheTargetGivenElseToTheTweenedObject) {
    SceneObject* button = make("button");
    SceneObject* page = make("page");
    receiver(button, "button");
    receiver(page, "page");
    // The page is given for the completion call alone; the start call has no target of its own and
    // stays with the button.
    Tween::scaleFrom(button, TweenArgs()
                                 .scale({0.5f, 0.5f})
                                 .time(0.4f)
                                 .delay(0.1f)
                                 .ease(Ease::spring)
                                 .onStart("OnStarted")
                                 .onComplete("delayCloseme")
                                 .onCompleteTarget(page));
    // The delay and the run take 0.1 + 0.4 s, 30 frames; 36 are stepped.
    seconds(0.6);
    EXPECT_EQ(take(), (Journal{"button.OnStarted", "page.delayCloseme"}));
}

TEST_F(CallsTest, EveryComponentWhoseClassListsTheMethodIsCalled) {
    SceneObject* o = make("o");
    // The bystander comes before the receivers, so a search that gave up at the first component
    // without the method would reach neither of them.
    o->AddComponent<Bystander>();
    receiver(o, "first");
    receiver(o, "second");
    test::LogCapture log(engine);
    Tween::moveTo(o, TweenArgs().x(1).time(0.1f).onComplete("OnDone"));
    seconds(0.2);
    EXPECT_EQ(take(), (Journal{"first.OnDone", "second.OnDone"}));
    // One component that lacks the method is no reason for a message as long as another lists it.
    EXPECT_FALSE(log.contains("lists the method"));
}

TEST_F(CallsTest, ANameNoComponentListsIsLoggedOnceAtErrorLevel) {
    SceneObject* o = make("o");
    o->AddComponent<Bystander>();
    test::LogCapture log(engine);
    Tween::value(
        o, TweenArgs().from(0).to(1).time(0.5f).onUpdate("SpriteFadeTypo").onComplete("OnCompleteTypo"));
    seconds(0.6);
    EXPECT_EQ(log.count("SpriteFadeTypo"), 1u);  // thirty updates, one line
    EXPECT_EQ(log.count("OnCompleteTypo"), 1u);
    // Other lines may be in the log too; just those about the misspelled names are held to error
    // level.
    for (auto& [level, line] : log.lines)
        if (line.find("Typo") != std::string::npos) {
            EXPECT_EQ(level, LogLevel::Error) << line;
        }
}

TEST_F(CallsTest, TheMethodArgumentIsPassed) {
    SceneObject* o = make("o");
    Receiver* r = receiver(o, "o");
    Tween::moveTo(o, TweenArgs().x(1).time(0.1f).onComplete("stepDone", MethodArg::ofInt(7)));
    seconds(0.2);
    EXPECT_EQ(r->lastInt, 7);
    // The receiver appends the number to the method name, hence stepDone7.
    EXPECT_EQ(take(), (Journal{"o.stepDone7"}));
}

TEST_F(CallsTest, UpdateByNameOnAMoveTweenIsCalledEveryFrame) {
    SceneObject* o = make("o");
    Receiver* r = receiver(o, "o");
    Tween::moveTo(o, TweenArgs().x(1).time(0.25f).onUpdate("Tick"));
    seconds(0.5);
    // 0.25 s is 15 frames, the last one included; the other 15 frames stepped must add nothing.
    EXPECT_EQ(r->updates, 15);
}

TEST_F(CallsTest, CppCallbacksRunBesideTheNamedCalls) {
    SceneObject* o = make("o");
    receiver(o, "o");
    std::vector<std::string> seen;
    // A linear fraction stays within 0..1, so -1 would show that no update came.
    float lastFraction = -1;
    // Two passes of 0.2 s make 0.4 s in all. onComplete is given twice, once as a name and once as
    // a callback, and neither may replace the other.
    Tween::moveTo(o, TweenArgs()
                         .x(1)
                         .time(0.2f)
                         .ease(Ease::linear)
                         .loop(LoopType::pingPong, 2)
                         .onStart([&] { seen.push_back("start"); })
                         .onUpdate([&](float k) { lastFraction = k; })
                         .onLoop([&] { seen.push_back("loop"); })
                         .onComplete("OnDone")
                         .onComplete([&] { seen.push_back("complete"); }));
    seconds(0.5);
    // The loop call comes once, between the two passes; at the end of the second the completion
    // call takes its place.
    EXPECT_EQ(seen, (std::vector<std::string>{"start", "loop", "complete"}));
    EXPECT_EQ(lastFraction, 0.0f);  // the way back ends at the start
    EXPECT_EQ(take(), (Journal{"o.OnDone"}));
}

TEST_F(CallsTest, AStoppedTweenMakesNoMoreCalls) {
    SceneObject* o = make("o");
    Receiver* r = receiver(o, "o");
    Tween t = Tween::value(o, TweenArgs().from(0).to(1).time(1).onUpdate("TextFade").onComplete("OnDone"));
    seconds(0.5);
    int updates = r->updates;
    t.stop();
    // Long enough to pass the tween's natural end, so a missing OnDone is due to the stop.
    seconds(1);
    EXPECT_EQ(r->updates, updates);
    EXPECT_TRUE(take().empty());
}

TEST_F(CallsTest, ACallbackMayStopItsOwnTween) {
    SceneObject* o = make("o");
    receiver(o, "o");
    // The callback captures the handle by reference, so it has to exist before the tween is built;
    // it is assigned before the frames are stepped.
    Tween t;
    int updates = 0;
    t = Tween::moveTo(o, TweenArgs().x(1).time(1).onComplete("OnDone").onUpdate([&](float) {
        if (++updates == 3) t.stop();
    }));
    seconds(1.5);
    // Without the stop there would be 60 updates and an OnDone.
    EXPECT_EQ(updates, 3);
    EXPECT_TRUE(take().empty());
}

TEST_F(CallsTest, ALongMethodNameIsRefusedWithAMessage) {
    SceneObject* o = make("o");
    receiver(o, "o");
    test::LogCapture log(engine);
    Tween::moveTo(o, TweenArgs().x(1).time(0.1f).onComplete(std::string(100, 'x')));
    seconds(0.2);
    EXPECT_TRUE(log.contains("longer than 63"));
    // Only the call is refused: the tween itself still runs and brings the object to its end.
    EXPECT_EQ(o->transform().position().x, 1.0f);
}

}  // namespace
