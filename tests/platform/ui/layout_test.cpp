// Canvas scaling, anchors, pivots and the Transform link of rect transforms.
#include <cmath>

#include "ui_fixture.h"

using namespace bw;
using namespace bw::test;

namespace {

// The match value picks which ratio drives the canvas scale: 0 follows the width, 1 the height,
// and a value between blends the two.
struct ScreenCase {
    int w, h;
    float match;
};

// The fixture supplies the engine and canvas, and the parameter interface adds one screen per run.
// The base has to be UiFixture rather than TestWithParam because the tests work on its canvas
// member.
class ScaledLayout : public UiFixture, public ::testing::WithParamInterface<ScreenCase> {};

// What a canvas scaler does: the width and height ratios blended in log space.
float expectedScale(const ScreenCase& c) {
    // The ratios are taken against a 1280 x 720 reference. For 1280 x 800, lw is 0 and lh is
    // log2(1.111), about 0.152, so match 0 gives 1, match 1 gives 1.111 and match 0.5 gives their
    // geometric mean, 1.054. At 1920 x 1080 both ratios are 1.5 and match makes no difference.
    float lw = std::log2(static_cast<float>(c.w) / 1280.0f), lh = std::log2(static_cast<float>(c.h) / 720.0f);
    return std::exp2(lw + (lh - lw) * c.match);
}

TEST_P(ScaledLayout, AnchorsAndPivotsPlaceElementsOnTheScaledScreen) {
    const ScreenCase sc = GetParam();
    setScreen(sc.w, sc.h);
    canvas->matchWidthOrHeight = sc.match;
    float s = expectedScale(sc), W = static_cast<float>(sc.w), H = static_cast<float>(sc.h);

    // An offset of (100, 50) from the middle equals half of the 200 x 100 size, so the lower left
    // corner lands exactly on the screen's centre.
    SceneObject* centred = box("Centred", {100, 50}, {200, 100});
    SceneObject* stretched = element("Stretched", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    // The offsets are measured from the stretched anchors, so the maximum is negative to move
    // inwards. Left 10 plus right 30 takes 40 units from the width, and bottom 20 plus top 40
    // takes 60 from the height.
    stretched->GetComponent<RectTransform>()->setOffsetMin({10, 20});
    stretched->GetComponent<RectTransform>()->setOffsetMax({-30, -40});
    // With the pivot in the element's own top right corner, the left edge lies 10 + 100 = 110
    // units in from the right side, and the bottom edge 10 + 50 = 60 below the top.
    SceneObject* topRight = element("TopRight", nullptr, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50});
    SceneObject* bottomLeft = element("BottomLeft", nullptr, {0, 0}, {0, 0}, {0, 0}, {20, 30}, {40, 40});
    // The anchors span the full width, so the x size is a difference from the parent: -100 with a
    // centred pivot leaves 50 free on each side. The y anchors coincide, so 80 is a plain height
    // hanging from the top edge.
    SceneObject* topBar = element("TopBar", nullptr, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-100, 80});

    EXPECT_TRUE(rectNear(screenRect(centred),
                         Rect(W / 2 + 100 * s - 100 * s, H / 2 + 50 * s - 50 * s, 200 * s, 100 * s)));
    EXPECT_TRUE(rectNear(screenRect(stretched), Rect(10 * s, 20 * s, W - 40 * s, H - 60 * s)));
    EXPECT_TRUE(rectNear(screenRect(topRight), Rect(W - 110 * s, H - 60 * s, 100 * s, 50 * s)));
    EXPECT_TRUE(rectNear(screenRect(bottomLeft), Rect(20 * s, 30 * s, 40 * s, 40 * s)));
    EXPECT_TRUE(rectNear(screenRect(topBar), Rect(50 * s, H - 80 * s, W - 100 * s, 80 * s)));
    EXPECT_NEAR(canvas->screenScale(), s, 1e-4f);
    // The canvas size is in canvas units, not pixels. At 1280 x 800 with match 0.5 it is about
    // 1280 / 1.054 = 1214 units wide, and the tolerance is wider than for the scale because the
    // value is so much larger.
    EXPECT_NEAR(canvas->size().x, W / s, 1e-2f);
}

// The first two screens have the reference's shape, so they test the scale alone. The 1280 x 800
// ones differ from it in height, which is what makes the three match values give three different
// scales.
INSTANTIATE_TEST_SUITE_P(Screens, ScaledLayout,
                         ::testing::Values(ScreenCase{1280, 720, 0.5f}, ScreenCase{1920, 1080, 0.5f},
                                           ScreenCase{1280, 800, 0.5f}, ScreenCase{1280, 800, 0.0f},
                                           ScreenCase{1280, 800, 1.0f}));

TEST_F(UiFixture, ReferenceResolutionOnFullHdIsOneAndAHalfTimes) {
    setScreen(1920, 1080);
    SceneObject* b = box("B", {0, 0}, {200, 100});
    // 200 x 100 becomes 300 x 150 around the screen's middle: 960 - 150 = 810 and 540 - 75 = 465.
    EXPECT_TRUE(rectNear(screenRect(b), Rect(810, 465, 300, 150)));
}

TEST_F(UiFixture, ConstantPixelSizeUsesTheScaleFactor) {
    setScreen(1920, 1080);
    // In this mode the factor replaces the ratio to the reference, so the result must be doubled
    // and not multiplied by the 1.5 that this screen would otherwise give.
    canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas->scaleFactor = 2;
    SceneObject* b = element("B", nullptr, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 25});
    EXPECT_TRUE(rectNear(screenRect(b), Rect(20, 20, 100, 50)));
}

TEST_F(UiFixture, ChildrenFollowTheParentsRectangleScaleAndRotation) {
    SceneObject* parent = box("Parent", {0, 0}, {100, 100});
    SceneObject* child = element("Child", parent, {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {}, {20, 20});
    // Scale and rotation act around the parent's centred pivot at (640, 360). The child's offset
    // (50, 0) becomes (100, 0) and then (0, 100), hence y = 460. The child is square, so a quarter
    // turn leaves its bounds at 20 x 2 = 40.
    parent->transform().setLocalScale({2, 2, 1});
    parent->transform().setLocalEulerAngles({0, 0, 90});
    Rect r = screenRect(child);
    // The child's middle sits on the parent's right edge (50 units out), doubled and turned a quarter.
    EXPECT_NEAR(r.center().x, 640, 0.05f);
    EXPECT_NEAR(r.center().y, 460, 0.05f);
    EXPECT_NEAR(r.width, 40, 0.05f);
}

TEST_F(UiFixture, ResizingTheScreenRelaysOutStretchedElements) {
    SceneObject* full = element("Full", nullptr, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    EXPECT_TRUE(rectNear(screenRect(full), Rect(0, 0, 1280, 720)));
    setScreen(2560, 1440);
    engine.stepFrames(1);
    // The rectangle is read straight from the component after one frame, with no layoutNow() in
    // this test, so an ordinary frame has to bring the new screen size through.
    EXPECT_TRUE(rectNear(full->GetComponent<RectTransform>()->screenRect(), Rect(0, 0, 2560, 1440)));
}

TEST_F(UiFixture, MovingTheTransformMovesTheAnchoredPositionAndBack) {
    setScreen(1920, 1080);
    SceneObject* b = box("B", {0, 0}, {100, 100});
    auto* rt = b->GetComponent<RectTransform>();
    // Layout runs first so that the 30 units are added to a position the canvas has already given
    // the object.
    ui->layoutNow();
    // World units are canvas units (pixelsPerUnit 1): a tween moving the object by 30 moves it 30 x 1.5 px.
    b->transform().setPosition(b->transform().position() + Vec3{30, 0, 0});
    engine.stepFrames(1);
    EXPECT_NEAR(rt->anchoredPosition.x, 30, 1e-3f);
    EXPECT_NEAR(rt->screenRect().center().x, 960 + 45, 0.05f);
    // Now the other direction: the anchored position is written and the transform has to follow.
    // Anchor and pivot are both centred, so the local position equals the anchored one.
    rt->anchoredPosition = {-40, 10};
    engine.stepFrames(1);
    EXPECT_NEAR(b->transform().localPosition().x, -40, 1e-3f);
    EXPECT_NEAR(rt->screenRect().center().y, 540 + 15, 0.05f);
}

TEST_F(UiFixture, PixelsPerUnitSetsTheWorldUnitOfTheCanvas) {
    canvas->pixelsPerUnit = 100;
    SceneObject* b = element("B", nullptr, {0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 100}, {50, 50});
    ui->layoutNow();
    Vec3 p = b->transform().position();
    // 200 and 100 canvas units at 100 per world unit give (2, 1), measured from the canvas's lower
    // left corner.
    EXPECT_NEAR(p.x, 2.0f, 1e-4f);
    EXPECT_NEAR(p.y, 1.0f, 1e-4f);
    b->transform().setPosition({3.0f, 1.0f, 0});  // one world unit to the right
    // World x = 3 is 300 canvas units, and half the 50 unit width comes off for the centred pivot:
    // 275. In y it is 100 - 25 = 75.
    EXPECT_TRUE(rectNear(screenRect(b), Rect(275, 75, 50, 50)));
}

TEST_F(UiFixture, PlainObjectsInsideACanvasFillTheirParent) {
    SceneObject* panel = box("Panel", {0, 0}, {400, 200});
    // The group is created without any rect transform. Its leaf is anchored to the lower left
    // corner, so it shows which rectangle the group got: the panel's corner is at 640 - 200 = 440
    // and 360 - 100 = 260.
    SceneObject* group = engine.CreateObject("Group", &panel->transform());
    SceneObject* leaf = element("Leaf", group, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    EXPECT_TRUE(rectNear(screenRect(leaf), Rect(440, 260, 10, 10)));
    // This is checked after the layout, since nothing in the test adds the component itself.
    ASSERT_NE(group->GetComponent<RectTransform>(), nullptr);
}

TEST_F(UiFixture, CanvasesDrawInSortOrderAndInactiveOnesNotAtAll) {
    SceneObject* late = box("Late", {0, 0}, {100, 100});
    SceneObject* other = engine.CreateObject("Early");
    auto* early = other->AddComponent<Canvas>();
    early->sortOrder = 5;
    SceneObject* red = box("Red", {0, 0}, {100, 100}, other);
    red->GetComponent<Image>()->color = Color{1, 0, 0, 1};
    canvas->sortOrder = 10;  // the first canvas now draws last, over the other
    engine.stepFrames(1);
    // Both boxes cover the same spot, so the hit has to go to the canvas drawn last, which is the
    // one the user sees on top.
    EXPECT_EQ(ui->hitAt({640, 360}), late);
    const DrawList2D& dl = drawList();
    // Each box is a quad of four vertices. The red one has to come first in the list, because its
    // canvas has the lower sort order, 5 against 10.
    ASSERT_EQ(dl.vertices.size(), 8u);
    EXPECT_EQ(dl.vertices[0].rgba, packColor(Color{1, 0, 0, 1}));
    canvasObj->SetActive(false);
    engine.stepFrames(1);
    EXPECT_EQ(drawList().vertices.size(), 4u);
    // With the upper canvas inactive, the click reaches the box that it covered before.
    EXPECT_EQ(ui->hitAt({640, 360}), red);
}

}  // namespace
