// Hit tests and pointer dispatch: scaling, drawing order, raycast targets, canvas groups, masks,
// interactability, the click rule and the pointer notifications.
#include <cmath>

#include "ui_fixture.h"

using namespace bw;
using namespace bw::test;

namespace {

// Asks the UI what lies under a screen point and feeds it presses, through pointerDown,
// pointerMove and pointerUp, through tap, or through touches in the engine's input state. hitAt
// gives the topmost graphic, while pressTargetAt gives the object that would take the press, which
// may be a parent of that graphic. tap and pointerUp return an empty string on success, and tap
// otherwise names what stood in the way. Expected points are worked out from a 1280 x 720 layout
// with its centre at (640, 360) and y upwards.
struct HitScreen {
    int w, h;
};

class ScaledHits : public UiFixture, public ::testing::WithParamInterface<HitScreen> {};

TEST_P(ScaledHits, PressesLandInsideTheScaledRectangleOnly) {
    setScreen(GetParam().w, GetParam().h);
    float W = static_cast<float>(GetParam().w), H = static_cast<float>(GetParam().h);
    // The scale is the geometric mean of the width and height ratios. 1920 x 1080 gives sqrt(1.5 *
    // 1.5) = 1.5, and 1280 x 800 gives sqrt(1 * 1.11), about 1.054.
    float s = std::sqrt((W / 1280.0f) * (H / 720.0f));
    SceneObject* b = button("B", {200, -100}, {160, 80});
    SceneObject* corner = element("Corner", nullptr, {1, 0}, {1, 0}, {1, 0}, {-8, 8}, {60, 60});
    corner->AddComponent<Button>();
    // B's left edge is 200 - 80 = 120 right of the centre and its bottom edge 100 + 40 = 140 below
    // it. At scale 1.5 that is x 1140, y 330, 240 x 120 pixels.
    Rect r(W / 2 + 120 * s, H / 2 - 140 * s, 160 * s, 80 * s);
    // Anchor and pivot sit at the bottom right, so the left edge lies 8 + 60 = 68 units in from
    // the screen's right side.
    Rect c(W - 68 * s, 8 * s, 60 * s, 60 * s);
    // One pixel inside two opposite corners must hit and one pixel beyond the left and top edges
    // must miss, so a scale that is slightly off fails.
    for (auto [rect, obj] : {std::pair{r, b}, std::pair{c, corner}}) {
        EXPECT_EQ(ui->pressTargetAt({rect.x + 1, rect.y + 1}), obj);
        EXPECT_EQ(ui->pressTargetAt({rect.xMax() - 1, rect.yMax() - 1}), obj);
        EXPECT_EQ(ui->pressTargetAt({rect.x - 1, rect.center().y}), nullptr);
        EXPECT_EQ(ui->pressTargetAt({rect.center().x, rect.yMax() + 1}), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScaledHits, ::testing::Values(HitScreen{1920, 1080}, HitScreen{1280, 800}));

struct ClickCase {
    const char* name;
    Vec2 down;
    std::vector<Vec2> moves;
    Vec2 up;
    int clicks;
};

class ClickRule : public UiFixture, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickRule, ClicksOnlyOnReleaseOverTheButtonThatWasPressed) {
    // Button A covers x 540..740, y 310..410; B sits to its right.
    SceneObject* a = button("A", {0, 0}, {200, 100});
    // B has no listener; it is there so that one case can release over another control.
    button("B", {300, 0}, {200, 100});
    auto* counter = a->AddComponent<Counter>();
    a->GetComponent<Button>()->onClick.AddListener([counter] { counter->click(); });
    const ClickCase& c = GetParam();
    ui->pointerDown(c.down);
    // Leaving the button in between doesn't cancel the press: "out and back in" still counts one
    // click.
    for (Vec2 m : c.moves) ui->pointerMove(m);
    // A release that makes no click is not an error, so the result is empty in all cases.
    EXPECT_EQ(ui->pointerUp(c.up), "");
    EXPECT_EQ(counter->clicks, c.clicks) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClickRule,
    ::testing::Values(ClickCase{"down and up inside", {600, 350}, {}, {700, 380}, 1},
                      ClickCase{"released outside", {600, 350}, {}, {600, 500}, 0},
                      ClickCase{"pressed outside, released inside", {600, 500}, {{600, 350}}, {600, 350}, 0},
                      ClickCase{"out and back in", {600, 350}, {{600, 600}, {610, 360}}, {610, 360}, 1},
                      ClickCase{"released over the other button", {600, 350}, {}, {940, 360}, 0}),
    [](const auto& caseInfo) {
        std::string n = caseInfo.param.name;
        // GoogleTest accepts only letters, digits and underscores here, so "released outside"
        // becomes "released_outside". The cast keeps a negative char out of isalnum, where it
        // would be undefined.
        for (char& ch : n)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(UiFixture, LaterSiblingsAndHigherCanvasesAreHitFirst) {
    SceneObject* back = box("Back", {0, 0}, {300, 300});
    SceneObject* front = box("Front", {50, 0}, {100, 100});
    EXPECT_EQ(ui->hitAt({690, 360}), front);
    // Front covers x 640..740, so 560 lies on Back alone.
    EXPECT_EQ(ui->hitAt({560, 360}), back);
    front->transform().SetAsFirstSibling();
    EXPECT_EQ(ui->hitAt({690, 360}), back);
}

TEST_F(UiFixture, RaycastTargetsCanvasGroupsAndInactiveObjectsDecideWhatIsHit) {
    SceneObject* under = button("Under", {0, 0}, {200, 200});
    SceneObject* cover = box("Cover", {0, 0}, {200, 200});
    Vec2 mid{640, 360};
    EXPECT_EQ(ui->pressTargetAt(mid), cover);

    cover->GetComponent<Image>()->raycastTarget = false;
    EXPECT_EQ(ui->pressTargetAt(mid), under);
    // Each switch is put back before the next is tried, so a single cause explains each result.
    cover->GetComponent<Image>()->raycastTarget = true;

    auto* group = cover->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    EXPECT_EQ(ui->pressTargetAt(mid), under);
    group->blocksRaycasts = true;
    group->setEnabled(false);
    EXPECT_EQ(ui->pressTargetAt(mid), cover);

    cover->SetActive(false);
    EXPECT_EQ(ui->pressTargetAt(mid), under);
    // The Button itself stays on, but without an enabled graphic there is nothing to hit.
    under->GetComponent<Image>()->setEnabled(false);
    EXPECT_EQ(ui->pressTargetAt(mid), nullptr);
}

TEST_F(UiFixture, NonInteractableControlsTakeThePressButDoNotClick) {
    SceneObject* page = box("Page", {0, 0}, {600, 400}, nullptr, false);
    SceneObject* b = button("B", {0, 0}, {200, 100}, page);
    auto* probe = b->AddComponent<PointerProbe>();
    int clicks = 0;
    b->GetComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });

    EXPECT_EQ(ui->tap(b), "");
    EXPECT_EQ(clicks, 1);

    b->GetComponent<Button>()->interactable = false;
    EXPECT_EQ(ui->tap(b), "tap: Canvas/Page/B is not interactable");
    ui->pointerDown({640, 360});
    ui->pointerUp({640, 360});
    EXPECT_EQ(clicks, 1);
    // One press came from the first tap and one from the pointerDown above. The refused tap
    // delivered none.
    EXPECT_EQ(probe->downs, 2);  // the press still reaches the element's components

    b->GetComponent<Button>()->interactable = true;
    // The button's own flag is on again, so the refusal now comes from the group on its parent
    // alone.
    page->AddComponent<CanvasGroup>()->interactable = false;
    EXPECT_FALSE(b->GetComponent<Button>()->IsInteractable());
    EXPECT_EQ(ui->tap(b), "tap: Canvas/Page/B is not interactable");
    ui->pointerDown({640, 360});
    ui->pointerUp({640, 360});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, TapRefusesWhatAPlayerCouldNotTap) {
    SceneObject* b = button("B", {0, 0}, {200, 100});
    SceneObject* loose = engine.CreateObject("Loose");
    EXPECT_EQ(ui->tap(nullptr), "tap: no such element");
    EXPECT_EQ(ui->tap(loose), "tap: Loose is not on an active canvas");
    // Created after B, the popup is the later sibling and so lies on top.
    SceneObject* popup = box("Popup", {0, 0}, {400, 300});
    EXPECT_EQ(ui->tap(b), "tap: Canvas/B is covered by Canvas/Popup");
    popup->SetActive(false);
    EXPECT_EQ(ui->tap(b), "");
    b->SetActive(false);
    EXPECT_EQ(ui->tap(b), "tap: Canvas/B is inactive");
}

TEST_F(UiFixture, MasksClipWhatTheirChildrenTakeAndDraw) {
    SceneObject* view = box("View", {0, 0}, {200, 100});
    view->AddComponent<Mask>();
    SceneObject* inside = button("Inside", {0, 0}, {50, 50}, view);
    SceneObject* outside = button("Outside", {150, 0}, {50, 50}, view);  // x 765..815, beyond the view's 740
    EXPECT_EQ(ui->pressTargetAt({640, 360}), inside);
    // This point is inside Outside's own rectangle; the mask on its parent is what removes it.
    EXPECT_EQ(ui->pressTargetAt({790, 360}), nullptr);
    EXPECT_NE(ui->tap(outside), "");
    engine.stepFrames(1);
    const DrawList2D& dl = drawList();
    ASSERT_EQ(dl.commands.size(), 2u);  // the view's own image unclipped, its children clipped
    // A clip width of 0 stands for no clipping.
    EXPECT_EQ(dl.commands[0].clipW, 0);
    EXPECT_EQ(dl.commands[1].clipX, 540);
    EXPECT_EQ(dl.commands[1].clipW, 200);
    EXPECT_EQ(dl.commands[1].clipH, 100);
}

TEST_F(UiFixture, PressesGoToTheControlAboveTheGraphicHit) {
    SceneObject* b = button("B", {0, 0}, {200, 100});
    auto* onButton = b->AddComponent<PointerProbe>();
    SceneObject* label = box("Label", {0, 0}, {180, 60}, b, false);
    label->AddComponent<Text>()->setText("PLAY");
    auto* onLabel = label->AddComponent<PointerProbe>();
    EXPECT_EQ(ui->hitAt({640, 360}), label);
    ui->pointerDown({640, 360}, 3);
    EXPECT_EQ(onButton->downs, 1);
    // The label was hit, but the event names the button that took the press.
    EXPECT_EQ(onButton->last.target, b);
    EXPECT_EQ(onButton->last.pointerId, 3);
    EXPECT_TRUE(b->GetComponent<Button>()->isPressed());
    ui->pointerUp({640, 360}, 3);
    EXPECT_EQ(onButton->ups, 1);
    EXPECT_EQ(onLabel->downs + onLabel->ups, 0);
    EXPECT_FALSE(b->GetComponent<Button>()->isPressed());
}

TEST_F(UiFixture, WithoutAControlTheGamesComponentTakesThePress) {
    // An on-screen pedal: an image with the game's handler and a decorative child image.
    SceneObject* pedal = box("Pedal", {0, 0}, {120, 200});
    auto* probe = pedal->AddComponent<PointerProbe>();
    box("Icon", {0, 0}, {60, 60}, pedal);
    ui->pointerDown({640, 360});
    EXPECT_EQ(probe->downs, 1);
    ui->pointerUp({640, 360});
    EXPECT_EQ(probe->ups, 1);
    // The icon lies over the pedal's centre, yet a child doesn't count as covering its parent.
    EXPECT_EQ(ui->tap(pedal), "");
    EXPECT_EQ(probe->downs, 2);
}

TEST_F(UiFixture, TouchesOfTheInputStateClickAcrossFrames) {
    SceneObject* b = button("B", {0, 0}, {200, 100});
    int clicks = 0;
    b->GetComponent<Button>()->onClick.AddListener([&clicks] { ++clicks; });
    InputState& in = engine.input();
    // Puts one touch into the input state and runs the frame that reads it, so consecutive calls
    // are consecutive frames of the same finger.
    auto touch = [&](TouchPhase phase, Vec2 p) {
        in.touchCount = 1;
        in.touches[0] = Touch{0, p, {}, phase};
        engine.stepFrames(1);
    };
    touch(TouchPhase::Began, {640, 360});
    EXPECT_TRUE(b->GetComponent<Button>()->isPressed());
    touch(TouchPhase::Stationary, {640, 360});
    touch(TouchPhase::Ended, {645, 362});
    EXPECT_EQ(clicks, 1);
    // Empties the list so that the ended touch isn't presented again.
    in.touchCount = 0;
    engine.stepFrames(1);

    // A touch that leaves the list without ending lets go without a click.
    touch(TouchPhase::Began, {640, 360});
    in.touchCount = 0;
    engine.stepFrames(1);
    EXPECT_FALSE(b->GetComponent<Button>()->isPressed());
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, PressedColourAndScaleTransitionsShowWhileHeld) {
    SceneObject* tint = button("Tint", {-200, 0}, {100, 100});
    // Without a fade the pressed colour is reached within the single frame stepped below.
    tint->GetComponent<Button>()->colors.fadeDuration = 0;
    SceneObject* shrink = button("Shrink", {200, 0}, {100, 100});
    shrink->GetComponent<Button>()->transition = Transition::Scale;
    shrink->GetComponent<Button>()->pressedScale = 0.5f;
    engine.stepFrames(1);
    EXPECT_EQ(drawList().vertices[0].rgba, packColor(Color::white()));

    // Two pointer ids keep both buttons held at the same time.
    ui->pointerDown({440, 360}, 1);
    ui->pointerDown({840, 360}, 2);
    engine.stepFrames(1);
    EXPECT_EQ(drawList().vertices[0].rgba, packColor(Color{0.78f, 0.78f, 0.78f, 1}));
    const Vertex2D* v = &drawList().vertices[4];  // the shrunk button's first corner
    // Scaled by 0.5 about its centre at 840, the half width of 50 becomes 25.
    EXPECT_NEAR(v->x, 840 - 25, 0.01f);
    EXPECT_NEAR(v->y, 360 - 25, 0.01f);
    // The Transform is not touched: tweens keep their own scale.
    EXPECT_EQ(shrink->transform().localScale(), Vec3::one());
    ui->pointerUp({440, 360}, 1);
    ui->pointerUp({840, 360}, 2);
    tint->GetComponent<Button>()->interactable = false;
    engine.stepFrames(1);
    // The disabled tint has the same grey as the pressed one; the alpha of 0.5 tells them apart.
    EXPECT_EQ(drawList().vertices[0].rgba, packColor(Color{0.78f, 0.78f, 0.78f, 0.5f}));
}

}  // namespace
