/*
 * Turns anchors, pivot, anchoredPosition and sizeDelta into a local rectangle and a position under
 * a parent rectangle. place does this and remembers what it wrote, so its next call can tell a
 * move made through the Transform from a change to anchoredPosition. The setters only rewrite
 * these inputs, so rect_ changes at the next place. findParts caches the UI components on the
 * object, and partsStale tells when to look again.
 */
#include <algorithm>

#include "platform/ui/ui.h"

namespace bw {

namespace {
constexpr uint8_t kHadGraphic = 1, kHadSelectable = 2, kHadScroll = 4, kHadGroup = 8, kHadMask = 16;
}

// Returns true when the position was taken from the Transform. With a parent 200 wide, anchors 0
// to 1 and sizeDelta.x -20, the width is 180; pivot 0.5 makes rect_.x -90.
bool RectTransform::place(const Rect& pr) {
    Vec2 minC{pr.x + anchorMin.x * pr.width, pr.y + anchorMin.y * pr.height};
    Vec2 maxC{pr.x + anchorMax.x * pr.width, pr.y + anchorMax.y * pr.height};
    Vec2 span = maxC - minC;
    Vec2 ref = minC + Vec2{span.x * pivot.x, span.y * pivot.y};
    Transform& t = transform();
    Vec3 lp = t.localPosition();
    Vec3 want;
    // If anchoredPosition was changed as well, it wins and the Transform's move is overwritten.
    bool followed = placed_ && anchoredPosition == placedAnchored_ && !(lp == placedLocal_);
    if (followed) {
        // Moved through the Transform (a tween, SetPosition): the anchored position follows.
        anchoredPosition = {lp.x - anchorRef_.x, lp.y - anchorRef_.y};
        // An unmoved reference keeps lp exactly, so nothing is written back and no rounding creeps
        // in. Otherwise the offset carries over: old reference 10 and lp 15 give 5, so a new
        // reference of 30 gives 35.
        want = ref == anchorRef_ ? lp : Vec3{ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, lp.z};
    } else {
        want = Vec3{ref.x + anchoredPosition.x, ref.y + anchoredPosition.y, lp.z};
    }
    Vec2 size = span + sizeDelta;
    rect_ = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
    anchorRef_ = ref;
    if (!(want == lp)) t.setLocalPosition(want);
    placed_ = true;
    placedAnchored_ = anchoredPosition;
    placedLocal_ = want;
    return followed;
}

bool RectTransform::partsStale() const {
    // The count reveals added or removed components; the bits below reveal a cached reference that
    // has become null while the count stayed the same.
    if (gameObject()->components().size() != partsFor_) return true;
    uint8_t now = (graphic_ ? kHadGraphic : 0) | (selectable_ ? kHadSelectable : 0) |
                  (scroll_ ? kHadScroll : 0) | (group_ ? kHadGroup : 0) | (mask_ ? kHadMask : 0);
    return now != partsHad_;
}

void RectTransform::findParts() {
    graphic_ = nullptr;
    selectable_ = nullptr;
    scroll_ = nullptr;
    group_ = nullptr;
    mask_ = nullptr;
    foreign_ = false;
    const auto& cs = gameObject()->components();
    for (auto& up : cs) {
        Component* c = up.get();
        // Destroyed components may still be in the list. They fill no slot but do count in
        // partsFor_, to match the size partsStale compares.
        if (c->destroyed()) continue;
        if (!dynamic_cast<UIComponent*>(c)) {
            foreign_ = true;
            continue;
        }
        // The first component of each kind wins.
        if (auto* g = dynamic_cast<Graphic*>(c); g && !graphic_) graphic_ = g;
        if (auto* s = dynamic_cast<Selectable*>(c); s && !selectable_) selectable_ = s;
        if (auto* s = dynamic_cast<ScrollRect*>(c); s && !scroll_) scroll_ = s;
        if (auto* g = dynamic_cast<CanvasGroup*>(c); g && !group_) group_ = Ref<Component>(g);
        if (auto* m = dynamic_cast<Mask*>(c); m && !mask_) mask_ = Ref<Component>(m);
    }
    partsFor_ = cs.size();
    partsHad_ = (graphic_ ? kHadGraphic : 0) | (selectable_ ? kHadSelectable : 0) |
                (scroll_ ? kHadScroll : 0) | (group_ ? kHadGroup : 0) | (mask_ ? kHadMask : 0);
}

void RectTransform::GetScreenCorners(Vec2 out[4]) const {
    const Rect& r = rect_;
    out[0] = toScreen_.apply({r.x, r.y});
    out[1] = toScreen_.apply({r.x, r.yMax()});
    out[2] = toScreen_.apply({r.xMax(), r.yMax()});
    out[3] = toScreen_.apply({r.xMax(), r.y});
}

// The axis-aligned box around the four corners, so a rotated rectangle gives a box larger than
// itself.
Rect RectTransform::screenRect() const {
    Vec2 c[4];
    GetScreenCorners(c);
    float x0 = c[0].x, y0 = c[0].y, x1 = c[0].x, y1 = c[0].y;
    for (auto& p : c) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// Moves the lower corner and keeps the upper one still. With pivot 0.5, moving it by 10 shrinks
// the size by 10 and shifts the position by 5.
void RectTransform::setOffsetMin(Vec2 v) {
    Vec2 offset = v - offsetMin();
    sizeDelta -= offset;
    anchoredPosition += Vec2{offset.x * (1 - pivot.x), offset.y * (1 - pivot.y)};
}

void RectTransform::setOffsetMax(Vec2 v) {
    Vec2 offset = v - offsetMax();
    sizeDelta += offset;
    anchoredPosition += Vec2{offset.x * pivot.x, offset.y * pivot.y};
}

void RectTransform::stretch() {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

// Subtracts what the anchors already contribute: parent width 200, anchors 0 to 0.5 and a wanted
// width of 150 give sizeDelta.x 50. It reads the parent's current rect, so a later parent resize
// changes the result.
void RectTransform::setSize(Vec2 size) {
    Vec2 parentSize;
    if (Transform* p = transform().parent())
        if (auto* prt = p->gameObject().GetComponent<RectTransform>()) parentSize = prt->rect().size();
    sizeDelta = {size.x - parentSize.x * (anchorMax.x - anchorMin.x),
                 size.y - parentSize.y * (anchorMax.y - anchorMin.y)};
}

void RectTransform::fields(Fields<RectTransform>& f) {
    f("anchorMin", &RectTransform::anchorMin);
    f("anchorMax", &RectTransform::anchorMax);
    f("pivot", &RectTransform::pivot);
    f("anchoredPosition", &RectTransform::anchoredPosition);
    f("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace bw
