/*
 * Connects the engine's per-frame callbacks and script-driven pointer calls to one UiFrame, which
 * holds the laid-out nodes, the pointers and the toast. Input lays out again when needed, then
 * processes touches and hover; afterLate advances the toast and refreshes before drawing.
 * Destroyed objects and unloading scenes clear the frame's valid flag, so the next input pass
 * rebuilds the nodes. Node indices and references belong to the current layout and should not be
 * kept across another one.
 */
#include "detail/ui_frame.h"

namespace bw {

// The frame is given the member options_, because the parameter has already been moved from. The
// sprite callback captures engine by reference, so the engine must outlive it.
UISystem::UISystem(Engine& engine, UIOptions options)
    : engine_(engine),
      options_(std::move(options)),
      frame_(std::make_unique<ui::detail::UiFrame>(*this, engine, options_)) {
    // Only a renderer reads the atlas's pixels.
    sprites_.setPixelsWanted([&engine] { return engine.shared().uiDrawListWanted; });
}

// Defaulted here, where UiFrame is a complete type, as unique_ptr needs in order to delete it.
UISystem::~UISystem() = default;

// Creates the system on first use and hands ownership to the engine; later calls find that
// instance.
UISystem& UISystem::of(Engine& engine) {
    if (auto* s = engine.system<UISystem>()) return *s;
    return *engine.addSystem(std::make_unique<UISystem>(engine));
}

void UISystem::input(Engine& e) {
    // The layout made at the end of the last frame still holds unless objects went, canvases came
    // or went or the screen changed size; it is made again here only for touches to hit-test.
    ui::detail::UiFrame& f = *frame_;
    const SharedState& sh = e.shared();
    bool pointers = e.input().touchCount > 0 || f.anyPointerDown();
    if (pointers || !f.valid || sh.screenWidth != f.laidOutWidth || sh.screenHeight != f.laidOutHeight)
        f.layout();
    f.processTouches(e.input());
    frame_->updateHover(e.shared());
}

void UISystem::afterLate(Engine& e) {
    frame_->toast.update(e.time().unscaledDeltaTime);
    frame_->refresh();
    frame_->draw(e.shared().ui, e.shared().uiDrawListWanted);
}

void UISystem::sceneUnloading(Engine&) {
    frame_->cancelAll();
    frame_->valid = false;
}

// Nodes hold raw object pointers, so one destruction makes the whole layout stale.
void UISystem::objectDestroyed(SceneObject&) { frame_->valid = false; }
void UISystem::componentDestroyed(Component&) { frame_->valid = false; }

void UISystem::layoutNow() { frame_->layout(); }

// Presses and releases at the element's centre, returning an empty string on success or the reason
// for refusal.
std::string UISystem::tap(SceneObject* target) {
    if (!target || target->destroyed()) return "tap: no such element";
    std::string path = target->path();
    if (!target->activeInHierarchy()) return "tap: " + path + " is inactive";
    ui::detail::UiFrame& f = *frame_;
    f.layout();
    int i = f.nodeOf(target);
    if (i < 0) return "tap: " + path + " is not on an active canvas";
    int t = f.pressTarget(i);
    const ui::detail::UiNode& tn = f.nodes[static_cast<size_t>(t)];
    const ui::detail::UiNode& n = f.nodes[static_cast<size_t>(i)];
    // The element's own group must allow interaction, and so must the selectable that would take
    // the press, if there is one.
    if (!n.groupInteractable || (tn.sel && !(tn.sel->interactable && tn.groupInteractable)))
        return "tap: " + path + " is not interactable";
    Vec2 c = n.rt->toScreen().apply(n.rt->rect().center());
    int hit = f.raycast(c);
    if (hit < 0) return "tap: " + path + " takes no pointer hits at its middle";
    int ht = f.pressTarget(hit);
    // Press targets are compared rather than raw hits, so a label lying over its button passes
    // when both resolve to that button.
    if (f.nodes[static_cast<size_t>(ht)].obj != tn.obj)
        return "tap: " + path + " is covered by " + f.nodes[static_cast<size_t>(hit)].obj->path();
    // An id apart from kScriptPointer keeps this tap from sharing a pointer with a press under
    // that id.
    constexpr int id = kScriptPointer + 1;
    auto r = f.down(id, c);
    if (r != ui::detail::UiFrame::PointerResult::Done)
        return "tap: " + ui::detail::UiFrame::describe(r, id, c);
    f.up(id, c, false);
    return "";
}

std::string UISystem::pointerDown(Vec2 p, int id) {
    frame_->layout();
    return ui::detail::UiFrame::describe(frame_->down(id, p), id, p);
}

std::string UISystem::pointerMove(Vec2 p, int id) {
    frame_->ensure();
    return ui::detail::UiFrame::describe(frame_->move(id, p), id, p);
}

std::string UISystem::pointerUp(Vec2 p, int id) {
    frame_->ensure();
    return ui::detail::UiFrame::describe(frame_->up(id, p, false), id, p);
}

SceneObject* UISystem::hitAt(Vec2 p) {
    frame_->layout();
    int i = frame_->raycast(p);
    return i < 0 ? nullptr : frame_->nodes[static_cast<size_t>(i)].obj;
}

SceneObject* UISystem::pressTargetAt(Vec2 p) {
    frame_->layout();
    int i = frame_->pressTarget(frame_->raycast(p));
    return i < 0 ? nullptr : frame_->nodes[static_cast<size_t>(i)].obj;
}

// Writes out only on success, and does not check whether something covers the centre.
bool UISystem::centerOf(SceneObject* element, Vec2& out) {
    if (!element || !element->activeInHierarchy()) return false;
    frame_->layout();
    int i = frame_->nodeOf(element);
    if (i < 0) return false;
    const ui::detail::UiNode& n = frame_->nodes[static_cast<size_t>(i)];
    out = n.rt->toScreen().apply(n.rt->rect().center());
    return true;
}

void UISystem::showToast(std::string_view text, float seconds) { frame_->toast.show(engine_, text, seconds); }
bool UISystem::toastVisible() const { return frame_->toast.visible(); }
float UISystem::toastAlpha() const { return frame_->toast.alpha(); }
const std::string& UISystem::toastText() const { return frame_->toast.text(); }

int UISystem::nodeCount() const { return static_cast<int>(frame_->nodes.size()); }
int UISystem::drawnGraphics() const { return frame_->drawn; }
int UISystem::builtGraphics() const { return frame_->built; }
uint64_t UISystem::layoutCount() const { return frame_->layouts; }

}  // namespace bw
