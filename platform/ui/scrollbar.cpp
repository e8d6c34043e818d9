/*
 * Keeps a value and a handle size as fractions of a track. Pointer presses and drags become track
 * fractions in along and then a value, which set clamps, rounds to a step and reports to listeners
 * and to the ScrollRect in driven_. layoutParts goes the other way, writing value and size into
 * the handle's anchors.
 */
#include <algorithm>
#include <cmath>

#include "detail/event_call.h"
#include "platform/ui/ui.h"

namespace bw {

namespace {
bool horizontalDir(ScrollbarDirection d) {
    return d == ScrollbarDirection::LeftToRight || d == ScrollbarDirection::RightToLeft;
}
bool reversedDir(ScrollbarDirection d) {
    return d == ScrollbarDirection::RightToLeft || d == ScrollbarDirection::TopToBottom;
}
}  // namespace

void Scrollbar::set(float v, bool notify) {
    v = clamp01(v);
    // Five steps allow 0, 0.25, 0.5, 0.75 and 1, so 0.6 becomes 0.5. With 0 or 1 the value is
    // continuous.
    if (numberOfSteps > 1)
        v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    if (v == value_) return;
    value_ = v;
    if (!notify) return;
    ui::detail::invokeWithValue(onValueChanged, MethodArg::ofFloat(v));
    if (ScrollRect* s = driven_.get()) s->scrollbarChanged(this, v);
}

void Scrollbar::setValue(float v) { set(v, true); }
void Scrollbar::SetValueWithoutNotify(float v) { set(v, false); }

// Measures along the handle's parent once that is laid out, else along rt. The result is not
// clamped: a pointer outside the track gives less than 0 or more than 1.
float Scrollbar::along(Vec2 screenPos, const RectTransform& rt) const {
    const RectTransform* track = &rt;
    if (RectTransform* h = handleRect.get())
        if (Transform* p = h->transform().parent())
            if (auto* prt = p->gameObject().GetComponent<RectTransform>(); prt && prt->laidOut()) track = prt;
    Affine2 inv;
    if (!track->toScreen().inverse(inv)) return 0;
    Vec2 p = inv.apply(screenPos);
    Rect r = track->rect();
    float t = horizontalDir(direction) ? (r.width > 0 ? (p.x - r.x) / r.width : 0)
                                       : (r.height > 0 ? (p.y - r.y) / r.height : 0);
    return reversedDir(direction) ? 1 - t : t;
}

void Scrollbar::pointerDown(Vec2 screenPos, const RectTransform& rt) {
    float s = clamp01(size);
    float a = along(screenPos, rt);
    // The handle travels only the part of the track it does not cover. Value 0.5 and size 0.2 put
    // it at 0.4 to 0.6; a press at 0.45 grabs it 0.05 in and moves nothing.
    float start = value_ * (1 - s);
    if (a >= start && a <= start + s) {
        grabOffset_ = a - start;  // took the handle where it was
        return;
    }
    grabOffset_ = s * 0.5f;  // pressed beside the handle: it jumps under the pointer
    pointerDrag(screenPos, rt);
}

void Scrollbar::pointerDrag(Vec2 screenPos, const RectTransform& rt) {
    // Inverts the start formula: pointer 0.65, grab offset 0.05 and size 0.2 give 0.6 / 0.8 =
    // 0.75. A handle filling the track has no travel, so its value is 0 and the division is
    // avoided.
    float s = clamp01(size);
    float a = along(screenPos, rt);
    set(s < 1 ? (a - grabOffset_) / (1 - s) : 0, true);
}

void Scrollbar::layoutParts() {
    RectTransform* h = handleRect.get();
    if (!h) return;
    float s = clamp01(size);
    float start = value_ * (1 - s);
    // Mirrors the whole handle, not just its start: 0.2 to 0.4 becomes 0.6 to 0.8.
    if (reversedDir(direction)) start = 1 - start - s;
    Vec2 mn{0, 0}, mx{1, 1};
    if (horizontalDir(direction)) {
        mn.x = start;
        mx.x = start + s;
    } else {
        mn.y = start;
        mx.y = start + s;
    }
    h->anchorMin = mn;
    h->anchorMax = mx;
}

void Scrollbar::fields(Fields<Scrollbar>& f) {
    Selectable::fields(f);
    f("handleRect", &Scrollbar::handleRect);
    f("direction", &Scrollbar::direction,
      {{"LeftToRight", static_cast<int>(ScrollbarDirection::LeftToRight)},
       {"RightToLeft", static_cast<int>(ScrollbarDirection::RightToLeft)},
       {"BottomToTop", static_cast<int>(ScrollbarDirection::BottomToTop)},
       {"TopToBottom", static_cast<int>(ScrollbarDirection::TopToBottom)}});
    f("value", &Scrollbar::value_);
    f("size", &Scrollbar::size);
    f("numberOfSteps", &Scrollbar::numberOfSteps);
    f("onValueChanged", &Scrollbar::onValueChanged);
}

}  // namespace bw
