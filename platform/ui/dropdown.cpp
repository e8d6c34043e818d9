/*
 * Shows the options as a list on a canvas of its own and turns a pick into a value change. A click
 * runs Show, which builds a blocker, a shadow and a panel of items out of ordinary UI objects. An
 * item's click comes back through choose, which closes the list and then sets the value, while a
 * click on the blocker only closes it. `list_` doubles as the open state, and `items_` follows the
 * options as they were when the list opened.
 */
#include <algorithm>

#include "detail/event_call.h"
#include "platform/ui/ui.h"

namespace bw {

namespace {

constexpr int kListSortOrder = 30000;
constexpr float kPad = 6;  // canvas units around the items

// Keeps climbing after a match, so the outermost enabled canvas wins; null when there is none.
Canvas* rootCanvasOf(Transform& t) {
    Canvas* found = nullptr;
    for (Transform* p = &t; p; p = p->parent())
        if (auto* c = p->gameObject().GetComponent<Canvas>(); c && c->isActiveAndEnabled()) found = c;
    return found;
}

RectTransform* child(Engine& e, SceneObject* parent, const char* name) {
    SceneObject* o = e.CreateObject(name, &parent->transform());
    return o->AddComponent<RectTransform>();
}

}  // namespace

// With three options, 7 becomes 2 and -1 becomes 0; with none the value is 0. Listeners are called
// last and only on a change, so they read the new value and caption.
void Dropdown::setValue(int v) {
    int n = static_cast<int>(options.size());
    v = n == 0 ? 0 : std::clamp(v, 0, n - 1);
    bool changed = v != value_;
    value_ = v;
    RefreshShownValue();
    if (changed) ui::detail::invokeWithValue(onValueChanged, MethodArg::ofInt(v));
}

void Dropdown::SetValueWithoutNotify(int v) {
    int n = static_cast<int>(options.size());
    value_ = n == 0 ? 0 : std::clamp(v, 0, n - 1);
    RefreshShownValue();
}

// The value can lie outside the options, for instance after the list was shortened; the caption is
// then blank.
void Dropdown::RefreshShownValue() {
    Text* caption = captionText.get();
    if (!caption) return;
    if (value_ >= 0 && value_ < static_cast<int>(options.size()))
        caption->setText(options[static_cast<size_t>(value_)]);
    else
        caption->setText("");
}

bool Dropdown::isExpanded() const { return static_cast<bool>(list_); }

SceneObject* Dropdown::item(int i) const {
    if (!list_ || i < 0 || i >= static_cast<int>(items_.size())) return nullptr;
    return items_[static_cast<size_t>(i)].get();
}

void Dropdown::Show() {
    if (isExpanded() || !isActiveAndEnabled()) return;
    Engine& e = engine();
    UISystem& ui = UISystem::of(e);
    // The rectangles read below come from the layout, so it has to be current.
    ui.layoutNow();
    RectTransform* rt = rectTransform();
    Canvas* root = rootCanvasOf(transform());
    if (!root || !rt->laidOut()) return;
    // Dividing pixels by the scale gives canvas units, which stay right on the new canvas because
    // it copies the root's scaling fields. At a scale of 2, pixel 200 becomes unit 100.
    float sf = root->screenScale() > 0 ? root->screenScale() : 1;
    Rect sr = rt->screenRect();
    Vec2 canvasSize = root->size();
    float x = sr.x / sf, bottom = sr.y / sf, top = sr.yMax() / sf, w = sr.width / sf;
    float h = itemHeight > 0 ? itemHeight : sr.height / sf;
    int n = static_cast<int>(options.size());
    float listH = static_cast<float>(n) * h + 2 * kPad;
    // Opens upwards only if the list would cross the bottom edge and fits above. Five rows of 40
    // make 212 units: with bottom 100, top 140 and a canvas 600 high, 100 - 212 is negative and
    // 352 fits, so it starts at 140. If neither side fits, it opens downwards.
    bool above = bottom - listH < 0 && top + listH <= canvasSize.y;
    float listY = above ? top : bottom - listH;

    SceneObject* listRoot = e.CreateObject("Dropdown List");
    listRoot->AddComponent<RectTransform>();
    Canvas* canvas = listRoot->AddComponent<Canvas>();
    canvas->sortOrder = kListSortOrder;
    canvas->scaleMode = root->scaleMode;
    canvas->referenceResolution = root->referenceResolution;
    canvas->matchWidthOrHeight = root->matchWidthOrHeight;
    canvas->scaleFactor = root->scaleFactor;

    // Created before the panel and so drawn beneath it: hit tests reach the items first.
    RectTransform* blocker = child(e, listRoot, "Blocker");
    blocker->stretch();
    Image* blockImage = blocker->gameObject()->AddComponent<Image>();
    blockImage->color = Color{0, 0, 0, 0};
    auto* closer = blocker->gameObject()->AddComponent<DropdownBlocker>();
    closer->transition = Transition::None;
    closer->owner = this;

    RectTransform* shade = child(e, listRoot, "Shadow");
    shade->anchorMin = shade->anchorMax = {0, 0};
    shade->pivot = {0, 0};
    shade->anchoredPosition = {x - 14, listY - 18};
    shade->sizeDelta = {w + 28, listH + 28};
    Image* shadeImage = shade->gameObject()->AddComponent<Image>();
    shadeImage->sprite = "shadow";
    shadeImage->type = ImageType::Sliced;
    shadeImage->color = Color{0, 0, 0, 0.7f};
    // Lets presses on the shadow through to what lies beneath it.
    shadeImage->raycastTarget = false;

    RectTransform* panel = child(e, listRoot, "List");
    panel->anchorMin = panel->anchorMax = {0, 0};
    panel->pivot = {0, 0};
    panel->anchoredPosition = {x, listY};
    panel->sizeDelta = {w, listH};
    Image* panelImage = panel->gameObject()->AddComponent<Image>();
    panelImage->sprite = "panel";
    panelImage->type = ImageType::Sliced;
    panelImage->color = listColor;

    int fontSize = captionText ? captionText->fontSize : static_cast<int>(h * 0.45f);
    items_.clear();
    items_.reserve(options.size());
    for (int i = 0; i < n; ++i) {
        RectTransform* it = child(e, panel->gameObject(), "Item");
        it->anchorMin = {0, 1};
        it->anchorMax = {1, 1};
        it->pivot = {0.5f, 1};
        // Rows hang from the panel's top edge: at height 40, row 2 sits at -6 - 80 = -86.
        it->anchoredPosition = {0, -kPad - static_cast<float>(i) * h};
        it->sizeDelta = {-2 * kPad, h};
        Image* bg = it->gameObject()->AddComponent<Image>();
        bg->sprite = "rounded";
        bg->type = ImageType::Sliced;
        bg->color = i == value_ ? selectedItemColor : listColor;
        auto* pick = it->gameObject()->AddComponent<DropdownItem>();
        pick->owner = this;
        pick->index = i;

        RectTransform* lr = child(e, it->gameObject(), "Label");
        lr->stretch();
        lr->setOffsetMin({16, 0});
        // The right inset grows with the row to leave room for the check mark.
        lr->setOffsetMax({-16 - h * 0.5f, 0});
        Text* label = lr->gameObject()->AddComponent<Text>();
        label->setText(options[static_cast<size_t>(i)]);
        label->fontSize = fontSize;
        label->color = itemTextColor;
        label->alignment = TextAnchor::MiddleLeft;
        label->raycastTarget = false;
        if (i == value_) {
            RectTransform* cr = child(e, it->gameObject(), "Check");
            cr->anchorMin = cr->anchorMax = {1, 0.5f};
            cr->pivot = {1, 0.5f};
            cr->anchoredPosition = {-12, 0};
            cr->sizeDelta = {h * 0.45f, h * 0.45f};
            Image* check = cr->gameObject()->AddComponent<Image>();
            check->sprite = "check";
            check->color = itemTextColor;
            check->raycastTarget = false;
        }
        items_.emplace_back(it->gameObject());
    }
    list_ = listRoot;
}

void Dropdown::Hide() {
    if (SceneObject* l = list_.get()) {
        // Deactivated first, so the list is out of use whenever the destruction takes effect.
        l->SetActive(false);
        engine().Destroy(l);
    }
    list_ = nullptr;
    items_.clear();
}

// Closing first lets a value listener find the list shut.
void Dropdown::choose(int i) {
    Hide();
    setValue(i);
}

void Dropdown::click() { Show(); }
void Dropdown::Start() { RefreshShownValue(); }
// The list is not a child of the dropdown, so it must be taken down explicitly; a second Hide
// finds nothing to do.
void Dropdown::OnDisable() { Hide(); }
void Dropdown::OnDestroy() { Hide(); }

void Dropdown::fields(Fields<Dropdown>& f) {
    Selectable::fields(f);
    f("captionText", &Dropdown::captionText);
    f("options", &Dropdown::options);
    // Bound straight to the member, without clamping or notifying; Start then updates the caption.
    f("value", &Dropdown::value_);
    f("onValueChanged", &Dropdown::onValueChanged);
    f("itemHeight", &Dropdown::itemHeight);
    f("listColor", &Dropdown::listColor);
    f("itemTextColor", &Dropdown::itemTextColor);
    f("selectedItemColor", &Dropdown::selectedItemColor);
}

}  // namespace bw
