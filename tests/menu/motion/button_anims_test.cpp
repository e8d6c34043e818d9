// A page's group of animated elements: entries together 0.2 s after the page is called, exits
// together, the black backdrop, hiding 1 s after the exit, and elements that are gone.
#include "menu/motion/ButtonAnims.h"
#include "motion_fixture.h"

namespace {

using bw::Vec3;

// Holds the page, its group and the backdrop for the tests. The pointers are null until build()
// has loaded the scene.
struct ButtonAnimsTest : MotionTest {
    bw::SceneObject* page = nullptr;
    ButtonAnims* group = nullptr;
    bw::Image* black = nullptr;

    // Loads the page with onStart written into its JSON. Title comes down from y 6 to its place at
    // 5, and Play goes from x 1 to 3 because addValue is 2. Both take 0.5 s with a linear ease, so
    // after 0.25 s they are exactly half-way, at 5.5 and 2.
    void build(bool onStart) {
        scene(std::string(R"({"objects": [
            {"name": "Black", "components": [{"type": "Image", "enabled": false}]},
            {"name": "Page", "components": [{"type": "ButtonAnims", "blackScreen": true, "_blackTexture": "Black", "mb_IsOnStart": )") +
              (onStart ? "true" : "false") + R"(}],
             "children": [
                {"name": "Title", "position": [0, 5, 0], "components": [{"type": "Image"},
                    {"type": "MoveUIBase", "yDir": true, "up": true, "time": 0.5, "effectType": "linear"}]},
                {"name": "Row", "children": [
                    {"name": "Play", "position": [3, 0, 0], "components": [{"type": "Image"},
                        {"type": "MoveUIBase", "xDir": true, "left": true, "addValue": 2, "time": 0.5, "effectType": "linear"}]}]},
                {"name": "Later", "active": false, "position": [7, 0, 0], "components": [{"type": "Image"},
                    {"type": "MoveUIBase", "xDir": true, "time": 0.5}]}]}]})");
        page = find("Page");
        group = page->GetComponent<ButtonAnims>();
        black = find("Black")->GetComponent<bw::Image>();
    }
    Vec3 pos(const std::string& path) { return find("Page/" + path)->transform().position(); }
};

TEST_F(ButtonAnimsTest, FindsTheActiveElementsWhenItStartsAndPlaysThemOnStart) {
    build(true);
    engine.stepFrames(1);  // Start: the elements are found and the page is called
    double called = now();
    // Asserted because the next lines index the list.
    ASSERT_EQ(group->_buttons.size(), 2u) << "Title and Row/Play; the inactive element is left out";
    EXPECT_EQ(group->_buttons[0].get(), find("Page/Title")->GetComponent<MoveUIBase>());
    // Play sits one level deeper, under Row, so the search has to go below the direct children of
    // the page.
    EXPECT_EQ(group->_buttons[1].get(), find("Page/Row/Play")->GetComponent<MoveUIBase>());
    at(called + 0.15);
    EXPECT_FALSE(black->enabled()) << "nothing before 0.2 s";
    EXPECT_EQ(pos("Title"), Vec3(0, 6, 0));
    at(called + 0.2);
    EXPECT_TRUE(black->enabled());
    // The entry times below count from this moment, when the 0.2 s wait is over, and not from the
    // call.
    double forward = now();
    at(forward + 0.25);
    EXPECT_NEAR(pos("Title").y, 5.5f, 2e-3f);
    EXPECT_NEAR(pos("Row/Play").x, 2.0f, 2e-3f);
    // 0.05 s past the end of the entry. The comparison is exact: the elements must land on their
    // places, not close to them.
    at(forward + 0.55);
    EXPECT_EQ(pos("Title"), Vec3(0, 5, 0));
    EXPECT_EQ(pos("Row/Play"), Vec3(3, 0, 0));
    EXPECT_EQ(pos("Later"), Vec3(7, 0, 0)) << "inactive: not in the group, never created, not moved";
}

TEST_F(ButtonAnimsTest, ReverseAllPlaysTheExitsSwitchesTheBackdropOffAndHidesThePageASecondLater) {
    build(true);
    at(1.0);
    group->ReverseAll();
    double reversed = now();
    // Read without stepping a frame, so the backdrop has to go off within the call itself.
    EXPECT_FALSE(black->enabled());
    at(reversed + 0.25);
    EXPECT_NEAR(pos("Title").y, 5.5f, 2e-3f);
    EXPECT_NEAR(pos("Row/Play").x, 2.5f, 2e-3f) << "one unit out, whatever the slide distance";
    // The exits ended at 0.5 s, yet the page stays active until the full second is over. Play
    // rests at 2, one unit from its place, although it came in from 1.
    at(reversed + 0.95);
    EXPECT_TRUE(page->activeSelf());
    EXPECT_EQ(pos("Row/Play"), Vec3(2, 0, 0));
    at(reversed + 1.0);
    EXPECT_FALSE(page->activeSelf());

    // Called again: shown, and the entries play again 0.2 s later.
    group->CallAllAnims();
    double called = now();
    EXPECT_TRUE(page->activeSelf());
    // The wait of 0.2 s, the entry of 0.5 s and a margin of 0.05 s.
    at(called + 0.2 + 0.55);
    EXPECT_EQ(pos("Title"), Vec3(0, 5, 0));
    EXPECT_EQ(pos("Row/Play"), Vec3(3, 0, 0));
    EXPECT_TRUE(black->enabled());
}

TEST_F(ButtonAnimsTest, WithoutOnStartItWaitsToBeCalledAndSkipsElementsThatAreGone) {
    build(false);
    at(1.0);
    EXPECT_EQ(pos("Title"), Vec3(0, 6, 0)) << "not played";
    EXPECT_FALSE(black->enabled());
    engine.Destroy(find("Page/Title"));
    // A frame passes between the destruction and the call, so the group meets an element of its
    // list that no longer exists.
    engine.stepFrames(1);
    group->CallAllAnims();
    at(now() + 0.2 + 0.55);
    EXPECT_EQ(pos("Row/Play"), Vec3(3, 0, 0));
    group->ReverseAll();
    at(now() + 1.0);
    EXPECT_FALSE(page->activeSelf());
    EXPECT_EQ(errors(), 0u);
}

TEST_F(ButtonAnimsTest, PageHiddenMidEntryAndCalledAgainEndsInPlace) {
    build(true);
    // 0.2 s of waiting and half of the 0.5 s entry, so the elements are hidden between their start
    // and their place.
    at(0.2 + 0.25);  // half-way in
    page->SetActive(false);
    at(2.0);
    group->CallAllAnims();
    at(now() + 0.1);
    EXPECT_TRUE(bw::Tween::isTweening(find("Page/Title"))) << "the paused entry goes on while the page waits";
    // Together with the 0.1 s above this is 0.75 s after the call, when the new entry has ended.
    // It must end at the original places, not at ones shifted by the point where the first entry
    // was cut off.
    at(now() + 0.1 + 0.55);
    EXPECT_EQ(pos("Title"), Vec3(0, 5, 0));
    EXPECT_EQ(pos("Row/Play"), Vec3(3, 0, 0));
}

// The backdrop is named here but blackScreen is not set, so the picture must stay off even after
// the 0.2 s at which the entries would switch it on.
TEST_F(MotionTest, ButtonAnimsWithoutABackdropLeavesImagesAlone) {
    scene(R"({"objects": [
        {"name": "Black", "components": [{"type": "Image", "enabled": false}]},
        {"name": "Page", "components": [{"type": "ButtonAnims", "_blackTexture": "Black", "mb_IsOnStart": true}]}]})");
    at(0.5);
    EXPECT_FALSE(find("Black")->GetComponent<bw::Image>()->enabled());
    get<ButtonAnims>("Page")->ReverseAll();
    // ReverseAll came at about 0.5 s, so the page is due to hide at 1.5 s.
    at(1.6);
    EXPECT_FALSE(find("Page")->activeSelf());
}

}  // namespace
