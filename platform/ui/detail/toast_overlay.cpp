/*
 * Shows one short message at a time and runs its fade from elapsed time. show() builds the objects
 * if needed, sizes the panel around the text and restarts the clock; update() then has to be
 * called with the time step to move the alpha and finally deactivate the root. A new show()
 * replaces a toast still on screen. The references are tested before use, so losing the objects
 * ends the toast, and the next show() builds them again.
 */
#include "toast_overlay.h"

#include <algorithm>

namespace bw::ui::detail {

namespace {
constexpr float kFadeIn = 0.15f;         // s
constexpr float kFadeOut = 0.35f;        // s
constexpr float kPadX = 28, kPadY = 16;  // canvas units around the text
constexpr float kBottom = 80;            // canvas units from the bottom of the screen
}  // namespace

void ToastOverlay::build(Engine& engine) {
    SceneObject* root = engine.CreateObject("UI Toast");
    engine.DontDestroyOnLoad(root);
    root->AddComponent<RectTransform>();
    Canvas* canvas = root->AddComponent<Canvas>();
    canvas->sortOrder = kSortOrder;
    CanvasGroup* group = root->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    group->interactable = false;

    SceneObject* panel = engine.CreateObject("Panel", &root->transform());
    RectTransform* prt = panel->AddComponent<RectTransform>();
    prt->anchorMin = prt->anchorMax = {0.5f, 0};
    prt->pivot = {0.5f, 0};
    prt->anchoredPosition = {0, kBottom};
    bw::Image* bg = panel->AddComponent<bw::Image>();
    bg->sprite = "pill";
    bg->type = ImageType::Sliced;
    bg->color = Color{0.08f, 0.08f, 0.1f, 0.88f};
    bg->raycastTarget = false;

    SceneObject* label = engine.CreateObject("Label", &panel->transform());
    RectTransform* lrt = label->AddComponent<RectTransform>();
    lrt->stretch();
    lrt->setOffsetMin({kPadX, kPadY});
    lrt->setOffsetMax({-kPadX, -kPadY});
    Text* text = label->AddComponent<Text>();
    text->fontSize = 24;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color::white();
    text->raycastTarget = false;

    root_ = root;
    group_ = group;
    panel_ = prt;
    label_ = text;
    // Starts inactive; show() switches it on after the text and size are set.
    root->SetActive(false);
}

void ToastOverlay::show(Engine& engine, std::string_view text, float seconds) {
    if (!root_ || !label_ || !panel_ || !group_) build(engine);
    Canvas* canvas = root_->GetComponent<Canvas>();
    float canvasWidth = canvas ? canvas->size().x : 1280;
    label_->setText(text);
    // Text may take 80% of the canvas less the padding: 1280 wide leaves 1024 - 56 = 968.
    float maxText = canvasWidth * 0.8f - 2 * kPadX;
    float w = std::min(label_->preferredWidth(), maxText);
    // The height depends on how the text wraps at w, so the text and width must be settled first.
    float h = label_->preferredHeightFor(w);
    panel_->sizeDelta = {w + 2 * kPadX, h + 2 * kPadY};
    elapsed_ = 0;
    // At least 0.5 s, so that the fade in is over before the fade out begins.
    duration_ = std::max(seconds, kFadeIn + kFadeOut);
    active_ = true;
    alpha_ = 0;
    group_->alpha = 0;
    root_->SetActive(true);
}

void ToastOverlay::update(float dt) {
    if (!active_) return;
    if (!root_ || !group_) {
        active_ = false;
        alpha_ = 0;
        return;
    }
    elapsed_ += dt;
    if (elapsed_ >= duration_) {
        active_ = false;
        alpha_ = 0;
        group_->alpha = 0;
        root_->SetActive(false);
        return;
    }
    // The smallest of the two ramps and 1 wins. For a 2 s toast, alpha is 0.5 at 0.075 s and again
    // at 1.825 s, where 0.175 / 0.35 remains.
    alpha_ = std::min({1.0f, elapsed_ / kFadeIn, (duration_ - elapsed_) / kFadeOut});
    group_->alpha = alpha_;
}

// The result is a reference, so the case without a label needs a string that outlives the call.
const std::string& ToastOverlay::text() const { return label_ ? label_->text() : empty_; }

}  // namespace bw::ui::detail
