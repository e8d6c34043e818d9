// The endless loops of the motion kit (the pulse and the bouncing arrows), the fade picture that hides
// itself and the main menu's animation anchor.
#include "menu/motion/FadeImage.h"
#include "menu/motion/Indication_arrows.h"
#include "menu/motion/MainMenuAnims.h"
#include "menu/motion/PingPong.h"
#include "motion_fixture.h"

namespace {

using bw::Vec3;

// Scale of an x/y pulse between 1 and `top` with a linear ease, `t` seconds after it started.
float pulseAt(double t, float top, float leg) {
    // Counts the legs done so far: even ones go up and odd ones come back. For t 0.75, top 1.5 and
    // leg 0.5 that is 1.5 legs, so n is 1, f is 0.5 both before and after the turn, and the scale
    // is 1.25.
    double legs = t / leg;
    int n = static_cast<int>(legs);
    double f = legs - n;
    if (n % 2 == 1) f = 1.0 - f;  // on the way back
    return 1.0f + (top - 1.0f) * static_cast<float>(f);
}

struct PingPongTest : MotionTest {
    bw::SceneObject* label = nullptr;
    PingPong* pulse = nullptr;
    void SetUp() override {
        MotionTest::SetUp();
        // The z scale of 3 differs from x and y, so a pulse that touched z or reset it to 1 would
        // be seen.
        scene(R"({"objects": [{"name": "Timer", "scale": [1, 1, 3],
            "components": [{"type": "PingPong", "effectType": "linear"}]}]})");
        label = find("Timer");
        pulse = label->GetComponent<PingPong>();
    }
    Vec3 scale() const { return label->transform().localScale(); }
};

TEST_F(PingPongTest, StartsHalfASecondAfterBecomingActiveAndPulsesForEver) {
    struct Sample {
        double t;
        float xy;
    };
    // Pulse legs of 0.2 s from 0.5 s on: up to 1.1 at 0.7 s, down to 1 at 0.9 s, up again ...
    const Sample samples[] = {{0.25, 1.0f}, {0.49, 1.0f}, {0.6, 1.05f}, {0.7, 1.1f}, {0.8, 1.05f},
                              {0.9, 1.0f},  {1.0, 1.05f}, {1.1, 1.1f},  {5.3, 1.0f}, {5.4, 1.05f}};
    // The late samples check that the legs do not drift: at 5.3 s, 4.8 s of pulsing make 24 legs
    // and the scale is back at 1, and at 5.4 s it is half-way up again. The times must rise, since
    // the clock only runs forward.
    for (const Sample& s : samples) {
        at(s.t);
        SCOPED_TRACE(s.t);
        EXPECT_NEAR(scale().x, s.xy, 2e-3f);
        EXPECT_NEAR(scale().y, s.xy, 2e-3f);
        EXPECT_FLOAT_EQ(scale().z, 3.0f) << "only x and y are scaled";
    }
    EXPECT_EQ(bw::Tween::count(label), 1) << "one pulse, however long it runs";
}

TEST_F(PingPongTest, SwitchedOffItStopsAtRestAndSwitchedOnItStartsAgainAfterTheDelay) {
    // Two ways to stop the pulse, which must behave alike. The lambdas capture nothing, so they
    // fit plain function pointers and get the fixture as their argument.
    struct Toggle {
        const char* how;
        void (*off)(PingPongTest&);
        void (*on)(PingPongTest&);
    };
    const Toggle ways[] = {
        {"component", [](PingPongTest& t) { t.pulse->setEnabled(false); },
         [](PingPongTest& t) { t.pulse->setEnabled(true); }},
        {"element", [](PingPongTest& t) { t.label->SetActive(false); },
         [](PingPongTest& t) { t.label->SetActive(true); }},
    };
    for (const Toggle& w : ways) {
        SCOPED_TRACE(w.how);
        pulse->setEnabled(true);  // on from the start in the first round; switched on anew in the next
        double start = now();
        // 0.15 s of a 0.2 s leg gives a scale of 1.075, well away from rest, so the return to 1
        // below is a real change.
        at(start + 0.5 + 0.15);  // three quarters up the first leg
        ASSERT_GT(scale().x, 1.05f);
        w.off(*this);
        // No frame is stepped in between: switching off has to restore the scale itself and cannot
        // leave it to a later update.
        EXPECT_EQ(scale(), Vec3(1, 1, 3)) << "back at rest at once";
        at(now() + 2.0);
        EXPECT_EQ(scale(), Vec3(1, 1, 3));
        EXPECT_EQ(bw::Tween::count(label), 0);
        w.on(*this);
        double on = now();
        at(on + 0.45);
        EXPECT_EQ(scale(), Vec3(1, 1, 3)) << "waits startAfter again";
        // The end of the first leg. Had the pulse taken the interrupted 1.075 as its base, the top
        // would lie near 1.18 and not at 1.1.
        at(on + 0.5 + 0.2);
        EXPECT_NEAR(scale().x, 1.1f, 2e-3f) << "and pulses from its resting scale, not from where it stopped";
        at(on + 0.5 + 0.4);
        EXPECT_NEAR(scale().x, 1.0f, 2e-3f);
        w.off(*this);
    }
}

// The starts at 0.5 s and 0.7 s that belong to the earlier switch-ons must be dropped. If one
// survived, the scale at 0.75 s would be 1.075 or 1.025 instead of 1, and two pulses could run on
// one element.
TEST_F(PingPongTest, SwitchingOnAndOffBeforeItStartsLeavesOnePulse) {
    at(0.2);
    pulse->setEnabled(false);
    pulse->setEnabled(true);
    at(0.3);
    pulse->setEnabled(false);
    pulse->setEnabled(true);  // the last switch-on counts: the pulse starts 0.5 s after it
    at(0.75);
    EXPECT_EQ(scale(), Vec3(1, 1, 3));
    at(0.8 + 0.2);
    EXPECT_EQ(bw::Tween::count(label), 1);
    EXPECT_NEAR(scale().x, 1.1f, 2e-3f);
}

TEST_F(PingPongTest, TimeScaleZeroHoldsTheStartAndThePulse) {
    engine.time().timeScale = 0;
    // These frames pass with no game time, so the clock that at() follows still stands at 0 and
    // 0.6 s below is the middle of the first leg.
    engine.stepFrames(120);
    EXPECT_EQ(scale(), Vec3(1, 1, 3)) << "the half-second wait is game time";
    engine.time().timeScale = 1;
    at(0.6);
    float held = scale().x;
    ASSERT_GT(held, 1.02f);
    engine.time().timeScale = 0;
    engine.stepFrames(120);
    EXPECT_FLOAT_EQ(scale().x, held) << "the pulse is frozen";
    engine.time().timeScale = 1;
    // The pulse goes on from where it was held and reaches its top at the game time it would have
    // had without the pause.
    at(0.7);
    EXPECT_NEAR(scale().x, 1.1f, 2e-3f);
}

TEST_F(PingPongTest, SettingsOfTheSceneShapeThePulse) {
    // X and Y multiply the element's own scale: from 2 the tops are 2 * 1.5 = 3 and 2 * 1.25 =
    // 2.5. At 0.75 s, with legs of 0.5 s, the pulse is half-way back and x is 2.5.
    scene(R"({"objects": [{"name": "Big", "scale": [2, 2, 2],
        "components": [{"type": "PingPong", "X": 1.5, "Y": 1.25, "time": 0.5, "startAfter": 1, "effectType": "linear"}]}]})");
    bw::SceneObject* big = find("Big");
    double t0 = now();
    at(t0 + 1.0 + 0.5);
    EXPECT_NEAR(big->transform().localScale().x, 3.0f, 5e-3f);
    EXPECT_NEAR(big->transform().localScale().y, 2.5f, 5e-3f);
    at(t0 + 1.0 + 0.75);
    EXPECT_NEAR(big->transform().localScale().x, 2.0f * pulseAt(0.75, 1.5f, 0.5f), 5e-3f);
    EXPECT_FLOAT_EQ(big->transform().localScale().z, 2.0f);
}

// --- Bouncing arrows ------------------------------------------------------------------------------

struct ArrowsTest : MotionTest {
    bw::SceneObject* group = nullptr;
    bw::Transform* arrow[3] = {};
    void SetUp() override {
        MotionTest::SetUp();
        // Arrow A rests at 2 and the others at 1, which shows whether each arrow returns to its
        // own scale or to a common one.
        scene(R"({"objects": [{"name": "Hint",
            "components": [{"type": "Indication_arrows", "startAfter": 1, "arrows": ["Hint/A", "Hint/B", "Hint/C"]}],
            "children": [{"name": "A", "scale": [2, 2, 2]}, {"name": "B"}, {"name": "C"}]}]})");
        group = find("Hint");
        for (int i = 0; i < 3; ++i) arrow[i] = &find(std::string("Hint/") + "ABC"[i])->transform();
    }
    // One axis of arrow i's scale, `sinceStart` s after the loops started: `from` while it waits its
    // delay (0.1 s per place in the row, startAfter counting as one place per second), then a spring
    // back to `rest` over 0.5 s, again and again.
    static float expected(double sinceStart, int i, float from, float rest) {
        // For arrow 0 the delay is 0.1 s and one round takes 0.6 s: at 0.75 s it is 0.15 s into
        // its second round, a tenth of the way through the spring. For arrow 2 the round takes 0.8
        // s, so at 0.9 s it is 0.1 s into the 0.3 s delay and shows `from`.
        const double delay = (1.0 + i) * 0.1, play = 0.5;
        double intoLoop = std::fmod(sinceStart, delay + play);
        if (intoLoop < delay) return from;
        return bw::easeValue(bw::Ease::spring, from, rest, static_cast<float>((intoLoop - delay) / play));
    }
};

TEST_F(ArrowsTest, EachArrowPopsFromHalfWidthInTurnAndLoops) {
    at(0.95);
    EXPECT_EQ(arrow[0]->localScale(), Vec3(2, 2, 2)) << "nothing before startAfter";
    engine.stepSeconds(0.05);  // the loops start at 1 s
    double start = now();
    // The starting values are absolute and not multiplied by the arrow's own scale, or arrow A
    // would begin at 1 and 2. They are set as soon as the loops start, before the delay of each
    // arrow has passed.
    EXPECT_EQ(arrow[0]->localScale(), Vec3(0.5f, 1, 2)) << "from x 0.5 and y 1; z kept";
    EXPECT_EQ(arrow[2]->localScale(), Vec3(0.5f, 1, 1));
    const double checks[] = {0.05, 0.15, 0.35, 0.55, 0.62, 0.75, 0.9, 1.3, 2.45};
    for (double c : checks) {
        at(start + c);
        // The time is read back from the clock because frames need not fall exactly on c, and the
        // spring moves fast enough for a small shift to matter.
        double since = now() - start;
        SCOPED_TRACE(since);
        EXPECT_NEAR(arrow[0]->localScale().x, expected(since, 0, 0.5f, 2), 2e-3f);
        EXPECT_NEAR(arrow[0]->localScale().y, expected(since, 0, 1.0f, 2), 2e-3f) << "y from 1";
        EXPECT_FLOAT_EQ(arrow[0]->localScale().z, 2.0f);
        EXPECT_NEAR(arrow[1]->localScale().x, expected(since, 1, 0.5f, 1), 2e-3f);
        EXPECT_NEAR(arrow[2]->localScale().x, expected(since, 2, 0.5f, 1), 2e-3f);
        // This arrow rests at y 1 and also starts from y 1, so its height does not move while its
        // width bounces.
        EXPECT_FLOAT_EQ(arrow[2]->localScale().y, 1.0f);
    }
}

TEST_F(ArrowsTest, HiddenMidBounceTheArrowsRestAndShownAgainTheyBounceFromTheirOwnScale) {
    at(1.3);
    // Makes sure the arrow is really in mid-bounce, 0.2 s into its spring, before the group is
    // hidden.
    ASSERT_LT(arrow[0]->localScale().x, 1.99f);
    group->SetActive(false);
    // Checked right after SetActive, so the arrows must be put back as part of being hidden.
    EXPECT_EQ(arrow[0]->localScale(), Vec3(2, 2, 2));
    EXPECT_EQ(arrow[1]->localScale(), Vec3(1, 1, 1));
    at(3.0);
    group->SetActive(true);
    double on = now();
    at(on + 0.95);
    EXPECT_EQ(arrow[0]->localScale(), Vec3(2, 2, 2)) << "waits startAfter again";
    // Just before the first bounce ends. At the end itself the next round begins and throws the
    // width back to 0.5, so a later look would miss the full scale.
    at(on + 1.0 + 0.1 + 0.5 - 0.02);
    EXPECT_GT(arrow[0]->localScale().x, 1.8f) << "reaches its own scale again: no shrinking";
    group->SetActive(false);
    EXPECT_EQ(arrow[0]->localScale(), Vec3(2, 2, 2));
    EXPECT_EQ(bw::Tween::count(&arrow[0]->gameObject()), 0);
}

TEST_F(ArrowsTest, ADestroyedArrowIsSkipped) {
    // The arrow goes before startAfter has passed, so the loops meet the gap when they start.
    // arrow[1] points at a destroyed object from here on and must not be read.
    engine.Destroy(&arrow[1]->gameObject());
    engine.stepFrames(1);
    at(1.2);
    // 0.2 s after the start, arrow C is still in its 0.3 s delay and shows the starting width.
    EXPECT_EQ(arrow[2]->localScale(), Vec3(0.5f, 1, 1)) << "the others still bounce";
    EXPECT_EQ(errors(), 0u);
}

// --- The fade picture and the menu's anchor --------------------------------------------------------

TEST_F(MotionTest, FadePictureHidesItselfThreeSecondsAfterItsFirstFrame) {
    scene(R"({"objects": [{"name": "Fade", "components": [{"type": "FadeImage"}]}]})");
    bw::SceneObject* fade = find("Fade");
    // The two looks lie 0.05 s on either side of the 3 s mark, which leaves room for the first
    // frame and for rounding to whole frames.
    at(2.95);
    EXPECT_TRUE(fade->activeSelf());
    at(3.05);
    EXPECT_FALSE(fade->activeSelf());
}

TEST_F(MotionTest, MainMenuAnimsRegistersEachTimeItBecomesActive) {
    scene(R"({"objects": [{"name": "A", "components": [{"type": "MainMenuAnims"}]},
                          {"name": "B", "components": [{"type": "MainMenuAnims", "direction": -1}]}]})");
    auto* a = get<MainMenuAnims>("A");
    auto* b = get<MainMenuAnims>("B");
    // The latest to become active holds the place, and B comes after A in the scene. Switching A
    // off and on below gives it back to A.
    EXPECT_EQ(MainMenuAnims::_instance.get(), b);
    // A sets no direction in the scene, so this is the default, while B overrides it.
    EXPECT_FLOAT_EQ(a->direction, 0.7f);
    find("A")->SetActive(false);
    find("A")->SetActive(true);
    EXPECT_EQ(MainMenuAnims::_instance.get(), a);
    engine.Destroy(find("A"));
    engine.stepFrames(1);
    // B is still active but does not move up: the place stays empty until some anchor becomes
    // active again. The handle itself must notice that its object is gone.
    EXPECT_EQ(MainMenuAnims::_instance.get(), nullptr) << "reads as unset once destroyed";
}

}  // namespace
