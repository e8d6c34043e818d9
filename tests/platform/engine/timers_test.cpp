// Delayed calls by name and timed routines under the time scale.
#include <gtest/gtest.h>

#include "platform/engine/engine.h"
#include "tests/support/test_support.h"

using namespace bw;

namespace {

// Checks when delayed calls and routines run by stepping an engine a set time or number of frames
// and reading what was recorded. Clock is the main probe: its named methods note the game time of
// each call, and its routines note each stage they reach or count their rounds. Tests that need
// several time scales or several ways of ending a routine build a new engine for each case, so
// nothing carries over. The closing tests cover the random generator, the log filter and the
// application's answers.
struct Clock : Component {
    std::vector<std::pair<std::string, double>> calls;
    int ticks = 0;
    void Gametimer() {
        ++ticks;
        calls.emplace_back("Gametimer", engine().time().time);
    }
    void delayCloseme() { calls.emplace_back("delayCloseme", engine().time().time); }
    void stopSelf() {
        calls.emplace_back("stopSelf", engine().time().time);
        // Cancels the repetition while its own call is still running, so the engine must cope with
        // its entry going away under it.
        CancelInvoke("stopSelf");
    }
    // Ties each name to its method; Invoke finds methods by these strings, and a name not listed
    // here is logged and not scheduled.
    static void methods(Methods<Clock>& m) {
        m("Gametimer", &Clock::Gametimer);
        m("delayCloseme", &Clock::delayCloseme);
        m("stopSelf", &Clock::stopSelf);
    }

    std::vector<std::string> steps;
    // Passes through each kind of wait in turn: seconds, one frame, and another routine. Each
    // co_await hands control back until its wait is over, and the recorded steps show how far it
    // got.
    Routine walk() {
        steps.push_back("begin");
        co_await Wait(1.0);
        steps.push_back("after 1 s");
        co_await NextFrame();
        steps.push_back("next frame");
        co_await sub();
        steps.push_back("after sub");
    }
    Routine sub() {
        steps.push_back("sub begin");
        co_await Wait(0.5);
        steps.push_back("sub end");
    }
    // Has no end of its own, so it stops only from outside. It counts before it waits, which means
    // that starting it already adds one tick.
    Routine forever() {
        while (true) {
            ++ticks;
            co_await Wait(0.1);
        }
    }
};

struct TimerTest : ::testing::Test {
    Engine engine;
    Clock* clock = nullptr;
    void SetUp() override { clock = engine.CreateObject("Clock")->AddComponent<Clock>(); }
};

TEST_F(TimerTest, OneShotCallFiresOnceAtItsGameTime) {
    clock->Invoke("delayCloseme", 0.1f);
    EXPECT_TRUE(clock->IsInvoking("delayCloseme"));
    engine.stepSeconds(0.05);
    EXPECT_TRUE(clock->calls.empty());
    engine.stepSeconds(0.1);
    ASSERT_EQ(clock->calls.size(), 1u);
    // A call runs in the first frame that reaches its due time, so it may be up to one frame, 1/60
    // s, late.
    EXPECT_NEAR(clock->calls[0].second, 0.1, 1.0 / 60 + 1e-6);
    EXPECT_FALSE(clock->IsInvoking("delayCloseme"));
    engine.stepSeconds(1);
    EXPECT_EQ(clock->calls.size(), 1u);
}

TEST_F(TimerTest, RepeatingCallKeepsItsRhythmUntilCancelled) {
    clock->InvokeRepeating("Gametimer", 1, 1);
    // Calls fall due at 1, 2, 3, 4 and 5 s; the extra thousandth puts the end just past the fifth
    // instead of right on it.
    engine.stepSeconds(5.001);
    EXPECT_EQ(clock->ticks, 5);
    clock->CancelInvoke("Gametimer");
    EXPECT_FALSE(clock->IsInvoking());
    engine.stepSeconds(3);
    EXPECT_EQ(clock->ticks, 5);
}

TEST_F(TimerTest, ARepeatingCallCanCancelItselfFromInside) {
    clock->InvokeRepeating("stopSelf", 0.5f, 0.5f);
    // Uncancelled, a half-second rhythm would give about six calls in this time.
    engine.stepSeconds(3);
    EXPECT_EQ(clock->calls.size(), 1u);
}

TEST_F(TimerTest, TimeScaleStopsAndSlowsCallsAndRoutines) {
    struct Case {
        float scale;
        double realSeconds;
        int expectedTicks;
    };
    for (Case c : {Case{0.0f, 10, 0}, Case{0.3f, 10, 3}, Case{1.0f, 10, 10}}) {
        Engine e;
        auto* k = e.CreateObject("K")->AddComponent<Clock>();
        e.time().timeScale = c.scale;
        k->InvokeRepeating("Gametimer", 1, 1);
        // 601 frames at scale 0.3 make about 3.005 s of game time, enough for the calls due at 1,
        // 2 and 3 s. At scale 1 they make about 10.02 s and ten calls, at scale 0 none.
        e.stepFrames(static_cast<int>(c.realSeconds * 60) + 1);
        EXPECT_EQ(k->ticks, c.expectedTicks) << "time scale " << c.scale;
    }
    for (Case c : {Case{0.0f, 1.001, 0}, Case{0.3f, 1.001, 3}}) {
        Engine e;
        auto* k = e.CreateObject("K")->AddComponent<Clock>();
        e.time().timeScale = c.scale;
        k->StartRoutine(k->forever());
        int before = k->ticks;  // the routine runs to its first wait at once
        // 1.001 * 60 is cut to 60 frames. At scale 0.3 that is 0.3 s of game time, or three waits
        // of 0.1 s.
        e.stepFrames(static_cast<int>(c.realSeconds * 60));
        EXPECT_EQ(k->ticks - before, c.expectedTicks) << "routine at time scale " << c.scale;
    }
}

TEST_F(TimerTest, CallsDueTogetherRunInTheOrderTheyWereScheduled) {
    clock->Invoke("delayCloseme", 0.5f);
    clock->Invoke("Gametimer", 0.5f);
    engine.stepSeconds(1);
    ASSERT_EQ(clock->calls.size(), 2u);
    EXPECT_EQ(clock->calls[0].first, "delayCloseme");
    EXPECT_EQ(clock->calls[1].first, "Gametimer");
}

TEST_F(TimerTest, UnknownMethodIsLoggedAndNothingIsScheduled) {
    // The capture must be in place before the bad call, or the line it looks for would be missed.
    test::LogCapture log(engine);
    clock->Invoke("noSuchMethod", 0.1f);
    EXPECT_FALSE(clock->IsInvoking());
    EXPECT_TRUE(log.contains("noSuchMethod"));
}

TEST_F(TimerTest, DelayedCallKeepsRunningWhileInactiveAndEndsWithItsObject) {
    clock->InvokeRepeating("Gametimer", 0.5f, 0.5f);
    // Deactivation leaves delayed calls running, though it ends routines; the calls due at 0.5 and
    // 1.0 s still arrive.
    clock->gameObject()->SetActive(false);
    engine.stepSeconds(1.001);
    EXPECT_EQ(clock->ticks, 2);
    engine.Destroy(clock->gameObject());
    engine.stepFrames(1);
    EXPECT_EQ(engine.pendingDelayedCalls(), 0u);
    engine.stepSeconds(2);  // nothing calls into freed memory (the sanitizers would tell)
}

TEST_F(TimerTest, RoutineWaitsSecondsFramesAndChildren) {
    clock->StartRoutine(clock->walk());
    EXPECT_EQ(clock->steps, (std::vector<std::string>{"begin"}));
    engine.stepSeconds(1.0);
    EXPECT_EQ(clock->steps.back(), "after 1 s");
    // One frame ends the NextFrame wait, and the routine then runs straight on into sub, which
    // starts at once and stops at its own wait.
    engine.stepFrames(1);
    EXPECT_EQ(clock->steps.back(), "sub begin");
    // The end of sub resumes walk in the same frame, so both last steps appear together and no
    // routine is left.
    engine.stepSeconds(0.5);
    EXPECT_EQ(clock->steps, (std::vector<std::string>{"begin", "after 1 s", "next frame", "sub begin",
                                                      "sub end", "after sub"}));
    EXPECT_EQ(engine.liveRoutines(), 0u);
}

TEST_F(TimerTest, RoutineEndsWithDeactivationDestructionOrItsHandle) {
    struct Case {
        const char* how;
    };
    for (const char* how : {"deactivate", "destroy", "handle", "all"}) {
        Engine e;
        auto* k = e.CreateObject("K")->AddComponent<Clock>();
        RoutineHandle h = k->StartRoutine(k->forever());
        e.stepSeconds(0.25);
        int ticks = k->ticks;
        // Held as a string so that the comparisons below look at the text and not at pointers.
        std::string w = how;
        if (w == "deactivate") k->gameObject()->SetActive(false);
        if (w == "destroy") e.Destroy(k->gameObject());
        if (w == "handle") k->StopRoutine(h);
        if (w == "all") k->StopAllRoutines();
        e.stepSeconds(1);
        EXPECT_EQ(e.liveRoutines(), 0u) << how;
        // After Destroy the component is gone, so k must not be touched; only the engine's own
        // count of live routines can be checked in that case.
        if (w != "destroy") {
            EXPECT_EQ(k->ticks, ticks) << how;
            k->StopRoutine(h);  // a stale handle is harmless
            if (w == "deactivate") {
                k->gameObject()->SetActive(true);
                e.stepSeconds(1);
                EXPECT_EQ(k->ticks, ticks) << "a reactivated object does not resume old routines";
            }
        }
    }
}

TEST_F(TimerTest, RoutineCannotStartOnAnInactiveObject) {
    test::LogCapture log(engine);
    clock->gameObject()->SetActive(false);
    RoutineHandle h = clock->StartRoutine(clock->forever());
    // A refused start gives an empty handle, which tests as false.
    EXPECT_FALSE(h);
    EXPECT_EQ(engine.liveRoutines(), 0u);
    EXPECT_TRUE(log.contains("inactive"));
}

TEST_F(TimerTest, WaitUntilAndEndOfFrame) {
    struct W : Component {
        bool flag = false;
        std::vector<std::string> seen;
        Routine r() {
            co_await WaitUntil([this] { return flag; });
            seen.push_back("flag");
            co_await EndOfFrame();
            seen.push_back("end of frame");
        }
        void LateUpdate() override { seen.push_back("late"); }
    };
    auto* w = engine.CreateObject("W")->AddComponent<W>();
    w->StartRoutine(w->r());
    engine.stepFrames(3);
    EXPECT_TRUE(std::find(w->seen.begin(), w->seen.end(), "flag") == w->seen.end());
    // Drops the "late" entries of the three frames stepped so far, leaving only the order within
    // the next one.
    w->seen.clear();
    w->flag = true;
    engine.stepFrames(1);
    // WaitUntil is looked at before the late hooks and EndOfFrame resumes after them, so "late"
    // falls between the two.
    EXPECT_EQ(w->seen, (std::vector<std::string>{"flag", "late", "end of frame"}));
}

// A call with no delay is due no earlier than the frame after the one that scheduled it, whichever
// hook scheduled it: a page laid out in its late hook is laid out before the call runs.
TEST_F(TimerTest, ACallWithNoDelayRunsInTheNextFrameAfterThatFramesLateHooks) {
    enum class From { Start, Update, LateUpdate, DelayedCall, BetweenFrames };
    struct Late : Component {
        From from = From::Update;
        bool armed = false;
        // Frame numbers: when the call was scheduled, when it ran, and the last frame whose late
        // hook came before it ran. A ranIn of 0 means that it has not run yet.
        uint64_t scheduledIn = 0, ranIn = 0, lateBefore = 0;
        void schedule() {
            scheduledIn = engine().time().frameCount;
            Invoke("laid", 0.0f);
        }
        void Start() override {
            if (from == From::Start) schedule();
            // relay is itself a delayed call, so the call under test is scheduled from inside the
            // engine's handling of delayed calls.
            if (from == From::DelayedCall) Invoke("relay", 0.0f);
        }
        void Update() override {
            if (from == From::Update && armed) {
                // Cleared first so that it schedules once; otherwise each later Update would
                // schedule again and overwrite scheduledIn.
                armed = false;
                schedule();
            }
        }
        void LateUpdate() override {
            if (from == From::LateUpdate && armed) {
                armed = false;
                schedule();
            }
            // Stops moving once the call has run. Scheduled in frame 3, the call runs in frame 4
            // before the late hooks, so this stays at 3, which is ranIn - 1.
            if (ranIn == 0) lateBefore = engine().time().frameCount;
        }
        void relay() { schedule(); }
        void laid() { ranIn = engine().time().frameCount; }
        static void methods(Methods<Late>& m) {
            m("laid", &Late::laid);
            m("relay", &Late::relay);
        }
    };
    const struct {
        const char* name;
        From from;
    } cases[] = {{"Start", From::Start},
                 {"Update", From::Update},
                 {"LateUpdate", From::LateUpdate},
                 {"a delayed call", From::DelayedCall},
                 {"between frames", From::BetweenFrames}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine e;
        auto* late = e.CreateObject("Late")->AddComponent<Late>();
        // Must be set before the first frame is stepped, because Start reads it.
        late->from = c.from;
        // Lets Start happen, and lets the hooks run while still unarmed, so the other cases
        // schedule from a running engine and not from its first frame.
        e.stepFrames(2);
        late->armed = true;
        if (c.from == From::BetweenFrames) late->schedule();
        e.stepFrames(4);
        ASSERT_NE(late->ranIn, 0u) << "never ran";
        EXPECT_EQ(late->ranIn, late->scheduledIn + 1) << "due the frame after it was scheduled";
        EXPECT_EQ(late->lateBefore, late->ranIn - 1) << "the scheduling frame's late hooks ran first";
    }
}

}  // namespace

namespace {

TEST(RandomTest, IntegerRangeExcludesTheTopFloatRangeIncludesBothEnds) {
    Random r(42);
    bool sawLow = false, sawHigh = false;
    for (int i = 0; i < 20000; ++i) {
        int v = r.Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawLow |= v == 0;
        sawHigh |= v == 2;
        // The float arguments select the other overload, in which the upper bound may itself come
        // up.
        float f = r.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawLow && sawHigh);
    // An empty or reversed range gives its first argument back.
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
}

TEST(RandomTest, SameSeedSameSequence) {
    Random a(7), b(7), c(8);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.next();
        EXPECT_EQ(x, b.next());
        // The |= does not short-circuit, so c advances by one each round and stays in step with a;
        // a single difference is enough.
        differs |= x != c.next();
    }
    EXPECT_TRUE(differs);
}

TEST(LogTest, LevelsFilterAndTestsCaptureLines) {
    Engine e;
    test::LogCapture cap(e, LogLevel::Warning);
    // Below the capture's Warning level, so it never reaches the captured lines.
    e.log().info("hidden");
    e.log().error("Error Level memory..!");
    EXPECT_FALSE(cap.contains("hidden"));
    ASSERT_EQ(cap.lines.size(), 1u);
    EXPECT_EQ(cap.lines[0].first, LogLevel::Error);
    e.log().setLevel(LogLevel::Off);
    e.log().error("gone");
    EXPECT_EQ(cap.lines.size(), 1u);
}

TEST(ApplicationTest, AnswersAsThePhoneUnlessTheEditorIsAsked) {
    Engine e;
    EXPECT_TRUE(e.application().isAndroid());
    e.application().platform = PlatformKind::Editor;
    EXPECT_TRUE(e.application().isEditor());
    e.application().OpenURL("market://details?id=com.example");
    ASSERT_EQ(e.application().openedUrls.size(), 1u);
    e.application().Quit();
    // Quit only records the request; the process runs on, and whoever drives the engine has to
    // look at this.
    EXPECT_TRUE(e.application().quitRequested());
}

}  // namespace
