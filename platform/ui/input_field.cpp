/*
 * Edits a line of UTF-8 text at a caret that is a byte offset into text_, not a character index.
 * Typed bytes and text set from code both pass through insert, which filters characters and
 * applies the limit. Update applies the frame's input, refresh then pushes the text to the Text
 * component, and placeCaret sets the placeholder and the blinking caret image. The focused field
 * is shared through the UI frame, so activating one field deactivates the one that held it.
 */
#include <cmath>

#include "detail/text_layout.h"
#include "detail/ui_frame.h"
#include "detail/utf8.h"

namespace bw {

namespace {

// Tabs and line breaks lie below 0x20, so a multi-line string is taken in as one joined line.
bool takeable(uint32_t cp) {
    return cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0) && cp != ui::detail::kReplacementChar &&
           cp != '\n' && cp != '\r';
}

// Counts code points, not bytes: "é" stored as C3 A9 counts as one.
size_t countChars(std::string_view s) {
    size_t n = 0;
    for (size_t i = 0; i < s.size();) {
        ui::detail::decodeUtf8(s, i);
        ++n;
    }
    return n;
}

// The start of the code point before byte offset i (0 when there is none).
size_t previousChar(std::string_view s, size_t i) {
    // Steps back over continuation bytes (10xxxxxx). In 61 C3 A9, i = 3 passes A9 and stops at C3,
    // giving 1.
    if (i == 0) return 0;
    --i;
    while (i > 0 && (static_cast<uint8_t>(s[i]) & 0xC0) == 0x80) --i;
    return i;
}

size_t nextChar(std::string_view s, size_t i) {
    if (i >= s.size()) return s.size();
    ui::detail::decodeUtf8(s, i);
    return i;
}

}  // namespace

void InputField::setText(std::string_view s) {
    // The comparison uses the filtered result, so input that differs only in rejected characters
    // raises no event.
    std::string before = text_;
    SetTextWithoutNotify(s);
    if (text_ != before) onValueChanged.Invoke();
}

// s must not view text_, which is cleared before s is read; Start passes a copy.
void InputField::SetTextWithoutNotify(std::string_view s) {
    text_.clear();
    caret_ = 0;
    insert(s);
    refresh(true);
}

size_t InputField::caretPosition() const { return countChars(std::string_view(text_).substr(0, caret_)); }

size_t InputField::length() const { return countChars(text_); }

bool InputField::insert(std::string_view s) {
    size_t have = countChars(text_);
    bool any = false;
    for (size_t i = 0; i < s.size();) {
        size_t start = i;
        uint32_t cp = ui::detail::decodeUtf8(s, i);
        // Rejected characters do not use up the limit. With limit 5 and "abc", inserting "d\nef"
        // takes d and e, then drops f. A limit of 0 or less means no limit.
        if (!takeable(cp)) continue;
        if (characterLimit > 0 && have >= static_cast<size_t>(characterLimit)) break;
        text_.insert(caret_, s.substr(start, i - start));
        caret_ += i - start;
        ++have;
        any = true;
    }
    return any;
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    UISystem& ui = UISystem::of(engine());
    // The other field's deactivation clears the shared focus and textInputActive, which are then
    // set again for this field. It does not raise onEndEdit.
    if (InputField* other = ui.frame().focused.get(); other && other != this) other->DeactivateInputField();
    ui.frame().focused = this;
    // Activating a field that already has focus leaves the caret where it is.
    if (!focused_) caret_ = text_.size();
    focused_ = true;
    focusTime_ = engine().time().unscaledTime;
    engine().input().textInputActive = true;
    placeCaret();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    focused_ = false;
    if (engine().system<UISystem>()) {
        UISystem& ui = UISystem::of(engine());
        // Only the field holding the shared focus may clear it, or it would switch off text input
        // for another one.
        if (ui.frame().focused.get() == this) {
            ui.frame().focused = nullptr;
            engine().input().textInputActive = false;
        }
    }
    placeCaret();
}

void InputField::Start() {
    if (Text* t = textComponent.get(); t && !caretImage_) {
        SceneObject* o = engine().CreateObject("Caret", &t->transform());
        auto* rt = o->AddComponent<RectTransform>();
        // Anchored at the middle of the text's left edge, so the caret's x position is measured
        // from that edge.
        rt->anchorMin = rt->anchorMax = {0, 0.5f};
        rt->pivot = {0.5f, 0.5f};
        caretImage_ = o->AddComponent<Image>();
        caretImage_->raycastTarget = false;
        caretImage_->color = caretColor;
        caretImage_->setEnabled(false);
    }
    std::string initial = text_;  // what the content file gave, taken in like typed text
    SetTextWithoutNotify(initial);
}

void InputField::OnDisable() { DeactivateInputField(); }

void InputField::Update() {
    if (!focused_) return;
    InputState& in = engine().input();
    bool changed = false;
    // Within a frame typing comes first, then backspaces, then caret moves: "ab" with one
    // backspace leaves "a".
    if (in.typedBytes > 0) changed = insert(std::string_view(in.typed, static_cast<size_t>(in.typedBytes)));
    for (int i = 0; i < in.backspaces && caret_ > 0; ++i) {
        size_t from = previousChar(text_, caret_);
        text_.erase(from, caret_ - from);
        caret_ = from;
        changed = true;
    }
    bool moved = in.caretMoves != 0;
    for (int i = 0; i < in.caretMoves; ++i) caret_ = nextChar(text_, caret_);
    for (int i = 0; i > in.caretMoves; --i) caret_ = previousChar(text_, caret_);
    if (changed || moved) focusTime_ = engine().time().unscaledTime;  // the caret shows while typing
    if (changed) {
        // The Text component is updated before listeners run, so they see both in step.
        refresh(true);
        onValueChanged.Invoke();
    }
    placeCaret();
    if (in.GetKeyDown(Key::Return)) {
        // Focus is dropped before the event, so a handler can activate the field again and keep it
        // focused.
        DeactivateInputField();
        onEndEdit.Invoke();
    }
}

void InputField::refresh(bool changed) {
    if (Text* t = textComponent.get(); t && (changed || t->text() != text_)) t->setText(text_);
    if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty() && !focused_);
    placeCaret();
}

void InputField::placeCaret() {
    // Repeated from refresh because focus changes call placeCaret alone.
    if (Graphic* p = placeholder.get()) p->setEnabled(text_.empty() && !focused_);
    Image* img = caretImage_.get();
    if (!img) return;
    bool on = focused_ && isActiveAndEnabled();
    if (on && caretBlinkRate > 0) {
        double t = engine().time().unscaledTime - focusTime_;
        // Each blink is lit for its first half: at rate 2, 0.1 s gives 0.2 (on) and 0.3 s gives
        // 0.6 (off). A rate of 0 or less keeps the caret steady.
        on = std::fmod(t * caretBlinkRate, 1.0) < 0.5;
    }
    if (img->enabled() != on) img->setEnabled(on);
    if (!on) return;
    Text* t = textComponent.get();
    if (!t) return;
    auto* rt = img->rectTransform();
    float h = static_cast<float>(t->fontSize) * 1.15f;
    rt->sizeDelta = {caretWidth, h};
    rt->anchoredPosition = {t->caretOffset(caret_), 0};
    img->color = caretColor;
}

void InputField::fields(Fields<InputField>& f) {
    Selectable::fields(f);
    // Binds text_ directly, without the filter and limit, which Start applies afterwards.
    f("text", &InputField::text_);
    f("textComponent", &InputField::textComponent);
    f("placeholder", &InputField::placeholder);
    f("characterLimit", &InputField::characterLimit);
    f("caretColor", &InputField::caretColor);
    f("caretWidth", &InputField::caretWidth);
    f("caretBlinkRate", &InputField::caretBlinkRate);
    f("onValueChanged", &InputField::onValueChanged);
    f("onEndEdit", &InputField::onEndEdit);
}

}  // namespace bw
