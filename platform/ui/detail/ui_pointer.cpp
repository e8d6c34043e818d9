// Pointer handling of the UI frame: hit tests in reverse drawing order, the object a press goes to,
// pointer-down and pointer-up notifications, clicks, drags of sliders and scroll views.
//
// A press goes to the first object from the one hit upwards that carries a control (Button, Toggle,
// Slider, Scrollbar, Dropdown) or a scroll view; failing that, to the first that carries a component
// of the game's own; failing that, to the object hit. Every enabled component on that object hears
// OnPointerDown and OnPointerUp. A click needs the release over the same object, and no drag between.
#include <cmath>
#include <cstdio>

#include "ui_frame.h"

namespace bw::ui::detail {

namespace {

// Rounds to whole pixels, so (12.4, 40.6) prints as "(12, 41)"; snprintf cuts whatever would
// overrun the buffer.
std::string at(Vec2 p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.0f, %.0f)", static_cast<double>(p.x), static_cast<double>(p.y));
    return buf;
}

}  // namespace

// Takes the screen point back into the element's own space, so rotated and scaled elements still
// test against a plain rectangle. A transform without an inverse, such as a scale of zero, is
// never hit.
bool UiFrame::inside(const UiNode& n, Vec2 p) const {
    Affine2 inv;
    if (!n.rt->toScreen().inverse(inv)) return false;
    return n.rt->rect().contains(inv.apply(p));
}

// Walks the drawing order backwards, so the graphic drawn last, on top, wins. The result indexes
// `nodes` and holds only until the next layout.
int UiFrame::raycast(Vec2 p) const {
    for (int i = static_cast<int>(nodes.size()) - 1; i >= 0; --i) {
        const UiNode& n = nodes[static_cast<size_t>(i)];
        if (!n.graphic || !n.graphic->raycastTarget || !n.blocks) continue;
        if (n.clip >= 0 && !clips[static_cast<size_t>(n.clip)].contains(p)) continue;
        if (inside(n, p)) return i;
    }
    return -1;
}

// Two passes, so a control or scroll view further up beats a nearer component of the game's own: a
// scripted label inside a button still presses the button. A control that is enabled but not
// interactable is also chosen here; down() sorts that out.
int UiFrame::pressTarget(int hit) const {
    if (hit < 0) return -1;
    for (int j = hit; j >= 0; j = nodes[static_cast<size_t>(j)].parent)
        if (nodes[static_cast<size_t>(j)].sel || nodes[static_cast<size_t>(j)].scroll) return j;
    for (int j = hit; j >= 0; j = nodes[static_cast<size_t>(j)].parent)
        if (nodes[static_cast<size_t>(j)].foreign) return j;
    return hit;
}

// Skips controls that cannot be dragged: a button inside a scroll view yields the scroll view, a
// slider inside it yields the slider.
int UiFrame::dragTarget(int hit) const {
    for (int j = hit; j >= 0; j = nodes[static_cast<size_t>(j)].parent) {
        const UiNode& n = nodes[static_cast<size_t>(j)];
        if ((n.sel && n.sel->draggable()) || n.scroll) return j;
    }
    return -1;
}

// Returns the slot held under this id. With `create` it falls back to the first free slot, which
// the caller must fill in, and gives null when all are held.
PointerState* UiFrame::pointer(int id, bool create) {
    for (auto& p : pointers)
        if (p.down && p.id == id) return &p;
    if (!create) return nullptr;
    for (auto& p : pointers)
        if (!p.down) return &p;
    return nullptr;
}

// A handler may destroy the object or change its components, so `keep` and the current size are
// checked before each step. The count taken at the start keeps the loop from running on into
// components appended meanwhile.
void UiFrame::notify(SceneObject* obj, bool isDown, const PointerEvent& ev) {
    Ref<SceneObject> keep(obj);
    size_t n = obj->components().size();
    for (size_t i = 0; i < n && keep && i < obj->components().size(); ++i) {
        Component* c = obj->components()[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (isDown)
            c->OnPointerDown(ev);
        else
            c->OnPointerUp(ev);
    }
}

std::string UiFrame::describe(PointerResult r, int id, Vec2 p) {
    switch (r) {
        case PointerResult::Done:
            return "";
        case PointerResult::NothingHit:
            return "nothing at " + at(p) + " takes pointer hits";
        case PointerResult::NotDown:
            return "pointer " + std::to_string(id) + " is not down";
        case PointerResult::TooMany:
            return "too many pointers down at once";
    }
    return "";
}

UiFrame::PointerResult UiFrame::down(int id, Vec2 p) {
    ensure();
    if (PointerState* old = pointer(id, false)) up(id, old->pos, true);  // a press whose release was lost
    // Ending the old press ran handlers and cleared `valid`, so the nodes must be laid out again
    // before the hit test.
    ensure();
    PointerState* ps = pointer(id, true);
    if (!ps) return PointerResult::TooMany;
    *ps = PointerState{};
    ps->id = id;
    ps->down = true;
    ps->downPos = ps->pos = p;
    ps->eligible = true;
    int hit = raycast(p);
    // The slot stays down on a miss: later move and up calls with this id return Done but notify
    // nobody.
    if (hit < 0) {
        if (InputField* f = focused.get()) f->DeactivateInputField();  // a press beside the field
        return PointerResult::NothingHit;
    }
    int t = pressTarget(hit);
    const UiNode& target = nodes[static_cast<size_t>(t)];
    SceneObject* obj = target.obj;
    // A control that is disabled for interaction, itself or through a canvas group, leaves `sel`
    // null: its object still hears OnPointerDown, but nothing counts as pressed and no click
    // follows.
    Selectable* sel =
        target.sel && target.sel->interactable && target.groupInteractable ? target.sel : nullptr;
    if (InputField* f = focused.get(); f && f != sel) f->DeactivateInputField();
    int d = dragTarget(hit);
    if (d >= 0) {
        const UiNode& dn = nodes[static_cast<size_t>(d)];
        if (dn.sel && dn.sel->draggable()) {
            // When the slider under the pointer is not interactable, neither drag field is set, so
            // the drag does not pass to a scroll view around it.
            if (dn.sel == sel) ps->dragSel = sel;
        } else if (dn.scroll) {
            ps->dragScroll = dn.scroll;
        }
    }
    ps->pressed = obj;
    if (sel) {
        ps->pressedSel = sel;
        // A count rather than a flag, since several pointers can hold the same control; each press
        // adds one that its release, drag-off or cancel takes back.
        ++sel->pressCount_;
    }
    valid = false;
    // The handlers called next may destroy the control, so it is reached again through a
    // reference.
    Ref<Selectable> keepSel(sel);
    notify(obj, true, PointerEvent{id, p, obj});
    if (Selectable* s = keepSel.get()) s->pointerDown(p, *s->rectTransform());
    return PointerResult::Done;
}

UiFrame::PointerResult UiFrame::move(int id, Vec2 p) {
    PointerState* ps = pointer(id, false);
    if (!ps) return PointerResult::NotDown;
    ps->pos = p;
    // A held slider or scroll bar follows from the first movement, with no threshold.
    if (Selectable* s = ps->dragSel.get()) {
        if (s->isActiveAndEnabled()) s->pointerDrag(p, *s->rectTransform());
        valid = false;
        return PointerResult::Done;
    }
    ScrollRect* sr = ps->dragScroll.get();
    if (!sr || !sr->isActiveAndEnabled()) return PointerResult::Done;
    if (!ps->dragging) {
        // Measured straight from the press point, not along the path. With a dragThreshold of 10,
        // a dpiScale of 2 asks for 20 pixels, while 0.5 still asks for 10.
        float threshold = ui.options().dragThreshold * std::max(1.0f, engine.shared().dpiScale);
        if ((p - ps->downPos).length() < threshold) return PointerResult::Done;
        ps->dragging = true;
        ps->eligible = false;
        // The press becomes a drag of the scroll view: the pressed element is let go without a click.
        SceneObject* o = ps->pressed.get();
        // When the scroll view's own object took the press, it stays pressed and hears OnPointerUp
        // at the release instead.
        if (o && o != sr->gameObject()) {
            // Both fields are cleared before the handlers run, so the later up() neither notifies
            // the element again nor lowers its press count twice.
            Ref<Selectable> s = ps->pressedSel;
            ps->pressed = nullptr;
            ps->pressedSel = nullptr;
            notify(o, false, PointerEvent{id, p, o});
            if (s) {
                if (s->pressCount_ > 0) --s->pressCount_;
                s->pointerUp(false);
            }
        }
        // OnPointerUp may have released this pointer or destroyed the scroll view.
        if (!ps->down || !ps->dragScroll) return PointerResult::Done;
        sr->beginDrag(p);
    }
    sr->drag(p);
    valid = false;
    return PointerResult::Done;
}

UiFrame::PointerResult UiFrame::up(int id, Vec2 p, bool cancel) {
    PointerState* ps = pointer(id, false);
    if (!ps) return PointerResult::NotDown;
    ensure();
    bool over = false;
    if (!cancel && ps->pressed) {
        // Compares press targets, not raw hits, so pressing a button's label and releasing on its
        // background still counts as over.
        int t = pressTarget(raycast(p));
        over = t >= 0 && nodes[static_cast<size_t>(t)].obj == ps->pressed.get();
    }
    // Everything needed is copied out and the slot freed before any handler runs, so a handler
    // that calls back in finds this pointer already up.
    Ref<SceneObject> obj = ps->pressed;
    Ref<Selectable> sel = ps->pressedSel;
    Ref<ScrollRect> scroll = ps->dragging ? ps->dragScroll : Ref<ScrollRect>();
    bool eligible = ps->eligible && !cancel;
    *ps = PointerState{};
    valid = false;
    if (ScrollRect* sr = scroll.get()) sr->endDrag();
    if (SceneObject* o = obj.get()) notify(o, false, PointerEvent{id, p, o});
    if (Selectable* s = sel.get()) {
        if (s->pressCount_ > 0) --s->pressCount_;
        s->pointerUp(over);
        // Checked after the OnPointerUp handlers, which may have disabled the control.
        if (over && eligible && s->isActiveAndEnabled() && s->IsInteractable()) s->click();
    }
    return PointerResult::Done;
}

void UiFrame::processTouches(const InputState& in) {
    bool seen[kMaxPointers] = {};
    for (int i = 0; i < in.touchCount && i < InputState::kMaxTouches; ++i) {
        const Touch& t = in.touches[i];
        PointerState* ps = pointer(t.fingerId, false);
        switch (t.phase) {
            case TouchPhase::Began:
                down(t.fingerId, t.position);
                // Looked up again because down() may have found no free slot, or a handler may
                // have released the pointer. Only marked pointers are let go by the last loop;
                // scripted ones stay down.
                if (PointerState* now = pointer(t.fingerId, false)) now->fromTouch = true;
                break;
            case TouchPhase::Moved:
            case TouchPhase::Stationary:
                if (ps && !(ps->pos == t.position)) move(t.fingerId, t.position);
                break;
            case TouchPhase::Ended:
                if (ps) {
                    // The last stretch counts as a move first, so a quick flick that passes the
                    // threshold in its final step becomes a drag, not a click.
                    if (!(ps->pos == t.position)) move(t.fingerId, t.position);
                    up(t.fingerId, t.position, false);
                }
                break;
            case TouchPhase::Canceled:
                if (ps) up(t.fingerId, t.position, true);
                break;
        }
        for (int k = 0; k < kMaxPointers; ++k)
            if (pointers[k].down && pointers[k].id == t.fingerId) seen[k] = true;
    }
    // A touch that left the list without ending (input cleared, focus lost) is let go.
    for (int k = 0; k < kMaxPointers; ++k)
        if (pointers[k].down && pointers[k].fromTouch && !seen[k]) up(pointers[k].id, pointers[k].pos, true);
}

void UiFrame::updateHover(const SharedState& sh) {
    Selectable* now = nullptr;
    // With the window closed or the mouse button held, `now` stays null and the old hover is
    // removed.
    if (sh.windowOpen && !sh.input.mouseHeld) {
        ensure();
        int t = pressTarget(raycast(sh.input.mousePosition));
        if (t >= 0) now = nodes[static_cast<size_t>(t)].sel;
    }
    Selectable* before = hovered.get();
    if (before == now) return;
    if (before) before->hovered_ = false;
    if (now) now->hovered_ = true;
    hovered = now;
}

// Drops every press without notifying objects or clicking; only the press counts are put back.
void UiFrame::cancelAll() {
    for (auto& p : pointers) {
        if (!p.down) continue;
        if (Selectable* s = p.pressedSel.get(); s && s->pressCount_ > 0) --s->pressCount_;
        p = PointerState{};
    }
}

}  // namespace bw::ui::detail
