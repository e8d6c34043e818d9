// Press feedback (punch, shrink while held, fill animation), the looping tap hint and the rating
// page's hint sequence.
#include "menu/motion/ButtonClickEffect.h"
#include "menu/motion/RateAnim_bs.h"
#include "menu/motion/fadeanim.h"
#include "menu/motion/longSooth.h"
#include "motion_fixture.h"

namespace {

using bw::Vec3;

struct PressTest : MotionTest {
    bw::SceneObject* button = nullptr;
    void build(const std::string& component, bool raycast = true) {
        scene(
            R"({"objects": [{"name": "Button", "scale": [1, 1, 1], "components": [{"type": "Image", "raycastTarget": )" +
            std::string(raycast ? "true" : "false") + R"(}, {"type": ")" + component + R"("}]}]})");
        button = find("Button");
    }
    void down() {
        // Calls the handlers directly, without a hit test, so a component on an Image with
        // raycastTarget off still gets the press and has to ignore it itself.
        for (auto& c : button->components()) c->OnPointerDown(bw::PointerEvent{});
    }
    void up() {
        for (auto& c : button->components()) c->OnPointerUp(bw::PointerEvent{});
    }
    Vec3 scl() const { return button->transform().localScale(); }
};

TEST_F(PressTest, ClickEffectPunchesTheHeightOnceAndSettlesIn02Seconds) {
    build("ButtonClickEffect");
    down();
    double t0 = now();
    float highest = 1;
    auto runTo = [&](double t) {
        // The slack of 1e-6 keeps rounding in the clock from adding one more frame. Stepping
        // single frames lets `highest` catch the peak, which the end value of 1 would hide.
        while (now() < t - 1e-6) {
            engine.stepFrames(1);
            highest = std::max(highest, scl().y);
            EXPECT_FLOAT_EQ(scl().x, 1.0f);
            EXPECT_FLOAT_EQ(scl().z, 1.0f);
        }
    };
    runTo(t0 + 0.1);
    down();  // pressed again while the punch plays: no second punch
    // Counted right after the second press, with the first punch half-way through its 0.2 s; a
    // second tween would make it 2.
    EXPECT_EQ(bw::Tween::count(button), 1);
    runTo(t0 + 0.2);
    EXPECT_GT(highest, 1.2f) << "a punch of the y scale";
    EXPECT_FLOAT_EQ(scl().y, 1.0f) << "settled after 0.2 s";
    EXPECT_FALSE(bw::Tween::isTweening(button));
    up();
    EXPECT_FALSE(bw::Tween::isTweening(button)) << "nothing on release";
}

TEST_F(PressTest, ClickEffectDoesNothingOnAnImageThatTakesNoPointerHits) {
    build("ButtonClickEffect", false);
    down();
    EXPECT_FALSE(bw::Tween::isTweening(button));
}

TEST_F(PressTest, LongSoothShrinksWhileHeldUnlessATweenPlaysAndAlwaysRestores) {
    struct Case {
        const char* name;
        bool raycast;
        bool tweening;
        Vec3 held;
    };
    // The height shrinks more than the other axes, to 0.9 against 0.95. In the tweening case the
    // tween moves the button and leaves its scale alone, yet it still stops the shrink.
    const Case cases[] = {{"plain", true, false, {0.95f, 0.9f, 0.95f}},
                          {"tweening", true, true, {1, 1, 1}},
                          {"no pointer hits", false, false, {1, 1, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (button) {
            engine.Destroy(button);
            engine.stepFrames(1);
        }
        build("longSooth", c.raycast);
        if (c.tweening) bw::Tween::moveBy(button, bw::TweenArgs().x(1).time(5));
        down();
        EXPECT_EQ(scl(), c.held);
        // The release has to set the scale back to 1 and not undo the shrink: dividing 1.3 by 0.95
        // would leave about 1.37 on x.
        button->transform().setLocalScale({1.3f, 1.3f, 1.3f});  // whatever it is when released
        up();
        EXPECT_EQ(scl(), Vec3(1, 1, 1));
    }
}

TEST_F(PressTest, FillEffectAnimatesTheFillAmountAndIgnoresItsDelay) {
    for (const char* type : {"ButtonClickEffect", "longSooth"}) {
        SCOPED_TRACE(type);
        if (button) {
            engine.Destroy(button);
            engine.stepFrames(1);
        }
        build(type);
        auto* image = button->GetComponent<bw::Image>();
        image->fillAmount = 0;
        double t0 = now();
        // The numbers act as start 0.2, end 1.0, a time of 0.8 s and a delay of 5 s. At 0.4 s the
        // fill is midway, 0.2 + 0.8 / 2 = 0.6, and 0.85 s is just past the end; a delay that
        // counted would still be running at both checks.
        if (auto* e = button->GetComponent<ButtonClickEffect>())
            e->StartRoutine(e->FillEffect(0.2f, 1.0f, 0.8f, 5.0f, bw::Ease::linear));
        else if (auto* l = button->GetComponent<longSooth>())
            l->StartRoutine(l->FillEffect(0.2f, 1.0f, 0.8f, 5.0f, bw::Ease::linear));
        at(t0 + 0.4);
        EXPECT_NEAR(image->fillAmount, 0.6f, 2e-3f) << "no delay";
        at(t0 + 0.85);
        EXPECT_FLOAT_EQ(image->fillAmount, 1.0f);
        EXPECT_EQ(engine.liveRoutines(), 0u) << "the routine ended at the end of its first frame";
    }
}

// --- The tap hint ---------------------------------------------------------------------------------

struct HintTest : MotionTest {
    bw::SceneObject* hint = nullptr;
    bw::Image* image = nullptr;
    void SetUp() override {
        MotionTest::SetUp();
        scene(R"({"objects": [{"name": "Hand", "position": [4, 0, 0], "components": [
            {"type": "Image", "color": [1, 1, 1, 1]}, {"type": "fadeanim", "DestinationPos": [4, -2, 0]}]}]})");
        hint = find("Hand");
        image = hint->GetComponent<bw::Image>();
        engine.stepFrames(1);  // Start: both loops begin
        // Read after the frame that starts both loops, so yAt and alphaAt count from the loops'
        // own start.
        t0 = now();
    }
    double t0 = 0;
    // The move: 0.8 s at DestinationPos, then 0.2 s back up to the hand's place, over and over.
    static float yAt(double since) {
        // The wait comes first in each round. At 1.9 s the remainder is 0.9, half-way through the
        // 0.2 s move, so y is -2 + 2 * 0.5 = -1.
        double c = std::fmod(since, 1.0);
        return c < 0.8 ? -2.0f : -2.0f + 2.0f * static_cast<float>((c - 0.8) / 0.2);
    }
    // The pulse: 0.8 s wait, then 0.2 s from 1 towards 0.7 or back, each leg.
    static float alphaAt(double since) {
        // Even legs fall from 1 to 0.7 and odd legs rise back. At 1.9 s the leg is 1 and f is 0.5,
        // so the alpha is 0.7 + 0.15 = 0.85.
        int leg = static_cast<int>(since / 1.0);
        double c = since - leg;
        if (c < 0.8) return leg % 2 == 0 ? 1.0f : 0.7f;
        float f = static_cast<float>((c - 0.8) / 0.2);
        return leg % 2 == 0 ? 1.0f - 0.3f * f : 0.7f + 0.3f * f;
    }
};

TEST_F(HintTest, MovesUpFromItsDestinationAgainAndAgainWhileItsImagePulses) {
    EXPECT_FLOAT_EQ(hint->GetComponent<fadeanim>()->_Initpos.x, 4.0f);
    EXPECT_EQ(hint->transform().position(), Vec3(4, -2, 0)) << "the move starts from DestinationPos";
    for (double c : {0.4, 0.85, 0.9, 0.95, 1.3, 1.9, 2.5, 2.85, 3.9}) {
        at(t0 + c);
        // Takes the clock as it reads now and not c, since the frames may carry it past the time
        // asked for. During the move y changes by 10 units a second, so one millisecond already
        // shifts it by 0.01, more than the tolerance.
        double since = now() - t0;
        SCOPED_TRACE(since);
        EXPECT_NEAR(hint->transform().position().y, yAt(since), 2e-3f);
        EXPECT_FLOAT_EQ(hint->transform().position().x, 4.0f);
        EXPECT_NEAR(image->alpha(), alphaAt(since), 2e-3f);
    }
}

TEST_F(HintTest, HiddenItPausesAndShownAgainItGoesOnWhereItWas) {
    at(t0 + 0.9);
    float y = hint->transform().position().y, a = image->alpha();
    hint->SetActive(false);
    at(t0 + 5.0);
    EXPECT_FLOAT_EQ(hint->transform().position().y, y);
    hint->SetActive(true);
    // The loops were paused at 0.9 s and have run only 0.05 s since, so they stand at 0.95 s of
    // their first round: y is -0.5 and the alpha 0.775.
    at(t0 + 5.05);
    EXPECT_NEAR(hint->transform().position().y, yAt(0.95), 2e-3f);
    EXPECT_NEAR(image->alpha(), alphaAt(0.95), 2e-3f);
    EXPECT_LT(image->alpha(), a);
}

// --- The rating hint ------------------------------------------------------------------------------

TEST_F(MotionTest, RatingHintHopsTheHandThenLightsTheStarsInOrder) {
    scene(R"({"objects": [{"name": "Rate", "components": [{"type": "RateAnim_bs", "hand": "Rate/Hand",
            "stars": ["Rate/S0", "Rate/S1", "Rate/S2"]}],
        "children": [{"name": "Hand", "position": [0, 3, 0], "components": [{"type": "Image"}]},
                     {"name": "S0", "components": [{"type": "Image", "color": [1, 1, 0, 0]}]},
                     {"name": "S1", "components": [{"type": "Image", "color": [1, 1, 0, 0]}]},
                     {"name": "S2", "components": [{"type": "Image", "color": [1, 1, 0, 0.5]}]}]}]})");
    auto alpha = [&](const char* s) {
        return find(std::string("Rate/") + s)->GetComponent<bw::Image>()->alpha();
    };
    bw::Transform& hand = find("Rate/Hand")->transform();
    engine.stepFrames(1);
    EXPECT_TRUE(RateAnim_bs::mySequence.isActive());
    float top = 3;
    // The hand returns to 3 after the hop, so only the highest value over single frames shows that
    // it moved.
    while (now() < 0.9) {
        engine.stepFrames(1);
        top = std::max(top, hand.position().y);
        EXPECT_EQ(alpha("S0"), 0.0f) << "the stars wait for the hop";
    }
    EXPECT_GT(top, 3.0f);
    EXPECT_LE(top, 3.0f + 0.0101f) << "a hop of 0.01";
    // The stars follow one another: at 1.15 s S0 is on its way and S1 has not begun, at 1.3 s S0
    // is full and S1 is on its way, and by 1.75 s S1 and S2 are full too.
    at(1.15);
    EXPECT_FLOAT_EQ(hand.position().y, 3.0f) << "lands on its own spot";
    EXPECT_GT(alpha("S0"), 0.0f);
    EXPECT_EQ(alpha("S1"), 0.0f);
    at(1.3);
    EXPECT_FLOAT_EQ(alpha("S0"), 1.0f);
    EXPECT_GT(alpha("S1"), 0.0f);
    EXPECT_FLOAT_EQ(alpha("S2"), 0.5f) << "each star from its own alpha";
    at(1.75);
    EXPECT_FLOAT_EQ(alpha("S1"), 1.0f);
    EXPECT_FLOAT_EQ(alpha("S2"), 1.0f);
    EXPECT_FALSE(RateAnim_bs::mySequence.isPlaying());
}

}  // namespace
