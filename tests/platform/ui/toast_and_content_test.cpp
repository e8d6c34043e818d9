// The toast overlay, and UI pages read from content files.
#include "platform/content/content.h"
#include "ui_fixture.h"

using namespace bw;
using namespace bw::test;

namespace {

// Checks the toast overlay and the building of UI pages from JSON text. The toast tests step the
// engine frame by frame and read the toast's visibility, text and alpha back from the UI system.
// The content tests register the component types first, build a scene from a string, step one
// frame, then find objects by path and compare their fields. Input is driven through the same UI
// system, and a Counter placed in the page shows which bound methods were called and with what
// value.
TEST_F(UiFixture, AToastFadesInStaysAndFadesOutOnRealTime) {
    button("B", {0, -280}, {400, 100});  // where the toast shows
    EXPECT_FALSE(ui->toastVisible());
    ui->showToast("500 Coins added successfully", 2.0f);
    engine.stepFrames(1);
    EXPECT_TRUE(ui->toastVisible());
    EXPECT_EQ(ui->toastText(), "500 Coins added successfully");
    // One frame in, the fade has begun but not ended, so alpha must lie strictly between 0 and 1.
    float first = ui->toastAlpha();
    EXPECT_GT(first, 0);
    EXPECT_LT(first, 1);
    engine.time().timeScale = 0;  // a paused game still shows its toasts to the end
    engine.stepFrames(30);
    EXPECT_FLOAT_EQ(ui->toastAlpha(), 1);
    // It draws above every canvas and lets presses through to what is under it.
    const DrawList2D& dl = drawList();
    // The page's button and the toast must each have drawn something before the last command is
    // worth looking at.
    ASSERT_GE(dl.commands.size(), 2u);
    // Commands are drawn in list order, so the last one is on top; with a toast showing it must be
    // an alpha-texture one.
    EXPECT_TRUE(dl.commands.back().alphaTexture);
    Vec2 c;
    // ASSERT rather than EXPECT, because the checks below make no sense if the panel has no centre
    // to aim at.
    ASSERT_TRUE(ui->centerOf(engine.Find("UI Toast/Panel"), c));
    EXPECT_LT(c.y, 200);
    // The panel's centre lies over B, so a toast that caught presses would be returned here
    // instead of the button.
    EXPECT_EQ(ui->pressTargetAt(c)->name(), "B");
    // Starts at 31 for the frames already stepped since showToast: 1, then 30 with time stopped.
    int frames = 31;
    // The cap of 200 ends the loop if the toast never goes away; the count check below then fails
    // instead of the test hanging.
    while (ui->toastVisible() && frames < 200) {
        engine.stepFrames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 120, 1);  // 2 s at 60 frames a second
    EXPECT_FALSE(ui->toastVisible());
    EXPECT_EQ(ui->toastAlpha(), 0);
}

// The first toast has had 1 s of its 4 s when the second takes its place. After a scene change and
// 150 frames the second still has 1.5 s to run, so both its text and its visibility can be
// checked.
TEST_F(UiFixture, ANewToastReplacesTheOneShowingAndOutlivesSceneChanges) {
    ui->showToast("first", 4);
    engine.stepFrames(60);
    ui->showToast("second", 4);
    // The new scene's builder is empty, so a toast seen after the load can't have come from the
    // scene itself.
    engine.addScene(SceneEntry{"Next", 1, [](Engine&) {}});
    engine.LoadScene("Next");
    engine.stepFrames(150);  // 2.5 s after the second, 3.5 s after the first, in another scene
    EXPECT_TRUE(ui->toastVisible());
    EXPECT_EQ(ui->toastText(), "second");
    // Long text wraps inside a panel no wider than most of the screen.
    ui->showToast(std::string(300, 'w'), 1);
    // The panel takes its size from the new text during a frame, so one must pass before its
    // rectangle is read.
    engine.stepFrames(1);
    Rect panel = engine.Find("UI Toast/Panel")->GetComponent<RectTransform>()->screenRect();
    // The limit is 1280 * 0.8 = 1024 pixels, with half a pixel for rounding. The text is 300
    // letters without a space, so it has to break inside a word to fit.
    EXPECT_LE(panel.width, 1280 * 0.8f + 0.5f);
    // The height shows that the text went on to further lines and was not merely cut at the width
    // limit.
    EXPECT_GT(panel.height, 100);
}

// Adds a type registry and a content library to the UI fixture. Members are destroyed in reverse
// order and before the base class, so the library goes first, then the registry, and the engine
// last; keep the declarations in this order.
struct ContentFixture : UiFixture {
    ComponentRegistry registry;
    std::unique_ptr<ContentLibrary> content;
    void SetUp() override {
        // The base set-up comes first, since it prepares the screen size, the UI system and the
        // canvas.
        UiFixture::SetUp();
        // Content names its components by type, as in "type": "Slider", so the types are
        // registered before any page is built. Counter is a test type and is added separately.
        registerUiTypes(registry);
        registry.add<Counter>();
        content = std::make_unique<ContentLibrary>(engine, registry, "");
    }
};

TEST_F(ContentFixture, APageFromAContentFileLaysOutAndItsButtonCallsTheBoundMethod) {
    // A binding such as "Menu:click" gives the path of an object, then the name of a method on one
    // of its components. The Counter therefore sits on Menu, while the controls calling it are
    // further down the tree.
    const char* json = R"({"objects": [{
      "name": "Menu",
      "components": [{"type": "Canvas", "sortOrder": 2, "referenceResolution": [1280, 720], "matchWidthOrHeight": 1},
                     {"type": "RectTransform"}, {"type": "Counter"}],
      "children": [
        {"name": "Panel",
         "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-100, -100]},
                        {"type": "Image", "sprite": "panel", "imageType": "Sliced", "color": "#2040A0E0"},
                        {"type": "CanvasGroup", "alpha": 0.9}],
         "children": [
           {"name": "Play",
            "components": [{"type": "RectTransform", "anchoredPosition": [0, -100], "sizeDelta": [300, 90]},
                           {"type": "Image", "sprite": "button", "imageType": "Sliced"},
                           {"type": "Button", "onClick": ["Menu:click"], "transition": "Scale", "pressedScale": 0.9,
                            "colors": {"pressedColor": [0.5, 0.5, 0.5]}}],
            "children": [{"name": "Label",
                          "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                                         {"type": "Text", "text": "PLAY ▶", "fontSize": 36, "fontStyle": "Bold",
                                          "alignment": "MiddleCenter", "raycastTarget": false}]}]},
           {"name": "Volume",
            "components": [{"type": "RectTransform", "anchoredPosition": [0, 100], "sizeDelta": [400, 40]},
                           {"type": "Image", "sprite": "pill", "imageType": "Sliced"},
                           {"type": "Slider", "value": 0.5, "onValueChanged": [{"call": "Menu:onFloat", "arg": 0}]}]},
           {"name": "Ring",
            "components": [{"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                            "sizeDelta": [120, 120]},
                           {"type": "Image", "sprite": "ring", "imageType": "Filled", "fillMethod": "Radial360",
                            "fillOrigin": 2, "fillAmount": 0.25}]}
         ]}
      ]}]})";
    auto roots = content->buildSceneFromString(json, "menu.json");
    // One entry in "objects" gives one root; the children are reached through it.
    ASSERT_EQ(roots.size(), 1u);
    engine.stepFrames(1);
    SceneObject* play = engine.Find("Menu/Panel/Play");
    ASSERT_NE(play, nullptr);
    auto* counter = roots[0]->GetComponent<Counter>();
    EXPECT_EQ(ui->tap(play), "");
    EXPECT_EQ(counter->clicks, 1);
    auto* label = engine.Find("Menu/Panel/Play/Label")->GetComponent<Text>();
    EXPECT_EQ(label->text(), "PLAY ▶");
    // The text has six characters but five glyphs: P, L, A, Y and the triangle. The space draws
    // nothing, and the triangle's three UTF-8 bytes count as one.
    EXPECT_EQ(label->glyphCount(), 5);
    // The slider's bound method gets the value, not the placeholder argument.
    ui->pointerDown(centerOf(engine.Find("Menu/Panel/Volume")) + Vec2{100, 0});
    // The slider is 400 wide and starts at 0.5 in its middle. Pressing 100 to the right adds 100 /
    // 400 = 0.25, giving 0.75. The page's scale is 1 here, as its reference height of 720 equals
    // the screen's.
    EXPECT_NEAR(counter->lastFloat, 0.75f, 1e-4f);
    EXPECT_EQ(engine.Find("Menu/Panel/Ring")->GetComponent<Image>()->fillOrigin, 2);
    // The page alone has five graphics: four images and the label.
    EXPECT_GT(ui->drawnGraphics(), 3);
}

TEST_F(ContentFixture, EveryClassReadsItsFieldsByName) {
    // The values are mostly unusual ones, so that a field which was skipped shows up. View refers
    // to "Root/Bar", which comes later in the text, so references can be resolved only once the
    // objects they name exist.
    const char* json = R"({"objects": [{
      "name": "Root",
      "components": [{"type": "Canvas", "scaleMode": "ConstantPixelSize", "scaleFactor": 1.5, "pixelsPerUnit": 2},
                     {"type": "CanvasGroup", "alpha": 0.5, "interactable": false, "blocksRaycasts": false,
                      "ignoreParentGroups": true}],
      "children": [
        {"name": "View", "components": [{"type": "RectTransform", "sizeDelta": [400, 100]}, {"type": "Image"},
                                        {"type": "RectMask2D", "showMaskGraphic": false},
                                        {"type": "ScrollRect", "content": "Root/View/Content", "horizontal": true,
                                         "vertical": true, "movementType": "Clamped", "elasticity": 0.2,
                                         "inertia": false, "decelerationRate": 0.5, "horizontalScrollbar": "Root/Bar"}],
         "children": [{"name": "Content", "components": [{"type": "RectTransform", "sizeDelta": [900, 100]}]}]},
        {"name": "Bar", "components": [{"type": "RectTransform"}, {"type": "Image"},
                                       {"type": "Scrollbar", "direction": "RightToLeft", "value": 0.25, "size": 0.5,
                                        "numberOfSteps": 3}]},
        {"name": "Check", "components": [{"type": "RectTransform"}, {"type": "Image", "fillMethod": "Vertical",
                                          "fillOrigin": 1, "fillClockwise": false, "fillCenter": false,
                                          "preserveAspect": true, "pixelsPerUnitMultiplier": 2},
                                         {"type": "Toggle", "isOn": false, "graphic": "Root/Check",
                                          "onValueChanged": [{"call": "Root/Check:onBool", "arg": true}]},
                                         {"type": "Counter"}]},
        {"name": "Pick", "components": [{"type": "RectTransform"}, {"type": "Image"},
                                        {"type": "Dropdown", "options": ["Low", "Medium", "High"], "value": 1,
                                         "captionText": "Root/Pick/Caption", "itemHeight": 40},
                                         {"type": "Counter"}],
         "children": [{"name": "Caption", "components": [{"type": "RectTransform"},
                        {"type": "Text", "horizontalOverflow": "Overflow", "verticalOverflow": "Truncate",
                         "lineSpacing": 1.2, "resizeTextForBestFit": true, "resizeTextMinSize": 12,
                         "resizeTextMaxSize": 30, "alignment": "LowerRight"}]}]},
        {"name": "Picture", "components": [{"type": "RectTransform"},
                                           {"type": "RawImage", "uvRect": [0, 0, 0.5, 1], "raycastTarget": false}]},
        {"name": "Amount", "components": [{"type": "RectTransform"},
                                          {"type": "Slider", "direction": "TopToBottom", "minValue": 1, "maxValue": 5,
                                           "wholeNumbers": true, "value": 3.4}]}
      ]}]})";
    content->buildSceneFromString(json, "all.json");
    engine.stepFrames(1);
    auto* root = engine.Find("Root");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetComponent<Canvas>()->scaleMode, CanvasScaleMode::ConstantPixelSize);
    EXPECT_FALSE(root->GetComponent<CanvasGroup>()->interactable);
    auto* scroll = engine.Find("Root/View")->GetComponent<ScrollRect>();
    EXPECT_EQ(scroll->movementType, MovementType::Clamped);
    // The path names an object, but the field holds its Scrollbar; the reference has to pick the
    // component of the right type.
    EXPECT_EQ(scroll->horizontalScrollbar.get(), engine.Find("Root/Bar")->GetComponent<Scrollbar>());
    // Written as "RectMask2D" in the content, yet looked up as a Mask here.
    EXPECT_FALSE(engine.Find("Root/View")->GetComponent<Mask>()->showMaskGraphic);
    auto* bar = engine.Find("Root/Bar")->GetComponent<Scrollbar>();
    EXPECT_EQ(bar->direction, ScrollbarDirection::RightToLeft);
    EXPECT_EQ(bar->numberOfSteps, 3);
    auto* toggle = engine.Find("Root/Check")->GetComponent<Toggle>();
    EXPECT_FALSE(toggle->isOn());
    EXPECT_EQ(engine.Find("Root/Check")->GetComponent<Image>()->fillMethod, FillMethod::Vertical);
    auto* dropdown = engine.Find("Root/Pick")->GetComponent<Dropdown>();
    EXPECT_EQ(dropdown->value(), 1);
    // The caption has no text of its own in the content. The dropdown fills it from its options,
    // where index 1, counted from zero, is "Medium".
    EXPECT_EQ(engine.Find("Root/Pick/Caption")->GetComponent<Text>()->text(), "Medium");
    EXPECT_EQ(engine.Find("Root/Pick/Caption")->GetComponent<Text>()->alignment, TextAnchor::LowerRight);
    // The outer parentheses are needed: the macro would otherwise split the braced value at its
    // commas.
    EXPECT_EQ(engine.Find("Root/Picture")->GetComponent<RawImage>()->uvRect, (Vec4{0, 0, 0.5f, 1}));
    auto* slider = engine.Find("Root/Amount")->GetComponent<Slider>();
    EXPECT_EQ(slider->direction, SliderDirection::TopToBottom);
    // Whole numbers only, so 3.4 becomes 3, inside the range 1 to 5.
    EXPECT_FLOAT_EQ(slider->value(), 3);
    // The toggle was read as off, so this is a real change and calls the bound onBool. The
    // counter's lastBool starts false, so a true there proves the call arrived.
    toggle->setIsOn(true);
    EXPECT_TRUE(engine.Find("Root/Check")->GetComponent<Counter>()->lastBool);
}

}  // namespace
