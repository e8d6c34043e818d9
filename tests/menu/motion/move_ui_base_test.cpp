// The general element animator: slides, scale modes, fades, moves, loops, and what happens when the
// element is hidden, the clock stops or the entry plays again.
#include <cmath>
#include <sstream>

#include "menu/motion/MoveUIBase.h"
#include "motion_fixture.h"

namespace {

using bw::Vec3;

// Records the calls by name that the fades make on the element, in order.
struct FadeCalls : bw::Component {
    std::vector<std::string> calls;
    std::vector<float> values;
    void TextFade(float v) { step("TextFade", v); }
    void SpriteFade(float v) { step("SpriteFade", v); }
    void OnTextFadeComplete() { calls.push_back("OnTextFadeComplete"); }
    void OnSpriteFadeComplete() { calls.push_back("OnSpriteFadeComplete"); }
    void OnTextFadeReverseComplete() { calls.push_back("OnTextFadeReverseComplete"); }
    void OnSpriteFadeReverseComplete() { calls.push_back("OnSpriteFadeReverseComplete"); }
    static void methods(bw::Methods<FadeCalls>& m) {
        // The strings are the names the fades call by, so each must match the spelling the fades
        // use.
        m("TextFade", &FadeCalls::TextFade);
        m("SpriteFade", &FadeCalls::SpriteFade);
        m("OnTextFadeComplete", &FadeCalls::OnTextFadeComplete);
        m("OnSpriteFadeComplete", &FadeCalls::OnSpriteFadeComplete);
        m("OnTextFadeReverseComplete", &FadeCalls::OnTextFadeReverseComplete);
        m("OnSpriteFadeReverseComplete", &FadeCalls::OnSpriteFadeReverseComplete);
    }

private:
    void step(const char* name, float v) {
        // back() is a std::string, so this compares the text and not the pointers. Thirty TextFade
        // steps followed by the completion leave {"TextFade", "OnTextFadeComplete"} in calls and
        // thirty numbers in values, so a test can compare the order without knowing the frame
        // count.
        if (calls.empty() || calls.back() != name) calls.push_back(name);
        values.push_back(v);
    }
};

// The tests build their element through element(), which leaves it in obj, where pos() and scl()
// read it. Positions are world positions and scales are local.
struct MoveUIBaseTest : MotionTest {
    // One element "E" at `position` with `scale`, an Image (or a Text) and a MoveUIBase with `fields`.
    MoveUIBase* element(const std::string& fields, Vec3 position = {10, 20, 30}, Vec3 scale = {1, 1, 1},
                        const std::string& graphic = R"({"type": "Image"})") {
        // `fields` is pasted into the JSON as it stands, so it must be a comma-separated list of
        // "key": value pairs without a comma at either end; an empty one adds no comma. `graphic`
        // may hold several components, which is how FadeCalls gets onto the element.
        std::ostringstream s;
        s << R"({"objects": [{"name": "E", "position": [)" << position.x << ", " << position.y << ", "
          << position.z << R"(], "scale": [)" << scale.x << ", " << scale.y << ", " << scale.z
          << R"(], "components": [)" << graphic << R"(, {"type": "MoveUIBase", "effectType": "linear")"
          << (fields.empty() ? "" : ", ") << fields << "}]}]}";
        // The component has been through its creation hooks when this returns, so the element
        // stands at its waiting place before any frame has run.
        scene(s.str());
        // find() takes the first root called E, so a test that builds a second element destroys
        // the first and runs a frame before it calls this again.
        obj = find("E");
        return obj->GetComponent<MoveUIBase>();
    }
    Vec3 pos() const { return obj->transform().position(); }
    Vec3 scl() const { return obj->transform().localScale(); }
    // Null until the first element() call; the tests that loop over cases use this to skip the
    // clean-up on their first pass.
    bw::SceneObject* obj = nullptr;
};

::testing::AssertionResult near(Vec3 a, Vec3 b, float tol = 2e-3f) {
    // The tolerance holds for each axis on its own. A NaN coordinate fails, because no comparison
    // with NaN is true.
    if (std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol && std::fabs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

// --- Slides ------------------------------------------------------------------------------------------

struct SlideCase {
    const char* name;
    const char* fields;
    Vec3 start;    // where the element waits after it was created
    Vec3 rest;     // where the entry ends
    // One unit from rest on each sliding axis, whatever addValue says: RightThreeUnitsOutOneUnit
    // comes in from 13 but leaves to 11.
    Vec3 exitEnd;  // where the exit ends
};

class SlideTest : public MoveUIBaseTest, public ::testing::WithParamInterface<SlideCase> {};

TEST_P(SlideTest, StartsBesideItsPlaceSlidesInAndSlidesOutOneUnit) {
    const SlideCase& c = GetParam();
    // The two delays differ so that a mix-up shows: the entry runs from 0.1 to 0.6 s after its
    // call, the exit from 0.2 to 0.7 s after its own.
    MoveUIBase* m = element(std::string(c.fields) + R"(, "time": 0.5, "delay": 0.1, "revdelay": 0.2)");
    EXPECT_TRUE(near(pos(), c.start));
    m->CallStart();
    double t0 = now();
    at(t0 + 0.05);
    EXPECT_TRUE(near(pos(), c.start));  // waiting out the delay
    at(t0 + 0.1 + 0.25);
    EXPECT_TRUE(near(pos(), lerp(c.start, c.rest, 0.5f)));
    at(t0 + 0.6);
    EXPECT_TRUE(near(pos(), c.rest));
    EXPECT_FALSE(bw::Tween::isTweening(obj));

    m->Reverse();
    double t1 = now();
    at(t1 + 0.15);
    EXPECT_TRUE(near(pos(), c.rest));
    at(t1 + 0.2 + 0.25);
    EXPECT_TRUE(near(pos(), lerp(c.rest, c.exitEnd, 0.5f)));
    at(t1 + 0.7);
    EXPECT_TRUE(near(pos(), c.exitEnd));

    m->CallStart();  // and in again from there
    at(now() + 0.6);
    EXPECT_TRUE(near(pos(), c.rest));
}

// A distance of 0 and a missing addValue both give a start one unit out: 10 becomes 9 to the left,
// and 20 becomes 19 from below. The diagonal case shows that each axis keeps its own resting value
// while both move together.
INSTANTIATE_TEST_SUITE_P(
    Directions, SlideTest,
    ::testing::Values(SlideCase{"LeftWithDistanceZero",
                                R"("xDir": true, "left": true, "addValue": 0)",
                                {9, 20, 30},
                                {10, 20, 30},
                                {9, 20, 30}},
                      SlideCase{"RightThreeUnitsOutOneUnit",
                                R"("xDir": true, "addValue": 3)",
                                {13, 20, 30},
                                {10, 20, 30},
                                {11, 20, 30}},
                      SlideCase{"FromAbove",
                                R"("yDir": true, "up": true, "addValue": 2)",
                                {10, 22, 30},
                                {10, 20, 30},
                                {10, 21, 30}},
                      SlideCase{"FromBelow", R"("yDir": true)", {10, 19, 30}, {10, 20, 30}, {10, 19, 30}},
                      SlideCase{"DiagonalKeepsBothRestingCoordinates",
                                R"("xDir": true, "yDir": true, "left": true, "up": true, "addValue": 2)",
                                {8, 22, 30},
                                {10, 20, 30},
                                {9, 21, 30}}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(MoveUIBaseTest, SlideRestingCoordinateIsKeptInVal) {
    // The element is built at x = 10 and set aside to 11 on creation, so _val has to be taken
    // before that move.
    EXPECT_FLOAT_EQ(element(R"("xDir": true)")->_val, 10.0f);
    engine.Destroy(obj);
    engine.stepFrames(1);
    EXPECT_FLOAT_EQ(element(R"("yDir": true, "_val": 7)")->_val, 20.0f) << "a slide's resting place wins";
}

TEST_F(MoveUIBaseTest, CallWithReverseSlidesInThenOutOneSecondAfterTheSlideTime) {
    MoveUIBase* m = element(R"("xDir": true, "time": 0.5, "revdelay": 0.1)");
    // The slide takes 0 to 0.5 s, the exit is called at 0.5 + 1 = 1.5 s, waits until 1.6 s and
    // slides until 2.1 s. The last check at 2.15 s falls just after it.
    m->CallWithReverse();
    double t0 = now();
    at(t0 + 0.5);
    EXPECT_TRUE(near(pos(), {10, 20, 30}));
    at(t0 + 1.5 + 0.05);
    EXPECT_TRUE(near(pos(), {10, 20, 30})) << "the exit is called at 1.5 s and waits its 0.1 s";
    at(t0 + 1.5 + 0.1 + 0.55);
    EXPECT_TRUE(near(pos(), {11, 20, 30}));
}

TEST_F(MoveUIBaseTest, MoveToPosMovesToTheSetPositionAndSlidesToo) {
    element(R"("moveToPos": true, "_pos": [1, 2, 3], "time": 0.4)")->CallStart();
    at(now() + 0.2);
    EXPECT_TRUE(near(pos(), {5.5f, 11, 16.5f}));
    at(now() + 0.2);
    EXPECT_TRUE(near(pos(), {1, 2, 3}));
}

// --- Scale modes -------------------------------------------------------------------------------------

struct ScaleCase {
    const char* name;
    const char* fields;
    Vec3 startScale;    // at once after CallStart
    Vec3 endScale;      // when the entry is over
    Vec3 position;      // where the element ends (no slide for the modes that stop)
    bool fromOwnScale;  // a from/add mode: every play starts from the element's own scale again
};

class ScaleModeTest : public MoveUIBaseTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ScaleModeTest, EntryScalesFromItsStartToItsEnd) {
    const ScaleCase& c = GetParam();
    // x and y are 2 but z is 3, so a mode that also touched z would show: each expected scale
    // keeps z at 3.
    MoveUIBase* m = element(std::string(c.fields) + R"(, "time": 0.5)", {10, 20, 30}, {2, 2, 3});
    m->CallStart();
    double t0 = now();
    // Read before any frame runs, so a mode that starts from another scale has to set it inside
    // CallStart. PopupFromVal jumps from 2 to 1.5 here.
    EXPECT_TRUE(near(scl(), c.startScale));
    at(t0 + 0.25);
    EXPECT_TRUE(near(scl(), lerp(c.startScale, c.endScale, 0.5f)));
    at(t0 + 0.55);
    EXPECT_TRUE(near(scl(), c.endScale));
    EXPECT_TRUE(near(pos(), c.position));
}

TEST_P(ScaleModeTest, PlayedAgainAfterItsEndOrHalfWayItEndsTheSame) {
    const ScaleCase& c = GetParam();
    MoveUIBase* m = element(std::string(c.fields) + R"(, "time": 0.5)", {10, 20, 30}, {2, 2, 3});
    m->CallStart();
    at(now() + 0.55);
    // The first two replays follow an entry that has ended; the third breaks in 0.25 s into the
    // second. That last one runs 0.1 s here and then to its end below.
    for (double cut : {0.6, 0.25, 0.1}) {
        SCOPED_TRACE(cut);
        // A replay must not take the current scale as its base. ScaleAddsMinusHalf would then go
        // from 1.5 to 1 after a finished entry, instead of from 2 to 1.5 again.
        m->CallStart();
        if (c.fromOwnScale) {
            EXPECT_TRUE(near(scl(), c.startScale));
        }
        at(now() + cut);
    }
    at(now() + 0.55);
    // ToValDefaultsToScaleLessHalf has to keep its first target, 2 - 0.5 = 1.5; worked out again
    // from the current 1.5, it would end at 1.
    EXPECT_TRUE(near(scl(), c.endScale));
}

// Without _val, popup starts and ScaleToVal ends half below the element's scale, 2 - 0.5 = 1.5.
// ScaleFromZero and ScaleToVal run no slide, so their elements stay at the waiting places 9 and
// 11, while popup also slides in to 10.
INSTANTIATE_TEST_SUITE_P(
    Modes, ScaleModeTest,
    ::testing::Values(
        ScaleCase{"FromZeroOnlyEvenWithASlide",
                  R"("ScaleFromZero": true, "xDir": true, "left": true)",
                  {0, 0, 3},
                  {2, 2, 3},
                  {9, 20, 30},
                  true},
        ScaleCase{"ToValDefaultsToScaleLessHalf",
                  R"("ScaleToVal": true, "xDir": true)",
                  {2, 2, 3},
                  {1.5f, 1.5f, 3},
                  {11, 20, 30},
                  false},
        ScaleCase{"ToValGiven",
                  R"("ScaleToVal": true, "_val": 0.8)",
                  {2, 2, 3},
                  {0.8f, 0.8f, 3},
                  {10, 20, 30},
                  false},
        ScaleCase{"PopupFromVal", R"("popup": true)", {1.5f, 1.5f, 3}, {2, 2, 3}, {10, 20, 30}, true},
        ScaleCase{"PopupWithASlideStillPopsFromAScale",
                  R"("popup": true, "xDir": true, "_val": 1)",
                  {1, 1, 3},
                  {2, 2, 3},
                  {10, 20, 30},
                  true},
        ScaleCase{"ScaleAddsMinusHalf", R"("scale": true)", {2, 2, 3}, {1.5f, 1.5f, 3}, {10, 20, 30}, true},
        ScaleCase{"ScaleFToOne", R"("scaleF": true)", {2, 2, 3}, {1, 1, 3}, {10, 20, 30}, false}),
    [](const auto& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(MoveUIBaseTest, ScaleToValExitShrinksToNothingAfterATenthOfASecond) {
    MoveUIBase* m = element(R"("ScaleToVal": true, "time": 0.5, "revdelay": 3)", {0, 0, 0}, {2, 2, 3});
    m->CallStart();
    at(now() + 0.5);
    m->Reverse();
    double t1 = now();
    at(t1 + 0.08);
    EXPECT_TRUE(near(scl(), {1.5f, 1.5f, 3})) << "its own delay of 0.1 s, not revdelay";
    at(t1 + 0.1 + 0.25);
    EXPECT_TRUE(near(scl(), {0.75f, 0.75f, 3}));
    at(t1 + 0.6);
    EXPECT_TRUE(near(scl(), {0, 0, 3}));
}

// --- Fades -------------------------------------------------------------------------------------------

TEST_F(MoveUIBaseTest, TextFadesInOverTimeLessATenthWithoutSlidingAndOutAgain) {
    // The scene names "FadeCalls" as a component type, so it must be registered before element()
    // builds it.
    registry.add<FadeCalls>();
    MoveUIBase* m =
        element(R"("alphaFade": true, "IsText": true, "xDir": true, "alphaVal": 0.8, "revdelay": 0.5)",
                {10, 20, 30}, {1, 1, 1}, R"({"type": "Text", "color": [1, 0, 0, 1]}, {"type": "FadeCalls"})");
    auto* text = obj->GetComponent<bw::Text>();
    auto* calls = obj->GetComponent<FadeCalls>();
    EXPECT_EQ(text->color, bw::Color(1, 1, 1, 0)) << "the scene's _textColor (white) with alpha 0";
    m->CallStart();
    double t0 = now();
    at(t0 + 0.45);
    // Half of 0.9 s gives half of alphaVal, 0.4. A fade over the full second would read 0.36 here.
    EXPECT_NEAR(text->alpha(), 0.4f, 2e-3f);
    EXPECT_FLOAT_EQ(text->color.r, 1.0f);
    at(t0 + 0.9);
    EXPECT_FLOAT_EQ(text->alpha(), 0.8f) << "a fade-in with time 1 lasts 0.9 s";
    EXPECT_FALSE(bw::Tween::isTweening(obj));
    EXPECT_TRUE(near(pos(), {11, 20, 30})) << "a fading element does not slide in";
    ASSERT_EQ(calls->calls, (std::vector<std::string>{"TextFade", "OnTextFadeComplete"}));
    for (size_t i = 1; i < calls->values.size(); ++i) EXPECT_GE(calls->values[i], calls->values[i - 1]);

    calls->calls.clear();
    m->Reverse();
    double t1 = now();
    at(t1 + 0.45);
    EXPECT_FLOAT_EQ(text->alpha(), 0.8f) << "waits revdelay";
    // The exit takes the full 1 s and not 0.9 s: it starts at 0.5 s, is half-way at 1.0 s with 0.4
    // and ends at 1.5 s.
    at(t1 + 0.5 + 0.5);
    EXPECT_NEAR(text->alpha(), 0.4f, 2e-3f);
    at(t1 + 1.5);
    EXPECT_EQ(text->alpha(), 0.0f);
    EXPECT_EQ(calls->calls, (std::vector<std::string>{"TextFade", "OnTextFadeReverseComplete"}));
    EXPECT_TRUE(near(pos(), {11, 20, 30})) << "the exit still slides: it was already one unit out";
}

TEST_F(MoveUIBaseTest, ImageFadesFromItsAlphaAndItsExitEndsAtZero) {
    // A time of 0.6 makes a fade-in of 0.5 s. From 0.2 to 1 its middle is 0.6, reached at 0.25 s.
    MoveUIBase* m = element(R"("alphaFade": true, "time": 0.6)", {10, 20, 30}, {1, 1, 1},
                            R"({"type": "Image", "color": [0.5, 0.5, 0.5, 0.2]})");
    auto* image = obj->GetComponent<bw::Image>();
    EXPECT_EQ(m->_textColor, bw::Color(0.5f, 0.5f, 0.5f, 0.2f)) << "the image's colour when created";
    EXPECT_FLOAT_EQ(image->alpha(), 0.2f);
    m->CallStart();
    double t0 = now();
    at(t0 + 0.25);
    EXPECT_NEAR(image->alpha(), 0.6f, 2e-3f);
    at(t0 + 0.5);
    EXPECT_FLOAT_EQ(image->alpha(), 1.0f);
    EXPECT_FLOAT_EQ(image->color.g, 0.5f) << "its colour is kept";
    m->Reverse();  // towards the alpha it had when created, then 0 at the end
    double t1 = now();
    at(t1 + 0.3);
    // 0.6 is midway from 1 to 0.2; a fade straight to 0 would read 0.5. The alpha then drops from
    // 0.2 to 0 when the exit is over.
    EXPECT_NEAR(image->alpha(), 0.6f, 2e-3f);
    at(t1 + 0.6);
    EXPECT_EQ(image->alpha(), 0.0f);
}

TEST_F(MoveUIBaseTest, AnExitCalledBeforeTheEntryBeganKeepsTheElementOut) {
    MoveUIBase* m = element(R"("alphaFade": true, "xDir": true, "time": 0.5, "delay": 1)", {10, 20, 30},
                            {1, 1, 1}, R"({"type": "Image", "color": [1, 1, 1, 0]})");
    auto* image = obj->GetComponent<bw::Image>();
    m->CallStart();  // fades in after 1 s
    // at() takes absolute game time, and the test's own world starts its clock at 0, so the fade
    // due at 1 s is called off 0.8 s before it begins.
    at(0.2);
    m->Reverse();  // out at once
    m->Call();     // and a slide that waits 1 s
    at(0.3);
    m->Reverse();
    // Well past both dropped starts: the fade was due at 1 s, and the slide called at 0.2 s was
    // due at 1.2 s and would have ended at 1.7 s.
    at(3.0);
    EXPECT_EQ(image->alpha(), 0.0f) << "the entry's fade never comes back";
    EXPECT_TRUE(near(pos(), {11, 20, 30})) << "nor its slide";
    EXPECT_FALSE(bw::Tween::isTweening(obj));
}

TEST_F(MoveUIBaseTest, DirectPlayFadesATextInFromZero) {
    registry.add<FadeCalls>();
    element(R"("directPlay": true, "alphaFade": true, "IsText": true, "time": 0.5)", {0, 0, 0}, {1, 1, 1},
            R"({"type": "Text"})");
    auto* text = obj->GetComponent<bw::Text>();
    at(0.2);
    EXPECT_NEAR(text->alpha(), 0.5f, 2e-3f) << "half-way through a 0.4 s fade from 0 to 1";
    at(0.4);
    EXPECT_FLOAT_EQ(text->alpha(), 1.0f);
}

TEST_F(MoveUIBaseTest, DirectPlaySlidesInWithoutACall) {
    element(R"("directPlay": true, "xDir": true, "left": true, "time": 0.5)");
    at(0.25);
    EXPECT_TRUE(near(pos(), {9.5f, 20, 30}));
    at(0.5);
    EXPECT_TRUE(near(pos(), {10, 20, 30}));
}

// --- Loops -------------------------------------------------------------------------------------------

TEST_F(MoveUIBaseTest, LoopTypesRepeatTheSlide) {
    struct Case {
        const char* loop;
        float at075, at090, at125, at175;  // x at these times of a 0.5 s slide from 9 to 10
    };
    // At 0.9 s the second pass is 80% done: loop starts over from 9 and reads 9.8, while pingPong
    // runs back from 10 and reads 9.2. The other samples fall half-way through a pass and read 9.5
    // for both, so only the one at 0.9 s tells them apart.
    const Case cases[] = {
        {"none", 10, 10, 10, 10}, {"loop", 9.5f, 9.8f, 9.5f, 9.5f}, {"pingPong", 9.5f, 9.2f, 9.5f, 9.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loop);
        if (obj) {
            engine.Destroy(obj);
            engine.stepFrames(1);
        }
        element(std::string(R"("xDir": true, "left": true, "time": 0.5, "loopType": ")") + c.loop + "\"")
            ->CallStart();
        double t0 = now();
        at(t0 + 0.75);
        EXPECT_NEAR(pos().x, c.at075, 2e-3f);
        at(t0 + 0.9);
        EXPECT_NEAR(pos().x, c.at090, 2e-3f);
        at(t0 + 1.25);
        EXPECT_NEAR(pos().x, c.at125, 2e-3f);
        at(t0 + 1.75);
        EXPECT_NEAR(pos().x, c.at175, 2e-3f);
    }
}

// --- Hidden, stopped clock --------------------------------------------------------------------------

TEST_F(MoveUIBaseTest, HiddenMidSlideItHoldsAndShownAgainItGoesOn) {
    MoveUIBase* m = element(R"("xDir": true, "left": true, "time": 1)");
    m->CallStart();
    at(0.5);
    EXPECT_TRUE(near(pos(), {9.5f, 20, 30}));
    // Half of the 1 s slide is done here. The 2.5 s out of sight do not count, so it needs 0.5 s
    // more from 3.0 s on: 9.75 at 3.25 s and 10 at 3.5 s.
    obj->SetActive(false);
    at(3.0);
    EXPECT_TRUE(near(pos(), {9.5f, 20, 30}));
    obj->SetActive(true);
    at(3.25);
    EXPECT_TRUE(near(pos(), {9.75f, 20, 30})) << "goes on from where it was";
    at(3.5);
    EXPECT_TRUE(near(pos(), {10, 20, 30}));
}

TEST_F(MoveUIBaseTest, TimeScaleZeroHoldsEverything) {
    MoveUIBase* m =
        element(R"("xDir": true, "popup": true, "time": 1, "delay": 0.2)", {10, 20, 30}, {2, 2, 2});
    m->CallStart();
    at(0.1);
    engine.time().timeScale = 0;
    // at() works in game time, which stands still now, so frames are counted instead.
    engine.stepFrames(90);
    EXPECT_TRUE(near(pos(), {11, 20, 30})) << "the delay does not run out";
    engine.time().timeScale = 1;
    at(0.7);
    Vec3 p = pos(), s = scl();
    engine.time().timeScale = 0;
    engine.stepFrames(90);
    EXPECT_TRUE(near(pos(), p));
    EXPECT_TRUE(near(scl(), s));
    engine.time().timeScale = 1;
    // The delay of 0.2 s and the 1 s of movement end at 1.2 s of game time, however many frames
    // passed while the clock stood.
    at(1.25);
    EXPECT_TRUE(near(pos(), {10, 20, 30}));
    EXPECT_TRUE(near(scl(), {2, 2, 2}));
}

// --- Graphics and scene errors --------------------------------------------------------------------

TEST_F(MoveUIBaseTest, EnableObjSwitchesTheImageOn) {
    MoveUIBase* m = element("", {0, 0, 0}, {1, 1, 1}, R"({"type": "Image", "enabled": false})");
    auto* image = obj->GetComponent<bw::Image>();
    ASSERT_FALSE(image->enabled());
    m->enableObj();
    EXPECT_TRUE(image->enabled());
}

TEST_F(MoveUIBaseTest, AnElementWithoutItsGraphicIsReportedAndStillSlides) {
    struct Case {
        const char* fields;
        const char* graphic;
        const char* message;
    };
    // IsText and alphaFade decide which graphic is missed: without them an Image is wanted, with
    // them a Text. Each case gives the element the other kind.
    const Case cases[] = {{R"("xDir": true)", R"({"type": "Text"})", "has no Image"},
                          {R"("xDir": true, "alphaFade": true, "IsText": true)", R"({"type": "Image"})",
                           "fades a text but has no Text"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        if (obj) {
            engine.Destroy(obj);
            engine.stepFrames(1);
        }
        log->lines.clear();
        MoveUIBase* m = element(c.fields, {10, 20, 30}, {1, 1, 1}, c.graphic);
        EXPECT_EQ(errors(c.message), 1u);
        m->CallStart();
        m->Reverse();
        at(now() + 1.1);
        EXPECT_GE(errors(), 1u);
    }
    // obj is now the element of the last case, whose fade has no Text to work on; it still ends
    // one unit to the right.
    EXPECT_TRUE(near(pos(), {11, 20, 30}));
}

}  // namespace
