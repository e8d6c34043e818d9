// The motion kit on a real user-interface tree: a canvas lays its elements out before the slides read
// their resting places, the slides move the laid-out elements, and presses reach the press feedback.
#include "menu/motion/ButtonClickEffect.h"
#include "menu/motion/MoveUIBase.h"
#include "menu/motion/longSooth.h"
#include "motion_fixture.h"

namespace {

using bw::Vec3;

// Builds one 1280 by 720 canvas with four elements and drives it frame by frame: two slide through
// MoveUIBase, two answer presses. SetUp fixes the screen size before the scene is built, because
// every expected position is worked out from it. The first test compares the slides with the
// places the layout gives; the second sends presses through the UI system and reads the scale of
// the pressed objects.
struct UiTreeTest : MotionTest {
    void SetUp() override {
        MotionTest::SetUp();
        engine.shared().screenWidth = 1280;
        engine.shared().screenHeight = 720;
        scene(R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Panel", "components": [
                {"type": "RectTransform", "anchoredPosition": [100, 50], "sizeDelta": [200, 80]},
                {"type": "Image"},
                {"type": "MoveUIBase", "xDir": true, "left": true, "addValue": 300, "time": 0.5, "effectType": "linear"}]},
            {"name": "Title", "components": [
                {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": [0, -60]},
                {"type": "Text"},
                {"type": "MoveUIBase", "yDir": true, "up": true, "addValue": 200, "alphaFade": false, "time": 0.5,
                 "effectType": "linear", "directPlay": true}]},
            {"name": "Press", "components": [
                {"type": "RectTransform", "anchoredPosition": [-300, -200], "sizeDelta": [160, 60]},
                {"type": "Image"}, {"type": "Button"}, {"type": "ButtonClickEffect"}]},
            {"name": "Hold", "components": [
                {"type": "RectTransform", "anchoredPosition": [300, -200], "sizeDelta": [160, 60]},
                {"type": "Image"}, {"type": "Button"}, {"type": "longSooth"}]}]}]})");
    }
    bw::UISystem& ui() { return bw::UISystem::of(engine); }
};

TEST_F(UiTreeTest, SlidesStartFromTheLaidOutPlaceAndEndThereWithTheLayoutFollowing) {
    auto* panel = get<MoveUIBase>("Canvas/Panel");
    EXPECT_FLOAT_EQ(panel->_val, 740.0f) << "the middle of the canvas plus the anchored x, in world units";
    bw::Transform& t = find("Canvas/Panel")->transform();
    engine.stepFrames(1);  // a layout: the start 300 units to the left is kept
    // The slide runs along x alone: the start is 740 - 300 = 440, while y is already at rest at
    // 720 / 2 + 50 = 410.
    EXPECT_NEAR(t.position().x, 440.0f, 1e-3f);
    EXPECT_NEAR(t.position().y, 410.0f, 1e-3f);
    panel->CallStart();
    double t0 = now();
    // Halfway through the linear 0.5 s slide the panel has covered 150 of its 300 units: 440 + 150
    // = 590.
    at(t0 + 0.25);
    EXPECT_NEAR(t.position().x, 590.0f, 1e-2f);
    at(t0 + 0.55);
    EXPECT_NEAR(t.position().x, 740.0f, 1e-3f);
    auto* rt = find("Canvas/Panel")->GetComponent<bw::RectTransform>();
    EXPECT_NEAR(rt->anchoredPosition.x, 100.0f, 1e-3f) << "the layout follows the slide";
    bw::Vec2 middle;
    ASSERT_TRUE(ui().centerOf(find("Canvas/Panel"), middle));
    EXPECT_NEAR(middle.x, 740.0f, 0.05f);

    // The title slid in by itself from 200 units above its place at the top of the canvas.
    bw::Transform& title = find("Canvas/Title")->transform();
    // The title is anchored to the top middle, so it rests at 720 - 60 = 660. It has directPlay,
    // so no CallStart is needed, and the time spent on the panel outlasts its own 0.5 s.
    EXPECT_NEAR(title.position().y, 660.0f, 1e-3f);
    EXPECT_NEAR(get<MoveUIBase>("Canvas/Title")->_val, 660.0f, 1e-3f);
}

TEST_F(UiTreeTest, TappingAButtonPunchesItAndHoldingOneShrinksItUntilRelease) {
    engine.stepFrames(1);
    bw::SceneObject* press = find("Canvas/Press");
    ASSERT_EQ(ui().tap(press), "");
    engine.stepFrames(3);
    EXPECT_NE(press->transform().localScale().y, 1.0f) << "the tap's press punched it";
    at(now() + 0.25);
    EXPECT_FLOAT_EQ(press->transform().localScale().y, 1.0f);

    bw::SceneObject* hold = find("Canvas/Hold");
    // This local hides the fixture's at() helper, so from here on time is advanced with
    // stepFrames.
    bw::Vec2 at;
    ASSERT_TRUE(ui().centerOf(hold, at));
    ASSERT_EQ(ui().pointerDown(at), "");
    // No frame runs between the press and this check: the shrink is applied by the press itself,
    // and the release below undoes it just as directly.
    EXPECT_EQ(hold->transform().localScale(), Vec3(0.95f, 0.9f, 0.95f));
    engine.stepFrames(5);
    ASSERT_EQ(ui().pointerUp(at), "");
    EXPECT_EQ(hold->transform().localScale(), Vec3(1, 1, 1));
}

}  // namespace
