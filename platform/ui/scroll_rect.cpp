/*
 * Scrolls a content rectangle within a view by writing its anchoredPosition. bounds puts both
 * rectangles in view space, and overshoot derives from them the correction that brings the content
 * back into range. A drag positions the content from the pointer; between drags LateUpdate applies
 * the spring or inertia. LateUpdate then passes position and visible share to the scrollbars,
 * which report user changes back through scrollbarChanged by way of driven_.
 */
#include <algorithm>
#include <cmath>

#include "detail/event_call.h"
#include "platform/ui/ui.h"

namespace bw {

namespace {

// Dampens a pull past the edge so that it nears viewSize but never reaches it, keeping the sign. A
// pull of 100 in a view of 200 shows as about 43.
float rubber(float over, float viewSize) {
    if (viewSize <= 0) return 0;
    float s = over < 0 ? -1.0f : 1.0f;
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * s;
}

// A critically damped spring towards target, as game engines smooth a value.
float smoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The lower bound keeps the division below finite.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x), so the step stays stable even for a long frame. velocity carries over
    // between calls.
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Reaching or passing the target lands exactly on it with zero velocity, so the spring does
    // not swing back and forth.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}

float& axisOf(Vec2& v, int a) { return a == 0 ? v.x : v.y; }

}  // namespace

RectTransform* ScrollRect::view() { return viewport ? viewport.get() : rectTransform(); }

// A view that cannot be inverted, such as one scaled to zero, yields a default position.
Vec2 ScrollRect::toView(Vec2 screenPos) {
    Affine2 inv;
    if (!view()->toScreen().inverse(inv)) return {};
    return inv.apply(screenPos);
}

// Fails until both rectangles have been laid out, so callers must handle false and leave the
// content alone.
bool ScrollRect::bounds(Rect& viewR, Rect& contentR) {
    RectTransform* v = view();
    RectTransform* c = content.get();
    if (!c || !v || !c->laidOut() || !v->laidOut()) return false;
    viewR = v->rect();
    Affine2 inv;
    if (!v->toScreen().inverse(inv)) return false;
    Affine2 m = inv * c->toScreen();
    Rect cr = c->rect();
    // All four corners are mapped because the content may be rotated or scaled relative to the
    // view.
    Vec2 p[4] = {m.apply({cr.x, cr.y}), m.apply({cr.x, cr.yMax()}), m.apply({cr.xMax(), cr.yMax()}),
                 m.apply({cr.xMax(), cr.y})};
    float x0 = p[0].x, y0 = p[0].y, x1 = p[0].x, y1 = p[0].y;
    for (auto& q : p) {
        x0 = std::min(x0, q.x);
        y0 = std::min(y0, q.y);
        x1 = std::max(x1, q.x);
        y1 = std::max(y1, q.y);
    }
    // Moved since the last layout (the content is a child of the viewport).
    Vec2 shift = c->placed_ ? c->anchoredPosition - c->placedAnchored_ : Vec2{};
    contentR = Rect(x0 + shift.x, y0 + shift.y, x1 - x0, y1 - y0);
    return true;
}

// Returns what to add to contentPos, zero when in range. With a view of 0 to 100 and content 300
// wide, a left edge at 20 gives -20, and one at -220 (right edge 80) gives 20.
Vec2 ScrollRect::overshoot(Vec2 contentPos) {
    Vec2 off;
    Rect viewR, contentR;
    if (movementType == MovementType::Unrestricted || !content || !bounds(viewR, contentR)) return off;
    Vec2 delta = contentPos - content->anchoredPosition;
    contentR.x += delta.x;
    contentR.y += delta.y;
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
        float vMin = a == 0 ? viewR.x : viewR.y, vSize = a == 0 ? viewR.width : viewR.height;
        float cMin = a == 0 ? contentR.x : contentR.y, cSize = a == 0 ? contentR.width : contentR.height;
        if (cSize < vSize) {
            // Content smaller than the view rests where its pivot puts it.
            float pivot = axisOf(content->pivot, a);
            // Widens the box to the view's size, sharing the free space by pivot: content of 40 in
            // a view of 100 with pivot 0.5 rests 30 from the lower edge.
            cMin -= (vSize - cSize) * pivot;
            cSize = vSize;
        }
        float minOffset = vMin - cMin, maxOffset = (vMin + vSize) - (cMin + cSize);
        // The tolerance keeps rounding noise from counting as overshoot.
        if (minOffset < -0.001f)
            axisOf(off, a) = minOffset;
        else if (maxOffset > 0.001f)
            axisOf(off, a) = maxOffset;
    }
    return off;
}

void ScrollRect::moveContentTo(Vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) p.x = c->anchoredPosition.x;
    if (!vertical) p.y = c->anchoredPosition.y;
    c->anchoredPosition = p;
}

// 0 means the lower edges meet, 1 the upper ones. View 0 to 100 with content 300 wide starting at
// -50 gives 50 / 200 = 0.25. Content that fits reports just 0 or 1.
Vec2 ScrollRect::normalizedPosition() {
    Rect viewR, contentR;
    if (!bounds(viewR, contentR)) return {};
    Vec2 out;
    for (int a = 0; a < 2; ++a) {
        float vMin = a == 0 ? viewR.x : viewR.y, vSize = a == 0 ? viewR.width : viewR.height;
        float cMin = a == 0 ? contentR.x : contentR.y, cSize = a == 0 ? contentR.width : contentR.height;
        axisOf(out, a) = cSize <= vSize ? (vMin > cMin ? 1.0f : 0.0f) : (vMin - cMin) / (cSize - vSize);
    }
    return out;
}

void ScrollRect::setAxis(int a, float value) {
    Rect viewR, contentR;
    RectTransform* c = content.get();
    if (!c || !bounds(viewR, contentR)) return;
    float vMin = a == 0 ? viewR.x : viewR.y, vSize = a == 0 ? viewR.width : viewR.height;
    float cMin = a == 0 ? contentR.x : contentR.y, cSize = a == 0 ? contentR.width : contentR.height;
    // The inverse of normalizedPosition: value 0.25 with content 300 in a view of 100 at 0 puts
    // the content's edge at -50.
    float want = vMin - value * (cSize - vSize);
    axisOf(c->anchoredPosition, a) += want - cMin;
    // Keeps LateUpdate from reading this jump as drag speed.
    lastContent_ = c->anchoredPosition;
}

void ScrollRect::setNormalizedPosition(Vec2 p) {
    setAxis(0, p.x);
    setAxis(1, p.y);
}

void ScrollRect::setHorizontalNormalizedPosition(float x) { setAxis(0, x); }
void ScrollRect::setVerticalNormalizedPosition(float y) { setAxis(1, y); }

void ScrollRect::scrollbarChanged(const Scrollbar* bar, float value) {
    if (bar == horizontalScrollbar.get()) setAxis(0, value);
    if (bar == verticalScrollbar.get()) setAxis(1, value);
    // Leftover inertia would otherwise carry the content away from where the bar put it.
    velocity_ = {};
}

void ScrollRect::beginDrag(Vec2 screenPos) {
    if (!content) return;
    dragStartPointer_ = toView(screenPos);
    dragStartContent_ = content->anchoredPosition;
    lastContent_ = dragStartContent_;
    velocity_ = {};
    dragging_ = true;
}

void ScrollRect::drag(Vec2 screenPos) {
    if (!dragging_ || !content) return;
    // Measured from the start of the drag, not from the last event, so corrections do not add up.
    Vec2 pos = dragStartContent_ + (toView(screenPos) - dragStartPointer_);
    Vec2 off = overshoot(pos);
    // Goes back to the edge first; Elastic then lets a damped part of the pull through. 100 too
    // far gives off -100, and the content ends about 43 past the edge in a view of 200.
    pos += off;
    if (movementType == MovementType::Elastic) {
        Rect viewR, contentR;
        if (bounds(viewR, contentR)) {
            if (off.x != 0) pos.x -= rubber(off.x, viewR.width);
            if (off.y != 0) pos.y -= rubber(off.y, viewR.height);
        }
    }
    moveContentTo(pos);
}

// velocity_ is kept, so LateUpdate carries the content on after release.
void ScrollRect::endDrag() { dragging_ = false; }

void ScrollRect::OnEnable() {
    if (Scrollbar* h = horizontalScrollbar.get()) h->driven_ = this;
    if (Scrollbar* v = verticalScrollbar.get()) v->driven_ = this;
}

void ScrollRect::LateUpdate() {
    // Repeated each frame so that bars assigned after enabling are linked too.
    OnEnable();
    RectTransform* c = content.get();
    if (!c) return;
    float dt = engine().time().unscaledDeltaTime;
    Vec2 pos = c->anchoredPosition;
    if (dt > 0 && !dragging_) {
        Vec2 off = overshoot(pos);
        if (off.x != 0 || off.y != 0 || velocity_.x != 0 || velocity_.y != 0) {
            for (int a = 0; a < 2; ++a) {
                if ((a == 0 && !horizontal) || (a == 1 && !vertical)) {
                    axisOf(velocity_, a) = 0;
                    continue;
                }
                float& v = axisOf(velocity_, a);
                float& p = axisOf(pos, a);
                if (movementType == MovementType::Elastic && axisOf(off, a) != 0) {
                    // p plus the overshoot is the nearest allowed position, which is the spring's
                    // target.
                    p = smoothDamp(p, p + axisOf(off, a), v, elasticity, dt);
                    if (std::fabs(v) < 1) v = 0;
                } else if (inertia) {
                    // decelerationRate is the share of speed left after one second, whatever the
                    // frame rate: 0.25 over 0.5 s leaves half.
                    v *= std::pow(decelerationRate, dt);
                    if (std::fabs(v) < 1) v = 0;
                    p += v * dt;
                } else {
                    v = 0;
                }
            }
            if (movementType == MovementType::Clamped) pos += overshoot(pos);
            moveContentTo(pos);
        }
    }
    if (dragging_ && inertia && dt > 0) {
        Vec2 now = c->anchoredPosition;
        Vec2 v = (now - lastContent_) / dt;
        // Blends the drag speed over several frames so one jerky frame does not decide the throw:
        // dt 0.02 takes a fifth of the new speed, 0.1 or more all of it.
        float t = std::min(1.0f, dt * 10);
        velocity_ = velocity_ + (v - velocity_) * t;
    }
    lastContent_ = c->anchoredPosition;
    syncBars();
}

void ScrollRect::syncBars() {
    Rect viewR, contentR;
    if (!bounds(viewR, contentR)) return;
    Vec2 np = normalizedPosition();
    if (Scrollbar* h = horizontalScrollbar.get()) {
        // Set without notifying, or the bar would call scrollbarChanged and wipe velocity_ out.
        h->SetValueWithoutNotify(np.x);
        h->size = contentR.width > 0 ? clamp01(viewR.width / contentR.width) : 1;
    }
    if (Scrollbar* v = verticalScrollbar.get()) {
        v->SetValueWithoutNotify(np.y);
        v->size = contentR.height > 0 ? clamp01(viewR.height / contentR.height) : 1;
    }
    bool first = lastNotified_.x < -0.5f;
    if (!(np == lastNotified_)) {
        lastNotified_ = np;
        if (!first) ui::detail::invokeWithValue(onValueChanged, MethodArg::ofFloat(np.x));
    }
}

void ScrollRect::fields(Fields<ScrollRect>& f) {
    f("content", &ScrollRect::content);
    f("viewport", &ScrollRect::viewport);
    f("horizontal", &ScrollRect::horizontal);
    f("vertical", &ScrollRect::vertical);
    f("movementType", &ScrollRect::movementType,
      {{"Unrestricted", static_cast<int>(MovementType::Unrestricted)},
       {"Elastic", static_cast<int>(MovementType::Elastic)},
       {"Clamped", static_cast<int>(MovementType::Clamped)}});
    f("elasticity", &ScrollRect::elasticity);
    f("inertia", &ScrollRect::inertia);
    f("decelerationRate", &ScrollRect::decelerationRate);
    f("horizontalScrollbar", &ScrollRect::horizontalScrollbar);
    f("verticalScrollbar", &ScrollRect::verticalScrollbar);
    f("onValueChanged", &ScrollRect::onValueChanged);
}

}  // namespace bw
