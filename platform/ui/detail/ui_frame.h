// The UI system's per-frame state: the canvases, the laid-out element tree in drawing order, the
// pointers being pressed or dragged, the fonts and the toast.
#pragma once

#include <string>
#include <vector>

#include "font_library.h"
#include "mesh_builder.h"
#include "platform/ui/ui.h"
#include "toast_overlay.h"

namespace bw::ui::detail {

// What the layout read of an element's own fields (the ones code may write at any time): when none of
// these changed, bit for bit, and no watched tree did (Engine::treeChanges), the last layout holds.
struct LayoutInputs {
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    float groupAlpha = 1;
    float pressedScale = 0;  // a pressed control with a scale transition: its drawn size, else 0
    uint8_t groupFlags = 0;  // ignores the parents' groups, interactable, blocks pointer hits
    bool showMask = false;
};

// The same for a root canvas.
struct CanvasInputs {
    int sortOrder = 0;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution;
    float matchWidthOrHeight = 0, scaleFactor = 0, pixelsPerUnit = 0;
};

// One laid-out element, in drawing order (a parent before its children, siblings in order).
struct UiNode {
    SceneObject* obj = nullptr;
    RectTransform* rt = nullptr;
    Graphic* graphic = nullptr;     // the element's graphic, when enabled
    Selectable* sel = nullptr;      // its control, when enabled
    ScrollRect* scroll = nullptr;   // its scroll view, when enabled
    CanvasGroup* group = nullptr;   // its canvas group, when enabled
    Mask* mask = nullptr;           // its mask, when enabled
    Canvas* canvas = nullptr;       // the root canvas it is drawn with
    int parent = -1;                // node index
    int end = 0;                    // one past the last node of its subtree
    int clip = -1;                  // clip rectangle of its own graphic, -1: none
    float alpha = 1;                // canvas-group alpha, 0..1
    bool groupInteractable = true;  // no canvas group above says otherwise
    bool blocks = true;             // no canvas group above stops pointer hits
    bool foreign = false;           // carries a component that is not the UI's own
    bool hideGraphic = false;       // a mask that does not show its own graphic
    LayoutInputs inputs;            // as the layout found them
};

struct PointerState {
    int id = -1;
    bool down = false;
    Ref<SceneObject> pressed;    // the object the press went to
    Ref<Selectable> pressedSel;  // its control, when interactable at the press
    Ref<Selectable> dragSel;     // a slider or scroll bar being dragged
    Ref<ScrollRect> dragScroll;  // the scroll view a drag would move
    Vec2 downPos, pos;           // screen pixels
    bool dragging = false;       // moved past the threshold onto the scroll view
    bool eligible = false;       // a release inside still clicks
    bool fromTouch = false;      // follows a touch of the input state (else scripted)
};

struct UiFrame {
    UiFrame(UISystem& ui, Engine& engine, const UIOptions& options);

    UISystem& ui;
    Engine& engine;
    FontLibrary fonts;
    ToastOverlay toast;
    MeshBuilder mesh;

    std::vector<Canvas*> canvases;         // enabled canvases
    std::vector<Canvas*> roots;            // root canvases of the last layout, in drawing order
    std::vector<CanvasInputs> rootInputs;  // per root, as the layout found them
    std::vector<int> controls;             // the nodes with a control, in drawing order
    std::vector<UiNode> nodes;
    std::vector<ClipRect> clips;
    bool valid = false;     // nodes match the scene (no event, destruction or scene change since)
    uint64_t treeSeen = 0;  // Engine::treeChanges() when the last layout began
    bool again = false;     // the last layout moved something that the next one may move further
    int laidOutWidth = 0, laidOutHeight = 0;  // the screen of the last layout
    uint64_t enableCounter = 0;
    int drawn = 0;
    int built = 0;         // graphics whose geometry was built (not copied) in the last draw
    uint64_t layouts = 0;  // layouts made so far

    static constexpr int kMaxPointers = 16;
    PointerState pointers[kMaxPointers];
    Ref<Selectable> hovered;
    Ref<InputField> focused;  // the text field being edited

    void addCanvas(Canvas* c);
    void removeCanvas(Canvas* c);

    void layout();
    void ensure() {
        if (!valid) layout();
    }
    // Whether a layout now could differ from the last one: the tree, the screen or a field that the
    // layout reads changed (sliders and scroll bars first put their parts where their values say).
    bool stale();
    // Lays out only when stale.
    void refresh() {
        if (stale()) layout();
    }
    int nodeOf(const SceneObject* obj) const;
    int raycast(Vec2 p) const;
    int pressTarget(int hit) const;
    int dragTarget(int hit) const;
    bool inside(const UiNode& n, Vec2 p) const;

    // What a pointer call did; the UI system turns the failures into messages.
    enum class PointerResult { Done, NothingHit, NotDown, TooMany };
    PointerResult down(int id, Vec2 p);
    PointerResult move(int id, Vec2 p);
    PointerResult up(int id, Vec2 p, bool cancel);
    static std::string describe(PointerResult r, int id, Vec2 p);
    void processTouches(const InputState& input);
    void updateHover(const SharedState& shared);
    void cancelAll();
    bool anyPointerDown() const {
        for (const auto& p : pointers)
            if (p.down) return true;
        return false;
    }

    // Works out the controls' colour transitions and which graphics show; with `wanted`, writes them
    // into the draw list (copying each graphic's geometry of the last frame when nothing changed it).
    void draw(DrawList2D& list, bool wanted);

private:
    void placeCanvas(Canvas& c, int width, int height, float& k);
    static LayoutInputs inputsOf(const UiNode& n);
    static bool unchanged(const UiNode& n);
    static CanvasInputs inputsOf(const Canvas& c);
    void walk(SceneObject& o, int parent, const Rect& parentRect, Canvas* canvas, float k,
              const Affine2& adjust, int parentClip, bool isRoot);
    PointerState* pointer(int id, bool create);
    void notify(SceneObject* obj, bool down, const PointerEvent& ev);
};

}  // namespace bw::ui::detail
