// A frame where nothing of the UI changed keeps the last layout. Whatever changes, every frame after it
// places and draws each element exactly as laying everything out again would: a page changed in one
// engine is compared, frame by frame, with the same page in an engine made to lay out every frame.
#include <cstring>
#include <functional>
#include <string>

#include "ui_fixture.h"

using namespace bw;
using namespace bw::test;

namespace {

// Marks its object moved each frame, without moving it. On the parent of a canvas, that makes its
// engine lay the UI out every frame.
struct LayOutEveryFrame : Component {
    // Writing the same value back has to count as a move while leaving every compared number
    // alone. If it stopped counting, the reference engine would keep its layout too and the
    // comparison would show nothing; the test's check that its layout count rises by 2 in two
    // frames guards against that.
    void LateUpdate() override { transform().setLocalPosition(transform().localPosition()); }
};

// A page with one of everything the layout reads.
struct Page {
    // The engine owns the objects and these are plain pointers. The cases that destroy inside or
    // tile leave theirs unusable, which is why see() starts from the canvases and the rig and
    // reads neither.
    SceneObject* panel = nullptr;  // a sliced image holding a label and a hidden badge
    Text* label = nullptr;
    SceneObject* badge = nullptr;  // starts switched off
    SceneObject* plain = nullptr;  // an object without a RectTransform: it fills its parent
    CanvasGroup* group = nullptr;
    SceneObject* inside = nullptr;  // under the group
    Mask* mask = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Image* tile = nullptr;  // in the scroll view's content
    Slider* slider = nullptr;
    SceneObject* press = nullptr;  // a button that shrinks while pressed
    Canvas* over = nullptr;        // a second canvas drawn over the first
    SceneObject* rig = nullptr;    // a plain object with a canvas under it
    Canvas* attached = nullptr;
};

// Runs once for each of the two engines and must build the same tree both times, with equal names,
// order and values, because the comparison goes by object path and by position in a list of
// numbers. Anything random or kept between calls would make the twins differ before any change is
// applied.
Page buildPage(UiFixture& f) {
    Page p;
    p.panel = f.panel("Panel", {-300, 150}, {300, 200});
    // The anchors span the panel's width and its lower half, and the size is added to that span:
    // 300 - 20 = 280 wide and 100 high, with the bottom edge 10 above the panel's.
    SceneObject* labelObj =
        f.element("Label", p.panel, {0, 0}, {1, 0.5f}, {0.5f, 0}, {0, 10}, {-20, 0}, false);
    p.label = labelObj->AddComponent<Text>();
    p.label->fontSize = 24;
    p.label->setText("Coins 120");
    p.badge = f.box("Badge", {120, 80}, {40, 40}, p.panel);
    p.badge->GetComponent<Image>()->sprite = "star";
    // Starts off so that the SwitchedOn case has something hidden to show.
    p.badge->SetActive(false);
    p.plain = f.engine.CreateObject("Plain", &p.panel->transform());
    p.plain->transform().setLocalPosition({5, -5, 0});

    SceneObject* groupObj = f.box("Group", {250, 150}, {200, 100});
    p.group = groupObj->AddComponent<CanvasGroup>();
    p.inside = f.box("Inside", {0, 0}, {50, 50}, groupObj);

    SceneObject* view = f.box("View", {0, -50}, {400, 120});
    p.mask = view->AddComponent<Mask>();
    p.scroll = view->AddComponent<ScrollRect>();
    // Keeps the content from coasting, so the page is at rest when the test checks that no layout
    // is made. The ScrolledPastTheEdge case turns it on again.
    p.scroll->inertia = false;
    // 1000 wide in a view of 400, so there are 600 units to scroll, and it stretches to the view's
    // height.
    SceneObject* c = f.element("Content", view, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {1000, 0}, false);
    p.content = c->GetComponent<RectTransform>();
    p.scroll->content = p.content;
    // The tiles start at 5, 255, 505 and 755 and are 240 wide. The second spans 255..495, so the
    // mask cuts it at the view's edge of 400, and the last two begin outside it.
    for (int i = 0; i < 4; ++i) {
        SceneObject* t = f.element("Tile" + std::to_string(i), c, {0, 0.5f}, {0, 0.5f}, {0, 0.5f},
                                   {250.0f * static_cast<float>(i) + 5, 0}, {240, 100});
        if (i == 1) p.tile = t->GetComponent<Image>();
    }

    SceneObject* s = f.box("Slider", {0, -200}, {400, 30});
    p.slider = s->AddComponent<Slider>();
    SceneObject* fill = f.element("Fill", s, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}, true);
    SceneObject* handle = f.element("Handle", s, {0, 0}, {0, 1}, {0.5f, 0.5f}, {}, {30, 0}, true);
    p.slider->fillRect = fill->GetComponent<RectTransform>();
    p.slider->handleRect = handle->GetComponent<RectTransform>();
    // Sets the starting value without raising the slider's change event.
    p.slider->SetValueWithoutNotify(0.25f);

    p.press = f.button("Press", {400, -250}, {160, 60});
    // The scale transition changes the button's placement while it is held, which gives the
    // Pressed case a layout to make.
    p.press->GetComponent<Button>()->transition = Transition::Scale;

    SceneObject* overObj = f.engine.CreateObject("Over");
    p.over = overObj->AddComponent<Canvas>();
    p.over->sortOrder = 1;
    f.box("Toast", {0, -300}, {300, 50}, overObj);

    p.rig = f.engine.CreateObject("Rig");
    SceneObject* attachedObj = f.engine.CreateObject("Attached", &p.rig->transform());
    p.attached = attachedObj->AddComponent<Canvas>();
    // Below the second canvas's order of 1; the SortOrder case later drops that one to -5, behind
    // this backdrop as well.
    p.attached->sortOrder = -1;
    f.box("Backdrop", {0, 0}, {1280, 720}, attachedObj);
    return p;
}

// What the game and the renderer see of the UI after a frame.
struct Seen {
    std::vector<std::string> names;
    std::vector<float> numbers;  // rectangles, screen maps, placements, as bits through memcpy
    int nodes = 0, drawn = 0;
    Drawn drawing;
};

// Reads n consecutive floats from v, so callers passing the address of x rely on the members of
// the vector or quaternion following one another in memory.
void add(Seen& s, const float* v, size_t n) { s.numbers.insert(s.numbers.end(), v, v + n); }

// Walks depth first, with a parent before its children and siblings in order, so a changed sibling
// order shows as a changed list of names. Objects that are switched off are recorded too, marked
// in the name. An object adds 26 numbers, and 19 more if it has a RectTransform, which helps to
// trace an index from a failure message back to its object.
void seeTree(Seen& s, SceneObject& o) {
    s.names.push_back(o.path() + (o.activeInHierarchy() ? "" : " (off)"));
    const Transform& t = o.transform();
    Vec3 lp = t.localPosition(), ls = t.localScale();
    Quat lr = t.localRotation();
    add(s, &lp.x, 3);
    add(s, &ls.x, 3);
    add(s, &lr.x, 4);
    add(s, t.localToWorld().m, 16);
    // A plain object has no RectTransform and contributes its transform alone.
    if (auto* rt = o.GetComponent<RectTransform>()) {
        Rect r = rt->rect();
        const Affine2& m = rt->toScreen();
        float v[] = {r.x,
                     r.y,
                     r.width,
                     r.height,
                     m.a,
                     m.b,
                     m.c,
                     m.d,
                     m.tx,
                     m.ty,
                     rt->anchoredPosition.x,
                     rt->anchoredPosition.y,
                     rt->sizeDelta.x,
                     rt->sizeDelta.y,
                     rt->anchorMin.x,
                     rt->anchorMin.y,
                     rt->anchorMax.x,
                     rt->anchorMax.y,
                     rt->laidOut() ? 1.0f : 0.0f};
        add(s, v, std::size(v));
    }
    for (Transform* ch : t.children()) seeTree(s, ch->gameObject());
}

Seen see(UiFixture& f, Page& p) {
    Seen s;
    // The three roots are walked in a fixed order. Only paths, numbers and counts are recorded,
    // not components, so the extra LayOutEveryFrame on one engine's rig doesn't count as a
    // difference.
    seeTree(s, *f.canvasObj);
    seeTree(s, *p.over->gameObject());
    seeTree(s, *p.rig);
    s.nodes = f.ui->nodeCount();
    s.drawn = f.ui->drawnGraphics();
    s.drawing = drawnOf(f.drawList());
    return s;
}

::testing::AssertionResult same(const Seen& a, const Seen& b) {
    // Names come first, since the numbers line up index by index only when both trees are the
    // same.
    if (a.names != b.names) return ::testing::AssertionFailure() << "the trees differ";
    if (a.nodes != b.nodes || a.drawn != b.drawn)
        return ::testing::AssertionFailure() << a.nodes << " elements laid out and " << a.drawn
                                             << " drawn, against " << b.nodes << " and " << b.drawn;
    // Compares bits rather than values, so even 0 against -0 is a difference and no rounding is
    // forgiven. The size test must stay in front: it keeps memcmp from reading past the shorter
    // list.
    if (a.numbers.size() != b.numbers.size() ||
        std::memcmp(a.numbers.data(), b.numbers.data(), a.numbers.size() * sizeof(float)) != 0) {
        // Finds the first number that differs. If one list merely continues the other, i ends at
        // the shorter one's length.
        size_t i = 0;
        while (i < a.numbers.size() && i < b.numbers.size() &&
               std::memcmp(&a.numbers[i], &b.numbers[i], 4) == 0)
            ++i;
        return ::testing::AssertionFailure() << "placements differ from number " << i << " on";
    }
    return sameDrawing(a.drawing, b.drawing);
}

// A GoogleTest fixture is abstract until it has a TestBody; the empty one lets a test create two
// fixtures as ordinary objects and call SetUp itself.
struct Twin : UiFixture {
    void TestBody() override {}
};

struct ChangeCase {
    // Doubles as the suffix of the test's name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    // Called once per engine with that engine's own page and fixture. A change must reach its
    // objects through these arguments, or both calls would alter the same engine.
    std::function<void(Page&, UiFixture&)> change;
    bool movesLayout = true;  // false: only what is drawn changes, so no layout is made
    bool settles = true;      // false: the UI lays out every frame while it lasts (a pointer held down)
};

class AChangeInASteadyUi : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(AChangeInASteadyUi, PlacesAndDrawsAsLayingOutEveryFrameDoes) {
    const ChangeCase& c = GetParam();
    Twin kept, every;
    kept.SetUp();
    every.SetUp();
    Page p = buildPage(kept), q = buildPage(every);
    q.rig->AddComponent<LayOutEveryFrame>();
    // The first frames lay out the new page. The counts are taken after them, so this work isn't
    // mistaken for a layout in a steady frame.
    kept.engine.stepFrames(3);
    every.engine.stepFrames(3);
    ASSERT_TRUE(same(see(kept, p), see(every, q)));
    uint64_t before = kept.ui->layoutCount(), everyBefore = every.ui->layoutCount();
    kept.engine.stepFrames(2);
    every.engine.stepFrames(2);
    EXPECT_EQ(kept.ui->layoutCount(), before) << "nothing changed, so nothing is laid out";
    // Proves that the reference really lays out in each of the two frames.
    EXPECT_EQ(every.ui->layoutCount(), everyBefore + 2);
    ASSERT_TRUE(same(see(kept, p), see(every, q)));

    c.change(p, kept);
    c.change(q, every);
    // Taken after the change and before the next frame, so it is the baseline for layouts made by
    // the frames that follow.
    before = kept.ui->layoutCount();
    // Comparing after each frame catches a layout that arrives late as well as one that is wrong,
    // and the long run covers changes that play out over time, such as the scroll view springing
    // back. ASSERT stops at the first differing frame.
    for (int frame = 1; frame <= 120; ++frame) {
        kept.engine.stepFrames(1);
        every.engine.stepFrames(1);
        ASSERT_TRUE(same(see(kept, p), see(every, q))) << "frame " << frame << " after the change";
    }
    // A change of placement needs at least one new layout. A change of drawing must get through
    // all 120 frames without one, which shows that the new look reaches the draw list on the kept
    // layout.
    if (c.movesLayout)
        EXPECT_GT(kept.ui->layoutCount(), before);
    else
        EXPECT_EQ(kept.ui->layoutCount(), before);
    before = kept.ui->layoutCount();
    kept.engine.stepFrames(2);
    if (c.settles) {
        EXPECT_EQ(kept.ui->layoutCount(), before) << "steady again";
    }
}

// Gives null for an object without a RectTransform, such as the page's plain one, so it is not for
// use on that.
RectTransform* rectOf(SceneObject* o) { return o->GetComponent<RectTransform>(); }

INSTANTIATE_TEST_SUITE_P(
    Changes, AChangeInASteadyUi,
    ::testing::Values(
        ChangeCase{"AnchoredPosition", [](Page& p, UiFixture&) { rectOf(p.panel)->anchoredPosition = {-280, 120}; }},
        ChangeCase{"SizeDelta", [](Page& p, UiFixture&) { rectOf(p.panel)->sizeDelta = {340, 220}; }},
        ChangeCase{"Anchors",
                   [](Page& p, UiFixture&) {
                       // In the panel of 300 x 200 the label becomes 0.8 * 300 - 20 = 220 wide and
                       // 0.7 * 200 = 140 high.
                       rectOf(p.label->gameObject())->anchorMin = {0.1f, 0};
                       rectOf(p.label->gameObject())->anchorMax = {0.9f, 0.7f};
                   }},
        ChangeCase{"Pivot", [](Page& p, UiFixture&) { rectOf(p.inside)->pivot = {0, 1}; }},
        ChangeCase{"OffsetMin", [](Page& p, UiFixture&) { rectOf(p.label->gameObject())->setOffsetMin({4, 6}); }},
        ChangeCase{"LocalPosition",
                   [](Page& p, UiFixture&) {
                       Transform& moved = p.inside->transform();
                       moved.setLocalPosition(moved.localPosition() + Vec3{7, -3, 0});
                   }},
        ChangeCase{"WorldPosition",
                   [](Page& p, UiFixture&) {
                       Transform& moved = p.panel->transform();
                       moved.setPosition(moved.position() + Vec3{13.3f, 2.7f, 0});
                   }},
        ChangeCase{"MovedOffItsAnchors",
                   [](Page& p, UiFixture&) {
                       // The anchored position follows, and placing it again may round it differently.
                       p.label->transform().setLocalPosition({0.1f, -0.0123456f, 0});
                   }},
        ChangeCase{"Rotation", [](Page& p, UiFixture&) { p.panel->transform().setLocalEulerAngles({0, 0, 20}); }},
        ChangeCase{"Scale", [](Page& p, UiFixture&) { p.group->transform().setLocalScale({1.5f, 0.5f, 1}); }},
        ChangeCase{"PlainObjectMoved",
                   [](Page& p, UiFixture&) { p.plain->transform().setLocalPosition({9, 4, 0}); }},
        ChangeCase{"SwitchedOff", [](Page& p, UiFixture&) { p.label->gameObject()->SetActive(false); }},
        ChangeCase{"SwitchedOn", [](Page& p, UiFixture&) { p.badge->SetActive(true); }},
        ChangeCase{"ParentSwitchedOff", [](Page& p, UiFixture&) { p.panel->SetActive(false); }},
        ChangeCase{"Reparented",
                   [](Page& p, UiFixture&) { p.label->transform().SetParent(&p.group->transform(), false); }},
        ChangeCase{"Reordered", [](Page& p, UiFixture&) { p.label->transform().SetAsLastSibling(); }},
        ChangeCase{"Created", [](Page& p, UiFixture& f) { f.box("New", {-40, 0}, {30, 30}, p.panel); }},
        ChangeCase{"Destroyed", [](Page& p, UiFixture& f) { f.engine.Destroy(p.inside); }},
        ChangeCase{"ImageAdded", [](Page& p, UiFixture&) { p.plain->AddComponent<Image>()->color = {0, 1, 0, 1}; }},
        ChangeCase{"ImageSwitchedOff", [](Page& p, UiFixture&) { p.tile->setEnabled(false); }},
        ChangeCase{"ImageDestroyed", [](Page& p, UiFixture& f) { f.engine.Destroy(p.tile); }},
        ChangeCase{"GroupAlpha", [](Page& p, UiFixture&) { p.group->alpha = 0.4f; }},
        ChangeCase{"GroupIgnoresParents", [](Page& p, UiFixture&) { p.group->ignoreParentGroups = true; }},
        ChangeCase{"GroupSwitchedOff", [](Page& p, UiFixture&) { p.group->setEnabled(false); }},
        ChangeCase{"MaskHidesItsGraphic", [](Page& p, UiFixture&) { p.mask->showMaskGraphic = false; }},
        ChangeCase{"MaskSwitchedOff", [](Page& p, UiFixture&) { p.mask->setEnabled(false); }},
        ChangeCase{"ConstantPixelSize",
                   [](Page&, UiFixture& f) {
                       f.canvas->scaleMode = CanvasScaleMode::ConstantPixelSize;
                       f.canvas->scaleFactor = 0.75f;
                   }},
        ChangeCase{"ReferenceResolution", [](Page&, UiFixture& f) { f.canvas->referenceResolution = {1920, 1080}; }},
        ChangeCase{"MatchWidthOrHeight",
                   [](Page&, UiFixture& f) {
                       // The screen has to change as well: at 1280 x 720 both ratios are 1 and any
                       // weighting gives the same scale. At 1000 x 900 they are about 0.78 and
                       // 1.25, so the weight matters.
                       f.setScreen(1000, 900);
                       f.canvas->matchWidthOrHeight = 1;
                   }},
        ChangeCase{"SortOrder", [](Page& p, UiFixture&) { p.over->sortOrder = -5; }},
        ChangeCase{"CanvasPixelsPerUnit", [](Page&, UiFixture& f) { f.canvas->pixelsPerUnit = 100; }},
        ChangeCase{"CanvasSwitchedOff", [](Page& p, UiFixture&) { p.over->setEnabled(false); }},
        ChangeCase{"ScreenSize", [](Page&, UiFixture& f) { f.setScreen(1920, 1080); }},
        ChangeCase{"CanvasParentMoved",
                   [](Page& p, UiFixture&) {
                       // The canvas itself is untouched; the change has to be noticed through its
                       // plain parent.
                       p.rig->transform().setLocalPosition({3, 2, 1});
                       p.rig->transform().setLocalScale({2, 2, 2});
                   }},
        ChangeCase{"SliderValue", [](Page& p, UiFixture&) { p.slider->setValue(0.8f); }},
        ChangeCase{"SliderRange", [](Page& p, UiFixture&) { p.slider->maxValue = 4; }},
        ChangeCase{"ScrolledPastTheEdge",
                   [](Page& p, UiFixture&) {
                       // Inertia is switched on together with the offset, so that the content's
                       // return is spread over several frames, each with its own placement.
                       p.scroll->inertia = true;
                       p.content->anchoredPosition = {180, 0};  // springs back over the frames that follow
                   }},
        ChangeCase{"Pressed",
                   [](Page& p, UiFixture& f) {
                       // The pointer is not released, so the button stays held through all the
                       // frames compared.
                       Vec2 c = f.centerOf(p.press);
                       EXPECT_EQ(f.ui->pointerDown(c), "");
                   },
                   true, false},
        ChangeCase{"Text", [](Page& p, UiFixture&) { p.label->setText("Coins 1200"); }, false},
        ChangeCase{"Colour", [](Page& p, UiFixture&) { p.tile->color = {1, 0, 0, 0.5f}; }, false},
        ChangeCase{"Sprite", [](Page& p, UiFixture&) { p.tile->sprite = "circle"; }, false},
        ChangeCase{"Fill",
                   [](Page& p, UiFixture&) {
                       // The tile's rectangle stays the same and just the part painted within it
                       // shrinks, so no layout is due.
                       p.tile->type = ImageType::Filled;
                       p.tile->fillAmount = 0.3f;
                   },
                   false}),
    [](const ::testing::TestParamInfo<ChangeCase>& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
