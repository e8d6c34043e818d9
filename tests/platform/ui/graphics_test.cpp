// What images put into the draw list: simple, sliced and filled geometry, colours, alpha and batching.
#include <algorithm>
#include <cmath>

#include "ui_fixture.h"

using namespace bw;
using namespace bw::test;

namespace {

// Steps the engine a frame, reads back the UI's draw list and checks its geometry, colours,
// texture coordinates and batches against numbers worked out by hand. Shape tests pool the list
// into a Mesh with meshOf and look up single corners with hasPoint. A changed image shows in the
// list after the next stepFrames, so a frame is stepped between a change and its check. The screen
// centre is (640, 360) and y grows upwards.
struct Mesh {
    std::vector<Vec2> points;  // every vertex, screen pixels
    float area = 0;            // summed triangle area, pixels²
    Rect bounds;
};

// Pools the vertices of the whole list, so a test must put nothing but the image under test on
// screen.
Mesh meshOf(const DrawList2D& dl) {
    Mesh m;
    for (auto& v : dl.vertices) m.points.push_back({v.x, v.y});
    for (size_t i = 0; i + 2 < dl.indices.size(); i += 3) {
        const Vertex2D &a = dl.vertices[dl.indices[i]], &b = dl.vertices[dl.indices[i + 1]],
                       &c = dl.vertices[dl.indices[i + 2]];
        // Half the cross product of two edges is the triangle's area, and the absolute value makes
        // the winding irrelevant. Overlapping triangles would count twice and push the sum above
        // the expected area.
        m.area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    // Without vertices the extremes would stay at 1e9 and -1e9, so bounds keeps its default
    // instead.
    if (!m.points.empty()) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (auto p : m.points) {
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        m.bounds = Rect(x0, y0, x1 - x0, y1 - y0);
    }
    return m;
}

bool hasPoint(const Mesh& m, Vec2 p) {
    return std::any_of(m.points.begin(), m.points.end(),
                       [p](Vec2 q) { return std::fabs(q.x - p.x) < 0.01f && std::fabs(q.y - p.y) < 0.01f; });
}

// Different outlines can share an area and a bounding rectangle, so corners pins down points that
// tell them apart.
struct FillCase {
    FillMethod method;
    int origin;
    float amount;
    int vertices;               // in the draw list
    Rect bounds;                // of the drawn part, pixels (the image covers 540..740 x 310..410)
    std::vector<Vec2> corners;  // points the outline must pass through
};

class FillAmount : public UiFixture, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillAmount, DrawsThePartOfTheImageTheAmountSays) {
    const FillCase& c = GetParam();
    SceneObject* o = box("Ring", {0, 0}, {200, 100});
    auto* img = o->GetComponent<Image>();
    img->type = ImageType::Filled;
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillAmount = c.amount;
    engine.stepFrames(1);
    Mesh m = meshOf(drawList());
    ASSERT_EQ(static_cast<int>(m.points.size()), c.vertices);
    EXPECT_NEAR(m.area, 200 * 100 * c.amount, 0.5f);
    // Amount 0 must leave no geometry at all, so there are no bounds or corners to compare.
    if (c.vertices == 0) return;
    EXPECT_TRUE(rectNear(m.bounds, c.bounds));
    for (Vec2 p : c.corners) EXPECT_TRUE(hasPoint(m, p)) << p.x << ", " << p.y;
}

// The radial counts follow from a fan around the centre (640, 360). At 0.25 it holds the centre,
// the bottom middle, the bottom-left corner and the left middle: 4. At 0.5 it passes one more
// corner: 5. At 1 it passes all four and the start returns as the end: 7. Origin 2 starts at the
// top middle, so its clockwise half is the right one.
INSTANTIATE_TEST_SUITE_P(
    Amounts, FillAmount,
    ::testing::Values(
        FillCase{FillMethod::Horizontal, 0, 0, 0, {}, {}},
        FillCase{FillMethod::Horizontal, 0, 0.25f, 4, {540, 310, 50, 100}, {{590, 410}}},
        FillCase{FillMethod::Horizontal, 1, 0.5f, 4, {640, 310, 100, 100}, {{640, 310}}},
        FillCase{FillMethod::Horizontal, 0, 1, 4, {540, 310, 200, 100}, {}},
        FillCase{FillMethod::Vertical, 0, 0.25f, 4, {540, 310, 200, 25}, {{740, 335}}},
        FillCase{FillMethod::Radial360, 0, 0, 0, {}, {}},
        // From the bottom, clockwise: a quarter runs from the bottom middle past the bottom-left corner.
        FillCase{FillMethod::Radial360,
                 0,
                 0.25f,
                 4,
                 {540, 310, 100, 50},
                 {{640, 360}, {640, 310}, {540, 310}, {540, 360}}},
        FillCase{FillMethod::Radial360, 0, 0.5f, 5, {540, 310, 100, 100}, {{540, 410}, {640, 410}}},
        FillCase{FillMethod::Radial360, 2, 0.5f, 5, {640, 310, 100, 100}, {{740, 410}, {740, 310}}},
        FillCase{FillMethod::Radial360, 0, 1, 7, {540, 310, 200, 100}, {{740, 310}, {740, 410}}}));

TEST_F(UiFixture, CounterClockwiseRadialFillGoesTheOtherWay) {
    // The fill method and origin stay at their defaults; the expected quarter relies on these
    // being radial and from the bottom.
    auto* img = box("Ring", {0, 0}, {100, 100})->GetComponent<Image>();
    img->type = ImageType::Filled;
    img->fillClockwise = false;
    img->fillAmount = 0.25f;
    engine.stepFrames(1);
    Mesh m = meshOf(drawList());
    EXPECT_TRUE(rectNear(m.bounds, Rect(640, 310, 50, 50)));  // bottom right quarter
    EXPECT_NEAR(m.area, 2500, 0.5f);
}

TEST_F(UiFixture, SlicedPanelsKeepTheirCornersAndShrinkThemToFit) {
    auto* img = box("Panel", {0, 0}, {300, 200})->GetComponent<Image>();
    img->sprite = "panel";
    img->type = ImageType::Sliced;
    engine.stepFrames(1);
    const Sprite* sp = ui->sprites().find("panel");
    ASSERT_NE(sp, nullptr);
    float corner = sp->border.x / sp->pixelsPerUnit;
    Mesh m = meshOf(drawList());
    // Nine patches share a grid of four by four vertices.
    ASSERT_EQ(m.points.size(), 16u);
    EXPECT_NEAR(m.area, 300 * 200, 0.5f);
    EXPECT_TRUE(hasPoint(m, {490 + corner, 260 + corner}));
    // Too small for both corners: they share what there is.
    img->gameObject()->GetComponent<RectTransform>()->sizeDelta = {corner, corner};
    engine.stepFrames(1);
    m = meshOf(drawList());
    // Two corners would need twice the side's length, so each gets half of it and the inner grid
    // lines meet at the centre.
    EXPECT_TRUE(hasPoint(m, {640, 360}));
    img->fillCenter = false;
    img->gameObject()->GetComponent<RectTransform>()->sizeDelta = {300, 200};
    engine.stepFrames(1);
    // Without the centre, eight of the nine patches remain, with two triangles of three indices
    // each.
    EXPECT_EQ(drawList().indices.size(), 8u * 6u);
}

TEST_F(UiFixture, PreserveAspectFitsTheSpriteInsideTheRectangle) {
    auto* img = box("Bus", {0, 0}, {100, 100})->GetComponent<Image>();
    img->sprite = "bus";  // twice as wide as high
    img->preserveAspect = true;
    engine.stepFrames(1);
    // The full width of 100 gives a height of 50, centred in 310..410, hence 335..385.
    EXPECT_TRUE(rectNear(meshOf(drawList()).bounds, Rect(590, 335, 100, 50)));
}

TEST_F(UiFixture, ColourGroupAlphaAndSpritesReachTheVertices) {
    SceneObject* page = box("Page", {0, 0}, {400, 400}, nullptr, false);
    auto* group = page->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    auto* a = box("A", {0, 0}, {50, 50}, page)->GetComponent<Image>();
    a->color = Color{1, 0.5f, 0, 0.8f};
    a->sprite = "coin";
    auto* b = box("B", {100, 0}, {50, 50}, page)->GetComponent<Image>();
    b->sprite = "star";
    engine.stepFrames(1);
    const DrawList2D& dl = drawList();
    ASSERT_EQ(dl.vertices.size(), 8u);
    // The colour's alpha is multiplied by the group's: 0.8 * 0.5 = 0.4. Vertex 0 belongs to A, the
    // earlier sibling.
    EXPECT_EQ(dl.vertices[0].rgba, packColor(Color{1, 0.5f, 0, 0.4f}));
    ASSERT_EQ(dl.commands.size(), 1u);  // both from the sprite atlas: one command
    EXPECT_EQ(dl.commands[0].image, ui->sprites().atlas().get());
    ASSERT_EQ(dl.keepAlive.size(), 1u);
    const Sprite* coin = ui->sprites().find("coin");
    EXPECT_NEAR(dl.vertices[0].u, coin->uv.x, 1e-6f);
    EXPECT_NEAR(dl.vertices[0].v, coin->uv.y, 1e-6f);

    group->alpha = 0;  // nothing invisible is drawn
    engine.stepFrames(1);
    EXPECT_TRUE(drawList().vertices.empty());
}

TEST_F(UiFixture, EverySpriteIsPaintedAndNamedOnes) {
    const char* wanted[] = {
        "panel",    "rounded",      "button",         "shadow",     "circle",      "ring",      "coin",
        "star",     "star_outline", "lock",           "arrow_left", "arrow_right", "play",      "pause",
        "settings", "home",         "retry",          "next",       "sound_on",    "sound_off", "horn",
        "fuel",     "bus",          "steering_wheel", "pedal_gas",  "pedal_brake", "check",     "cross",
        "heart",    "video",        "cart",           "gift",       "clock",       "trophy",    "white"};
    SpriteLibrary& lib = ui->sprites();
    const Texture2D& atlas = *lib.atlas();
    for (const char* n : wanted) {
        const Sprite* s = lib.find(n);
        ASSERT_NE(s, nullptr) << n;
        // Some pixel of the sprite is opaque and some (but the plain white) transparent.
        int x0 = static_cast<int>(s->uv.x * static_cast<float>(atlas.width));
        int y0 = static_cast<int>(s->uv.y * static_cast<float>(atlas.height));
        int opaque = 0, clear = 0;
        for (int y = 0; y < static_cast<int>(s->pixelSize.y); ++y)
            for (int x = 0; x < static_cast<int>(s->pixelSize.x); ++x) {
                // Four bytes per pixel, row by row; the + 3 picks alpha. Values from 10 to 120,
                // such as soft edges, count as neither opaque nor clear.
                uint8_t a = atlas.rgba[(static_cast<size_t>(y0 + y) * static_cast<size_t>(atlas.width) +
                                        static_cast<size_t>(x0 + x)) *
                                           4 +
                                       3];
                opaque += a > 120;
                clear += a < 10;
            }
        EXPECT_GT(opaque, 0) << n;
        if (std::string(n) != "white") {
            EXPECT_GT(clear, 0) << n;
        }
    }
    EXPECT_NE(lib.find("checkmark"), nullptr);
    EXPECT_EQ(lib.find("no such sprite"), nullptr);
}

TEST_F(UiFixture, AnUnknownSpriteDrawsPlainAndSaysSoOnce) {
    // The capture must exist before the first frame, when the warning is expected.
    test::LogCapture log(engine, LogLevel::Warning);
    auto* img = box("I", {0, 0}, {10, 10})->GetComponent<Image>();
    img->sprite = "nothing";
    // Three frames show that the warning isn't repeated whenever the image is drawn again.
    engine.stepFrames(3);
    EXPECT_EQ(log.count("no sprite \"nothing\""), 1u);
    EXPECT_EQ(drawList().vertices.size(), 4u);
}

TEST_F(UiFixture, RawImagesDrawTheirOwnTexture) {
    SceneObject* o = box("Video", {0, 0}, {160, 90}, nullptr, false);
    auto* raw = o->AddComponent<RawImage>();
    raw->texture = std::make_shared<Texture2D>();
    raw->texture->width = raw->texture->height = 2;
    // 2 x 2 pixels of four bytes each, all white and opaque.
    raw->texture->rgba.assign(16, 255);
    raw->uvRect = {0, 0.5f, 1, 0.5f};
    engine.stepFrames(1);
    const DrawList2D& dl = drawList();
    ASSERT_EQ(dl.commands.size(), 1u);
    EXPECT_EQ(dl.commands[0].image, raw->texture.get());
    // uvRect starts at v 0.5 and is 0.5 high, so v runs from 0.5 to 1 between the first two
    // vertices.
    EXPECT_FLOAT_EQ(dl.vertices[0].v, 0.5f);
    EXPECT_FLOAT_EQ(dl.vertices[1].v, 1.0f);
}

}  // namespace
