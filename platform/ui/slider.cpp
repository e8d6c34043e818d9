/*
 * Maps a value between two limits to a position on a track and back. A press or drag becomes a
 * value in valueAt and goes through set, which limits it, rounds it if asked and notifies on
 * change. layoutParts turns the normalized value into anchors for the fill and the handle. The
 * limits may be given in either order, since each calculation sorts them first.
 */
#include <algorithm>
#include <cmath>

#include "detail/event_call.h"
#include "platform/ui/ui.h"

namespace bw {

namespace {

bool horizontalDir(SliderDirection d) {
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft;
}
bool reversedDir(SliderDirection d) {
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}

// The rectangle the handle (or else the fill) moves in.
const RectTransform* trackOf(const Ref<RectTransform>& handle, const Ref<RectTransform>& fill,
                             const RectTransform& own) {
    // The handle's parent is preferred to the fill's. A parent not yet laid out is passed over, as
    // its rectangle cannot be used for measuring.
    for (const RectTransform* part : {handle.get(), fill.get()}) {
        if (!part) continue;
        if (Transform* p = part->transform().parent())
            if (auto* prt = p->gameObject().GetComponent<RectTransform>(); prt && prt->laidOut()) return prt;
    }
    return &own;
}

}  // namespace

float Slider::clampValue(float v) const {
    // std::clamp requires lo <= hi, so swapped limits are sorted first.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::set(float v, bool notify) {
    float before = value();
    value_ = clampValue(v);
    // Compares the final value: with whole numbers, going from 3 to 3.2 rounds back to 3 and
    // notifies nobody.
    if (notify && value_ != before) ui::detail::invokeWithValue(onValueChanged, MethodArg::ofFloat(value_));
}

void Slider::setValue(float v) { set(v, true); }
void Slider::SetValueWithoutNotify(float v) { set(v, false); }

float Slider::normalizedValue() const {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    // Equal limits give 0 instead of a division by zero.
    return hi > lo ? (value() - lo) / (hi - lo) : 0;
}

// Goes through setValue, so listeners are notified of a change.
void Slider::setNormalizedValue(float t) {
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    setValue(lo + clamp01(t) * (hi - lo));
}

float Slider::valueAt(Vec2 screenPos, const RectTransform& rt) const {
    const RectTransform* track = trackOf(handleRect, fillRect, rt);
    Affine2 inv;
    // Returning the current value makes the pointer event change nothing.
    if (!track->toScreen().inverse(inv)) return value();
    Vec2 p = inv.apply(screenPos);
    Rect r = track->rect();
    // On a track 200 wide, a pointer 150 from the left gives 0.75, so 7.5 in a range of 0 to 10;
    // RightToLeft turns that into 2.5.
    float t = horizontalDir(direction) ? (r.width > 0 ? (p.x - r.x) / r.width : 0)
                                       : (r.height > 0 ? (p.y - r.y) / r.height : 0);
    t = clamp01(t);
    if (reversedDir(direction)) t = 1 - t;
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    return lo + t * (hi - lo);
}

// The value jumps straight to the pointer; unlike Scrollbar, no grab offset is kept.
void Slider::pointerDown(Vec2 screenPos, const RectTransform& rt) { set(valueAt(screenPos, rt), true); }
void Slider::pointerDrag(Vec2 screenPos, const RectTransform& rt) { set(valueAt(screenPos, rt), true); }

void Slider::layoutParts() {
    float t = normalizedValue();
    int axis = horizontalDir(direction) ? 0 : 1;
    bool rev = reversedDir(direction);
    auto put = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    // The fill stretches from the starting edge to the value: 0.3 covers 0 to 0.3, or 0.7 to 1
    // when reversed.
    if (RectTransform* f = fillRect.get()) {
        Vec2 mn{0, 0}, mx{1, 1};
        if (rev)
            put(mn, 1 - t);
        else
            put(mx, t);
        f->anchorMin = mn;
        f->anchorMax = mx;
    }
    if (RectTransform* h = handleRect.get()) {
        Vec2 mn{0, 0}, mx{1, 1};
        // Both anchors meet at one point on the moving axis, so the handle's length there comes
        // from its sizeDelta alone; across it, the handle spans the track.
        put(mn, rev ? 1 - t : t);
        put(mx, rev ? 1 - t : t);
        h->anchorMin = mn;
        h->anchorMax = mx;
    }
}

void Slider::fields(Fields<Slider>& f) {
    Selectable::fields(f);
    f("fillRect", &Slider::fillRect);
    f("handleRect", &Slider::handleRect);
    f("direction", &Slider::direction,
      {{"LeftToRight", static_cast<int>(SliderDirection::LeftToRight)},
       {"RightToLeft", static_cast<int>(SliderDirection::RightToLeft)},
       {"BottomToTop", static_cast<int>(SliderDirection::BottomToTop)},
       {"TopToBottom", static_cast<int>(SliderDirection::TopToBottom)}});
    f("minValue", &Slider::minValue);
    f("maxValue", &Slider::maxValue);
    f("wholeNumbers", &Slider::wholeNumbers);
    f("value", &Slider::value_);
    f("onValueChanged", &Slider::onValueChanged);
}

}  // namespace bw
