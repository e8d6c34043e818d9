// Sliders, toggles, scroll bars, scroll views and dropdowns driven by pointers and by code.
#include "ui_fixture.h"

using namespace bw;
using namespace bw::test;

namespace {

// Assembles each control from plain objects, then works it either with pointer presses at screen
// coordinates or through its setters. Checks look at the control's value, the calls its listeners
// got and the rectangles it lays out. Values change at once, while handles, bars and removed lists
// catch up in the next frame, which is why many tests step a frame before looking. Coordinates
// follow from the fixtures' sizes around the screen centre at 640, 360, so resizing a box moves
// the expected numbers.
struct SliderFixture : UiFixture {
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    Counter* counter = nullptr;

    void SetUp() override {
        UiFixture::SetUp();
        // A 400 x 40 slider in the middle: its track runs from x 440 to 840.
        SceneObject* s = box("Slider", {0, 0}, {400, 40});
        slider = s->AddComponent<Slider>();
        SceneObject* fillArea = element("Fill Area", s, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}, false);
        fill = element("Fill", fillArea, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}, true)
                   ->GetComponent<RectTransform>();
        SceneObject* area = element("Handle Area", s, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}, false);
        handle = element("Handle", area, {0, 0}, {0, 1}, {0.5f, 0.5f}, {}, {30, 0}, true)
                     ->GetComponent<RectTransform>();
        slider->fillRect = fill;
        slider->handleRect = handle;
        counter = s->AddComponent<Counter>();
        // The listener is bound by component and method name, as a stored event target. Its
        // argument of 0 is not what arrives: the counter receives the slider's new value.
        Event::Target t;
        t.component = Ref<Component>(counter);
        t.method = counter->type().methods.find("onFloat");
        t.arg = MethodArg::ofFloat(0);
        slider->onValueChanged.targets.push_back(t);
    }
};

TEST_F(SliderFixture, ADragSetsTheValueFromThePointer) {
    // (540 - 440) / 400 = 0.25. A press on the track sets the value at once, before any movement.
    ui->pointerDown({540, 360});  // a quarter along the track
    EXPECT_NEAR(slider->value(), 0.25f, 1e-4f);
    EXPECT_NEAR(counter->lastFloat, 0.25f, 1e-4f);
    ui->pointerMove({740, 365});
    EXPECT_NEAR(slider->value(), 0.75f, 1e-4f);
    ui->pointerMove({1000, 365});  // past the end
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    ui->pointerUp({1000, 365});
    // The press and the two moves each changed the value; the release at the same point adds no
    // fourth call.
    EXPECT_EQ(counter->changes, 3);
    // The handle and fill rectangles follow the value in the next frame.
    engine.stepFrames(1);
    EXPECT_NEAR(handle->screenRect().center().x, 840, 0.05f);
    EXPECT_NEAR(fill->screenRect().xMax(), 840, 0.05f);
}

TEST_F(SliderFixture, PressingTheHandleItselfDragsTheSlider) {
    slider->setValue(0.5f);
    // The handle must be laid out at the middle before the press, since the hit test below expects
    // it at x 640.
    engine.stepFrames(1);
    // A press on the handle is given to the slider's object, not to the handle.
    EXPECT_EQ(ui->pressTargetAt({640, 360}), slider->gameObject());
    ui->pointerDown({640, 360});
    ui->pointerMove({440, 360});
    ui->pointerUp({440, 360});
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);
}

TEST_F(SliderFixture, RangeWholeNumbersAndDirection) {
    slider->minValue = 0;
    slider->maxValue = 2;
    slider->wholeNumbers = true;
    // The listener gets the clamped value 2, not the 4 that was asked for.
    slider->setValue(4);  // clamps
    EXPECT_FLOAT_EQ(slider->value(), 2);
    EXPECT_FLOAT_EQ(counter->lastFloat, 2);
    ui->pointerDown({600, 360});  // 0.4 of the way: 0.8, rounds to 1
    EXPECT_FLOAT_EQ(slider->value(), 1);
    ui->pointerUp({600, 360});
    int before = counter->changes;
    slider->SetValueWithoutNotify(0);
    EXPECT_EQ(counter->changes, before);
    slider->direction = SliderDirection::RightToLeft;
    ui->pointerDown({800, 360});
    // On a range of 0 to 2, a tenth of the way is 0.2, which rounds to 0.
    EXPECT_FLOAT_EQ(slider->value(), 0);  // 0.9 from the left is 0.1 from the start
    ui->pointerUp({800, 360});
}

TEST_F(SliderFixture, ANonInteractableSliderIgnoresDrags) {
    slider->interactable = false;
    // On a working slider this press would give 0.75, as in the drag test.
    ui->pointerDown({740, 360});
    ui->pointerMove({800, 360});
    ui->pointerUp({800, 360});
    EXPECT_FLOAT_EQ(slider->value(), 0);
    EXPECT_EQ(counter->changes, 0);
}

TEST_F(UiFixture, TogglesFlipOnClickAndShowTheirMark) {
    SceneObject* t = box("Toggle", {0, 0}, {60, 60});
    auto* toggle = t->AddComponent<Toggle>();
    auto* mark = box("Check", {0, 0}, {40, 40}, t)->GetComponent<Image>();
    // The mark covers the middle of the toggle; leaving it out of pointer hits lets the tap land
    // on the toggle itself.
    mark->raycastTarget = false;
    toggle->graphic = mark;
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&] { seen.push_back(toggle->isOn()); });
    engine.stepFrames(1);
    // The toggle starts switched on, so the first tap turns it off.
    EXPECT_TRUE(mark->enabled());
    // tap returns an empty string when the press gets through, and some other text when it does
    // not.
    EXPECT_EQ(ui->tap(t), "");
    EXPECT_FALSE(toggle->isOn());
    EXPECT_FALSE(mark->enabled());
    EXPECT_EQ(ui->tap(t), "");
    // The listener reads isOn itself, so this also shows that the new state is set before the
    // call.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    toggle->SetIsOnWithoutNotify(false);
    EXPECT_EQ(seen.size(), 2u);
}

// Content of 1000 units in a view of 400 leaves 600 to travel. Normalized position 0 is the
// content at x 0, and 1 is the content at x -600.
struct ScrollFixture : UiFixture {
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Scrollbar* bar = nullptr;
    SceneObject* firstButton = nullptr;
    int clicks = 0;

    void SetUp() override {
        UiFixture::SetUp();
        // A 400-wide view (x 440..840) over 1000 units of content with ten 100-wide buttons.
        SceneObject* view = box("Strip", {0, 0}, {400, 120});
        view->AddComponent<Mask>();
        scroll = view->AddComponent<ScrollRect>();
        // Anchor and pivot both sit at the left edge, so anchoredPosition.x reads directly as the
        // scroll offset.
        SceneObject* c = element("Content", view, {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {1000, 0}, false);
        content = c->GetComponent<RectTransform>();
        for (int i = 0; i < 10; ++i) {
            SceneObject* b = element("Car" + std::to_string(i), c, {0, 0.5f}, {0, 0.5f}, {0, 0.5f},
                                     {100.0f * static_cast<float>(i) + 5, 0}, {90, 90}, true);
            b->AddComponent<Button>()->onClick.AddListener([this] { ++clicks; });
            if (i == 0) firstButton = b;
        }
        SceneObject* sb = box("Bar", {0, -80}, {400, 20});
        bar = sb->AddComponent<Scrollbar>();
        SceneObject* area = element("Sliding Area", sb, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}, false);
        bar->handleRect = element("Handle", area, {0, 0}, {0.2f, 1}, {0.5f, 0.5f}, {}, {}, true)
                              ->GetComponent<RectTransform>();
        scroll->content = content;
        scroll->horizontalScrollbar = bar;
        // Without inertia the content rests where a drag leaves it, which lets tests expect exact
        // offsets.
        scroll->inertia = false;
        engine.stepFrames(2);
    }
};

TEST_F(ScrollFixture, DraggingScrollsTheContentAndCancelsTheButtonUnderneath) {
    EXPECT_FLOAT_EQ(scroll->horizontalNormalizedPosition(), 0);
    ui->pointerDown({490, 360});  // on the first button
    // These first 20 pixels only start the drag. The content then follows the next move from 470
    // to 290, which is 180.
    ui->pointerMove({470, 360});  // past the drag threshold
    ui->pointerMove({290, 360});
    EXPECT_TRUE(scroll->dragging());
    // Once the view takes over the drag, the button underneath loses its press, so the release is
    // no click.
    EXPECT_FALSE(firstButton->GetComponent<Button>()->isPressed());
    ui->pointerUp({290, 360});
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content->anchoredPosition.x, -180, 0.01f);  // moved with the pointer from the threshold on
    engine.stepFrames(1);
    // 180 of the 600 units of travel is 0.3, and the bar's size is the visible share, 400 / 1000 =
    // 0.4.
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0.3f, 1e-4f);
    EXPECT_NEAR(bar->value(), 0.3f, 1e-4f);
    EXPECT_NEAR(bar->size, 0.4f, 1e-4f);
    // A short press without moving still clicks.
    EXPECT_EQ(ui->tap(content->gameObject()
                          ->transform()
                          .GetChild(3)
                          ->gameObject()
                          .GetComponent<Button>()
                          ->gameObject()),
              "");
    // The fourth button starts at 305 in the content; shifted by -180 it lies at 125 to 215 in the
    // view, where a tap can reach it.
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollFixture, ElasticEdgesSpringBackAndClampedOnesHold) {
    ui->pointerDown({600, 360});
    ui->pointerMove({620, 360});
    ui->pointerMove({800, 360});  // pulls the start past the left edge
    float pulled = content->anchoredPosition.x;
    EXPECT_GT(pulled, 0);
    EXPECT_LT(pulled, 180);  // rubber band: less than the pointer moved
    ui->pointerUp({800, 360});
    // The spring back works with inertia off as well; one second is enough to settle.
    engine.stepSeconds(1.0);
    EXPECT_NEAR(content->anchoredPosition.x, 0, 0.5f);

    scroll->movementType = MovementType::Clamped;
    ui->pointerDown({600, 360});
    ui->pointerMove({620, 360});
    ui->pointerMove({800, 360});
    // This is checked with the pointer still down: clamped content does not leave its edge even
    // during the drag.
    EXPECT_NEAR(content->anchoredPosition.x, 0, 1e-3f);
    ui->pointerUp({800, 360});
}

TEST_F(ScrollFixture, InertiaKeepsTheContentGoingAfterAFling) {
    scroll->inertia = true;
    ui->pointerDown({800, 360});
    // One frame per move gives the drag a speed of 40 pixels a frame. The drag covers at most 240
    // of the 600 units, leaving room to coast.
    for (int i = 1; i <= 6; ++i) {
        ui->pointerMove({800.0f - 40.0f * static_cast<float>(i), 360});
        engine.stepFrames(1);
    }
    ui->pointerUp({560, 360});
    float released = content->anchoredPosition.x;
    engine.stepFrames(10);
    EXPECT_LT(content->anchoredPosition.x, released - 20);
    engine.stepSeconds(5);
    // The velocity comes to exactly zero rather than fading towards it forever.
    EXPECT_FLOAT_EQ(scroll->velocity().x, 0);
}

TEST_F(ScrollFixture, TheScrollbarsValueScrollsTheView) {
    bar->setValue(1);  // the strip jumps to its end
    // No frame is stepped first: the bar's change reaches the content immediately. In the other
    // direction, below, the bar is read after a frame.
    EXPECT_NEAR(content->anchoredPosition.x, -600, 0.01f);
    engine.stepFrames(1);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 1, 1e-4f);
    scroll->setHorizontalNormalizedPosition(0.5f);
    engine.stepFrames(1);
    EXPECT_NEAR(content->anchoredPosition.x, -300, 0.01f);
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
    // The buttons scrolled out of the view take no presses there.
    EXPECT_EQ(ui->pressTargetAt({300, 360}), nullptr);
    // At offset -300 the first button lies at x 145 to 235, left of the view's edge at 440, so the
    // tap must report a failure.
    EXPECT_NE(ui->tap(firstButton), "");
}

TEST_F(ScrollFixture, DraggingTheScrollbarHandle) {
    bar->size = 0.4f;
    engine.stepFrames(1);
    // The handle spans x 440..600; grab its middle and move 120 px: value (120 / 400) / 0.6 = 0.5.
    ui->pointerDown({520, 280});
    // The handle is 0.4 of the bar's 400 pixels, so it can travel 240; 120 of that is half.
    ui->pointerMove({640, 280});
    ui->pointerUp({640, 280});
    EXPECT_NEAR(bar->value(), 0.5f, 1e-4f);
    EXPECT_NEAR(content->anchoredPosition.x, -300, 0.01f);
}

// A dropdown with three options, a caption on top and a counter that receives the chosen index. It
// sits 100 above the centre, at y 460, and is 50 high.
struct DropdownFixture : UiFixture {
    Dropdown* dropdown = nullptr;
    Text* caption = nullptr;
    Counter* counter = nullptr;
    void SetUp() override {
        UiFixture::SetUp();
        SceneObject* d = box("Quality", {0, 100}, {240, 50});
        dropdown = d->AddComponent<Dropdown>();
        dropdown->options = {"Low", "Medium", "High"};
        SceneObject* label = element("Label", d, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}, false);
        caption = label->AddComponent<Text>();
        caption->raycastTarget = false;
        dropdown->captionText = caption;
        counter = d->AddComponent<Counter>();
        Event::Target t;
        t.component = Ref<Component>(counter);
        t.method = counter->type().methods.find("onInt");
        t.arg = MethodArg::ofInt(0);
        dropdown->onValueChanged.targets.push_back(t);
        // One frame passes before the tests start, and the first of them expects the caption to
        // show the first option already.
        engine.stepFrames(1);
    }
};

TEST_F(DropdownFixture, OpensAListAndChoosesAnOption) {
    EXPECT_EQ(caption->text(), "Low");
    EXPECT_EQ(ui->tap(dropdown->gameObject()), "");
    ASSERT_TRUE(dropdown->isExpanded());
    SceneObject* high = dropdown->item(2);
    ASSERT_NE(high, nullptr);
    // The list opens below the dropdown, one item per option.
    Vec2 c;
    ASSERT_TRUE(ui->centerOf(high, c));
    // y grows upwards, so the dropdown's lower edge is at 460 - 25 = 435 and the item's centre
    // must lie below that.
    EXPECT_LT(c.y, 460 - 25);
    EXPECT_EQ(ui->tap(high), "");
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(caption->text(), "High");
    EXPECT_EQ(counter->lastInt, 2);
    engine.stepFrames(1);
    // The list counts as closed right after the tap, but its object is looked for only once a
    // frame has passed.
    EXPECT_EQ(engine.Find("Dropdown List"), nullptr);
}

TEST_F(DropdownFixture, TappingBesideTheListClosesItWithoutAChange) {
    ui->tap(dropdown->gameObject());
    ASSERT_TRUE(dropdown->isExpanded());
    // While the list is open, a press outside it lands on an object named "Blocker", which closes
    // the list and leaves the value alone.
    EXPECT_EQ(ui->pressTargetAt({100, 650})->name(), "Blocker");
    ui->pointerDown({100, 650});
    ui->pointerUp({100, 650});
    EXPECT_FALSE(dropdown->isExpanded());
    EXPECT_EQ(counter->changes, 0);
}

TEST_F(DropdownFixture, SettingTheValueFromCodeNotifiesOnlyOnAChange) {
    dropdown->setValue(1);
    EXPECT_EQ(caption->text(), "Medium");
    EXPECT_EQ(counter->changes, 1);
    // Setting the value it already has makes no call, so of the three settings only the first and
    // the last count.
    dropdown->setValue(1);
    dropdown->setValue(9);  // clamps to the last option
    EXPECT_EQ(dropdown->value(), 2);
    EXPECT_EQ(counter->changes, 2);
    dropdown->SetValueWithoutNotify(0);
    // The caption follows even a silent change; only the listeners are left out.
    EXPECT_EQ(caption->text(), "Low");
    EXPECT_EQ(counter->changes, 2);
}

TEST_F(DropdownFixture, AnOpenListClosesWhenTheDropdownGoesAway) {
    ui->tap(dropdown->gameObject());
    ASSERT_TRUE(dropdown->isExpanded());
    // Deactivating the dropdown closes its list at once, and the list's object is gone after the
    // next frame.
    dropdown->gameObject()->SetActive(false);
    EXPECT_FALSE(dropdown->isExpanded());
    engine.stepFrames(1);
    EXPECT_EQ(engine.Find("Dropdown List"), nullptr);
}

}  // namespace
