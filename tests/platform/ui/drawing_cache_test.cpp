// Geometry kept between frames: a graphic is built again only when something that shapes it changes,
// and what a frame copies is exactly what building afresh would give. Headless and unread, the UI
// writes no geometry at all.
#include <functional>
#include <string>

#include "ui_fixture.h"

using namespace bw;
using namespace bw::test;

namespace {

// A small page: a sliced panel, a filled ring, a label, a button with a colour transition, a raw image,
// and a group whose alpha fades what is under it.
struct Page {
    SceneObject* panel = nullptr;
    Image* ring = nullptr;
    Text* label = nullptr;
    SceneObject* button = nullptr;
    RawImage* raw = nullptr;
    CanvasGroup* group = nullptr;
    ImagePtr texture;
};

Page buildPage(UiFixture& f) {
    Page p;
    p.panel = f.panel("Panel", {-300, 100}, {300, 200});
    SceneObject* ringObj = f.box("Ring", {200, 100}, {120, 120});
    p.ring = ringObj->GetComponent<Image>();
    p.ring->sprite = "circle";
    p.ring->type = ImageType::Filled;
    p.ring->fillAmount = 0.4f;
    SceneObject* labelObj = f.box("Label", {0, -100}, {400, 60}, nullptr, false);
    p.label = labelObj->AddComponent<Text>();
    p.label->fontSize = 28;
    p.label->setText("Coins 120");
    p.button = f.button("Play", {-200, -250}, {200, 80});
    SceneObject* rawObj = f.box("Video", {300, -250}, {160, 90}, nullptr, false);
    p.raw = rawObj->AddComponent<RawImage>();
    p.texture = std::make_shared<Texture2D>();
    p.texture->width = p.texture->height = 2;
    p.texture->rgba.assign(16, 255);
    p.raw->texture = p.texture;
    SceneObject* groupObj = f.box("Group", {0, 250}, {200, 60});
    p.group = groupObj->AddComponent<CanvasGroup>();
    f.box("Inside", {0, 0}, {50, 50}, groupObj);
    return p;
}

// A second page in an engine of its own, built with the change from the start.
struct FreshPage : UiFixture {
    void TestBody() override {}
};

struct ChangeCase {
    const char* name;
    std::function<void(Page&, UiFixture&)> change;
    int rebuilt;  // graphics built again in the frame after the change
};

class AChangedGraphic : public UiFixture, public ::testing::WithParamInterface<ChangeCase> {};

// The page changed after some frames draws exactly what a page built changed from the start draws,
// and only the graphics the change touched were built again.
TEST_P(AChangedGraphic, IsBuiltAgainAndDrawsAsIfBuiltAfresh) {
    const ChangeCase& c = GetParam();
    Page p = buildPage(*this);
    engine.stepFrames(3);
    EXPECT_EQ(ui->builtGraphics(), 0) << "nothing changed, so nothing is built";
    int drawn = ui->drawnGraphics();
    EXPECT_GE(drawn, 7);

    c.change(p, *this);
    engine.stepFrames(1);
    EXPECT_EQ(ui->builtGraphics(), c.rebuilt);
    Drawn changed = drawnOf(drawList());
    engine.stepFrames(1);
    EXPECT_TRUE(sameDrawing(drawnOf(drawList()), changed)) << "the frame after copies what was built";

    // The same page in an engine of its own, laid out once without drawing, changed, then drawn: every
    // graphic is built from scratch.
    FreshPage fresh;
    fresh.SetUp();
    fresh.engine.shared().uiDrawListWanted = false;
    Page q = buildPage(fresh);
    q.texture = p.texture;
    q.raw->texture = p.texture;
    fresh.engine.stepFrames(1);
    c.change(q, fresh);
    fresh.engine.shared().uiDrawListWanted = true;
    fresh.engine.stepFrames(1);
    EXPECT_EQ(fresh.ui->builtGraphics(), drawn);
    EXPECT_TRUE(sameDrawing(changed, drawnOf(fresh.drawList())));
}

INSTANTIATE_TEST_SUITE_P(
    Changes, AChangedGraphic,
    ::testing::Values(
        ChangeCase{"Colour",
                   [](Page& p, UiFixture&) {
                       p.panel->GetComponent<Image>()->color = {1, 0, 0, 1};
                   },
                   1},
        ChangeCase{"Alpha", [](Page& p, UiFixture&) { p.label->setAlpha(0.5f); }, 1},
        ChangeCase{"Text", [](Page& p, UiFixture&) { p.label->setText("Coins 1200"); }, 1},
        ChangeCase{"FontSize", [](Page& p, UiFixture&) { p.label->fontSize = 40; }, 1},
        ChangeCase{"Alignment", [](Page& p, UiFixture&) { p.label->alignment = TextAnchor::MiddleRight; }, 1},
        ChangeCase{"Sprite", [](Page& p, UiFixture&) { p.ring->sprite = "star"; }, 1},
        ChangeCase{"FillAmount", [](Page& p, UiFixture&) { p.ring->fillAmount = 0.75f; }, 1},
        ChangeCase{"FillMethod", [](Page& p, UiFixture&) { p.ring->fillMethod = FillMethod::Vertical; }, 1},
        ChangeCase{"ImageType",
                   [](Page& p, UiFixture&) { p.panel->GetComponent<Image>()->type = ImageType::Simple; }, 1},
        ChangeCase{"Size",
                   [](Page& p, UiFixture&) {
                       p.panel->GetComponent<RectTransform>()->sizeDelta = {320, 180};
                   },
                   1},
        ChangeCase{"Position",
                   [](Page& p, UiFixture&) {
                       p.button->GetComponent<RectTransform>()->anchoredPosition = {-180, -240};
                   },
                   1},
        ChangeCase{"MovedTransform",
                   [](Page& p, UiFixture&) {
                       Transform& moved = p.label->transform();
                       moved.setLocalPosition(moved.localPosition() + Vec3{12, -4, 0});
                   },
                   1},
        ChangeCase{"Rotated",
                   [](Page& p, UiFixture&) {
                       p.ring->transform().setLocalEulerAngles({0, 0, 30});
                   },
                   1},
        ChangeCase{"GroupAlpha", [](Page& p, UiFixture&) { p.group->alpha = 0.5f; }, 2},
        ChangeCase{"RawImageUv",
                   [](Page& p, UiFixture&) {
                       p.raw->uvRect = {0, 0.5f, 1, 0.5f};
                   },
                   1},
        ChangeCase{"RawImageTexture", [](Page& p, UiFixture&) { p.raw->texture = nullptr; }, 1},
        ChangeCase{"ScreenSize", [](Page&, UiFixture& f) { f.setScreen(1920, 1080); }, 7}),
    [](const ::testing::TestParamInfo<ChangeCase>& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace

// A colour transition fades over frames: the button is built each frame it fades, and no more.
TEST_F(UiFixture, AFadingButtonIsBuiltWhileItFadesOnly) {
    Page p = buildPage(*this);
    engine.stepFrames(3);
    ASSERT_EQ(ui->builtGraphics(), 0);
    auto* b = p.button->GetComponent<Button>();
    b->interactable = false;
    int fading = 0;
    for (int i = 0; i < 30; ++i) {
        engine.stepFrames(1);
        fading += ui->builtGraphics();
    }
    EXPECT_GT(fading, 1);
    EXPECT_EQ(ui->builtGraphics(), 0) << "the fade is over";
}

// Headless, with nobody asking for the drawing: the draw list stays empty, yet the graphics are counted,
// transitions advance and a missing sprite is still reported.
TEST(UiHeadless, WritesNoGeometryUnlessTheDrawingIsAskedFor) {
    Engine engine;
    test::LogCapture log(engine, LogLevel::Warning);
    UISystem& ui = UISystem::of(engine);
    SceneObject* canvas = engine.CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    SceneObject* label = engine.CreateObject("Label", &canvas->transform());
    label->AddComponent<Text>()->setText("Hello");
    SceneObject* img = engine.CreateObject("Picture", &canvas->transform());
    img->AddComponent<Image>()->sprite = "nothing";
    engine.stepFrames(2);
    EXPECT_TRUE(engine.shared().ui.vertices.empty());
    EXPECT_TRUE(engine.shared().ui.commands.empty());
    EXPECT_EQ(ui.drawnGraphics(), 2);
    EXPECT_EQ(ui.builtGraphics(), 0);
    EXPECT_EQ(log.count("no sprite \"nothing\""), 1u);

    engine.shared().uiDrawListWanted = true;
    engine.stepFrames(1);
    EXPECT_EQ(ui.builtGraphics(), 2);
    EXPECT_FALSE(engine.shared().ui.vertices.empty());

    engine.shared().uiDrawListWanted = false;  // the window went
    engine.stepFrames(1);
    EXPECT_TRUE(engine.shared().ui.vertices.empty());
    EXPECT_TRUE(engine.shared().ui.keepAlive.empty());
}
