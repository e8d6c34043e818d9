// Layout and drawing of the UI frame: canvases placed over the screen, every element's rectangle
// and screen map worked out from its parent's, then the graphics written into the draw list.
#include "ui_frame.h"

#include <algorithm>
#include <cmath>
#include <bit>

namespace bw::ui::detail {

namespace {

bool nearly(float a, float b) {
    // The tolerance is absolute for small values and grows with large ones: two values near 960
    // may differ by about 0.019.
    return std::fabs(a - b) <= 1e-5f * std::max(1.0f, std::fabs(a) + std::fabs(b));
}
bool nearly(Vec3 a, Vec3 b) { return nearly(a.x, b.x) && nearly(a.y, b.y) && nearly(a.z, b.z); }

// Bit for bit: a value that is not a number, or a zero that changed its sign, lays out again.
bool same(Vec2 a, Vec2 b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }
bool same(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

// Types are told apart by the address of their descriptor. Returns null if the object has no
// RectTransform.
RectTransform* rectOf(SceneObject& o) {
    const ComponentType* type = &componentType<RectTransform>();
    for (auto& c : o.components())
        if (&c->type() == type) return static_cast<RectTransform*>(c.get());
    return nullptr;
}

// A turned rectangle gets the upright box around its four corners: a 10 by 10 square turned by 45
// degrees gives a box about 14.1 on each side.
ClipRect boundsOf(const Affine2& xf, const Rect& r) {
    Vec2 p[4] = {xf.apply({r.x, r.y}), xf.apply({r.x, r.yMax()}), xf.apply({r.xMax(), r.yMax()}),
                 xf.apply({r.xMax(), r.y})};
    ClipRect c{p[0].x, p[0].y, p[0].x, p[0].y};
    for (auto& q : p) {
        c.x0 = std::min(c.x0, q.x);
        c.y0 = std::min(c.y0, q.y);
        c.x1 = std::max(c.x1, q.x);
        c.y1 = std::max(c.y1, q.y);
    }
    return c;
}

}  // namespace

UiFrame::UiFrame(UISystem& ui_, Engine& engine_, const UIOptions& options)
    : ui(ui_), engine(engine_), fonts(options.regularFont, options.boldFont, engine_.log()) {
    // Up to these counts the lists fill without allocating; beyond them they grow as usual.
    canvases.reserve(32);
    roots.reserve(32);
    rootInputs.reserve(32);
    controls.reserve(128);
    nodes.reserve(512);
    clips.reserve(64);
}

void UiFrame::addCanvas(Canvas* c) {
    // Adding a canvas twice keeps one entry, so it cannot be drawn twice.
    if (std::find(canvases.begin(), canvases.end(), c) == canvases.end()) canvases.push_back(c);
    valid = false;
}

void UiFrame::removeCanvas(Canvas* c) {
    canvases.erase(std::remove(canvases.begin(), canvases.end(), c), canvases.end());
    // The roots and nodes of the last layout are left as they are; clearing valid makes stale()
    // ask for a new layout before it reads them.
    valid = false;
}

// Gives -1 for an object that had no part in the last layout. The index holds until the next
// layout, which fills the list anew.
int UiFrame::nodeOf(const SceneObject* obj) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].obj == obj) return static_cast<int>(i);
    return -1;
}

void UiFrame::placeCanvas(Canvas& c, int width, int height, float& k) {
    float w = static_cast<float>(width), h = static_cast<float>(height);
    float sf = c.scaleFactor;
    if (c.scaleMode == CanvasScaleMode::ScaleWithScreenSize && c.referenceResolution.x > 0 &&
        c.referenceResolution.y > 0) {
        // Blend the width and height ratios in log space, as a canvas scaler does.
        float lw = std::log2(w / c.referenceResolution.x), lh = std::log2(h / c.referenceResolution.y);
        // With a 1920 by 1080 screen, a 960 by 1080 reference and a match of 0.5, the logs are 1
        // and 0, their blend 0.5 and the scale about 1.414.
        sf = std::exp2(lerp(lw, lh, clamp01(c.matchWidthOrHeight)));
    }
    // A zero, negative, infinite or undefined scale would spoil the divisions below.
    if (!(sf > 0) || !std::isfinite(sf)) sf = 1;
    Vec2 size{w / sf, h / sf};
    float ppu = c.pixelsPerUnit > 0 ? c.pixelsPerUnit : 1;
    float s = 1 / ppu;
    Transform& t = c.transform();
    // Puts the middle of the canvas half its size from the world origin, so its lower left corner
    // is at the origin and lands on pixel 0, 0.
    Vec3 pos{size.x * 0.5f * s, size.y * 0.5f * s, 0};
    if (!t.parent()) {
        // Writes just on a real difference, so rounding alone does not touch the Transform at each
        // layout.
        if (!nearly(t.localPosition(), pos)) t.setLocalPosition(pos);
        if (!nearly(t.localScale(), Vec3{s, s, s})) t.setLocalScale({s, s, s});
        if (!(t.localRotation() == Quat::identity())) t.setLocalRotation(Quat::identity());
    } else {
        if (!nearly(t.position(), pos)) t.setPosition(pos);
        if (!(t.rotation() == Quat::identity())) t.setRotation(Quat::identity());
        // The parent's scale is divided out so the canvas keeps the world scale s: with s = 1
        // under a parent scaled by 2, the local scale becomes 0.5. An axis the parent scales to
        // zero cannot be corrected and takes s itself.
        Vec3 ps = t.parent()->lossyScale();
        Vec3 ls{ps.x != 0 ? s / ps.x : s, ps.y != 0 ? s / ps.y : s, ps.z != 0 ? s / ps.z : s};
        if (!nearly(t.localScale(), ls)) t.setLocalScale(ls);
    }
    c.screenScale_ = sf;
    c.size_ = size;
    // World units to pixels: one canvas unit is 1 / ppu world units, and times k that makes sf
    // pixels.
    k = ppu * sf;
}

// Copies the values a node's layout was worked out from, for unchanged() to compare later. Parts
// the node lacks keep their defaults, so they compare equal. A value that layout() starts to use
// has to be added here and in unchanged().
LayoutInputs UiFrame::inputsOf(const UiNode& n) {
    LayoutInputs in;
    const RectTransform& rt = *n.rt;
    in.anchorMin = rt.anchorMin;
    in.anchorMax = rt.anchorMax;
    in.pivot = rt.pivot;
    in.anchoredPosition = rt.anchoredPosition;
    in.sizeDelta = rt.sizeDelta;
    if (const CanvasGroup* g = n.group) {
        in.groupAlpha = g->alpha;
        // An ordinary group that is interactable and blocks rays gives 2 + 4 = 6.
        in.groupFlags = static_cast<uint8_t>((g->ignoreParentGroups ? 1 : 0) | (g->interactable ? 2 : 0) |
                                             (g->blocksRaycasts ? 4 : 0));
    }
    if (n.mask) in.showMask = n.mask->showMaskGraphic;
    if (n.sel && n.sel->transition == Transition::Scale && n.sel->isPressed())
        in.pressedScale = n.sel->pressedScale;
    return in;
}

bool UiFrame::unchanged(const UiNode& n) {
    const RectTransform& rt = *n.rt;
    const LayoutInputs& in = n.inputs;
    if (!same(rt.anchoredPosition, in.anchoredPosition) || !same(rt.sizeDelta, in.sizeDelta) ||
        !same(rt.anchorMin, in.anchorMin) || !same(rt.anchorMax, in.anchorMax) || !same(rt.pivot, in.pivot))
        return false;
    // The other snapshot fields come from these three parts, so plain nodes skip the second
    // snapshot.
    if (n.group || n.mask || n.sel) {
        LayoutInputs now = inputsOf(n);
        if (!same(now.groupAlpha, in.groupAlpha) || now.groupFlags != in.groupFlags ||
            now.showMask != in.showMask || !same(now.pressedScale, in.pressedScale))
            return false;
    }
    return true;
}

CanvasInputs UiFrame::inputsOf(const Canvas& c) {
    CanvasInputs in;
    // The sort order counts as an input because the roots are sorted during layout.
    in.sortOrder = c.sortOrder;
    in.scaleMode = c.scaleMode;
    in.referenceResolution = c.referenceResolution;
    in.matchWidthOrHeight = c.matchWidthOrHeight;
    in.scaleFactor = c.scaleFactor;
    in.pixelsPerUnit = c.pixelsPerUnit;
    return in;
}

// Tells whether layout() must run before drawing. The cheap tests come first, and the early return
// also keeps the loops below from reading canvases that removeCanvas() has taken out.
bool UiFrame::stale() {
    if (!valid || again || engine.treeChanges() != treeSeen) return true;
    const SharedState& sh = engine.shared();
    if (sh.screenWidth != laidOutWidth || sh.screenHeight != laidOutHeight) return true;
    for (size_t i = 0; i < roots.size(); ++i) {
        // rootInputs was filled in the order of roots, so the same index belongs to the same
        // canvas.
        const CanvasInputs now = inputsOf(*roots[i]), &was = rootInputs[i];
        if (now.sortOrder != was.sortOrder || now.scaleMode != was.scaleMode ||
            !same(now.referenceResolution, was.referenceResolution) ||
            !same(now.matchWidthOrHeight, was.matchWidthOrHeight) ||
            !same(now.scaleFactor, was.scaleFactor) || !same(now.pixelsPerUnit, was.pixelsPerUnit))
            return true;
    }
    // Runs before the comparison so that any rectangle value a control changes here is noticed in
    // the same call.
    for (int i : controls) nodes[static_cast<size_t>(i)].sel->layoutParts();
    for (const UiNode& n : nodes)
        if (!unchanged(n)) return true;
    return false;
}

void UiFrame::layout() {
    ++layouts;
    // Taken before the walk, so a tree change counted during it differs from this value and leads
    // to another layout.
    treeSeen = engine.treeChanges();
    again = false;
    nodes.clear();
    clips.clear();
    roots.clear();
    rootInputs.clear();
    controls.clear();
    const SharedState& sh = engine.shared();
    int width = sh.screenWidth > 0 ? sh.screenWidth : 1280;
    int height = sh.screenHeight > 0 ? sh.screenHeight : 720;
    // Keeps the raw size, not the fallback: stale() compares with the raw size, and storing 1280
    // for a width of 0 would make each check fail.
    laidOutWidth = sh.screenWidth;
    laidOutHeight = sh.screenHeight;
    for (Canvas* c : canvases) {
        if (!c->isActiveAndEnabled()) continue;
        bool nested = false;  // a canvas inside another is drawn as part of that one
        // Looks at all ancestors, not just the parent. A disabled canvas does not count, so one
        // inside it becomes a root.
        for (Transform* t = c->transform().parent(); t && !nested; t = t->parent())
            if (Canvas* up = t->gameObject().GetComponent<Canvas>(); up && up->isActiveAndEnabled())
                nested = true;
        if (!nested) roots.push_back(c);
    }
    // Insertion sort: stable, and unlike std::stable_sort it needs no buffer from the heap.
    for (size_t i = 1; i < roots.size(); ++i) {
        Canvas* c = roots[i];
        size_t j = i;
        // Equal sort orders fall back to the order of enabling: sort orders 0, 5, 0 enabled as 1,
        // 2, 3 end up as first, third, second.
        auto before = [](const Canvas* a, const Canvas* b) {
            return a->sortOrder != b->sortOrder ? a->sortOrder < b->sortOrder
                                                : a->enableOrder_ < b->enableOrder_;
        };
        for (; j > 0 && before(c, roots[j - 1]); --j) roots[j] = roots[j - 1];
        roots[j] = c;
    }
    for (Canvas* c : roots) {
        rootInputs.push_back(inputsOf(*c));
        float k = 1;
        // Must come before walk(), which reads the canvas size and the world matrices that this
        // sets.
        placeCanvas(*c, width, height, k);
        walk(*c->gameObject(), -1, Rect{}, c, k, Affine2{}, -1, true);
    }
    valid = true;
}

// Adds the object and then its active children to nodes, parents first, so each subtree is one
// unbroken run and list order is drawing order. adjust carries the press scaling of controls
// further up, and parentClip is an index into clips, or -1 for none.
void UiFrame::walk(SceneObject& o, int parent, const Rect& parentRect, Canvas* canvas, float k,
                   const Affine2& adjust, int parentClip, bool isRoot) {
    RectTransform* rt = rectOf(o);
    if (!rt) {
        // A plain object inside a canvas fills its parent, placed where its Transform puts it.
        Vec3 lp = o.transform().localPosition();
        rt = o.AddComponent<RectTransform>();
        if (!rt) return;
        rt->stretch();
        rt->anchoredPosition = {lp.x, lp.y};
    }
    // The group, graphic, control and mask read below come from this lookup, so it has to be
    // current first.
    if (rt->partsStale()) rt->findParts();
    if (isRoot) {
        Vec2 size = canvas->size_;
        // The root ignores its own anchors and size: it is the canvas, centred on its pivot to
        // match placeCanvas().
        rt->pivot = {0.5f, 0.5f};
        rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
        rt->sizeDelta = size;
        rt->rect_ = Rect(-size.x * 0.5f, -size.y * 0.5f, size.x, size.y);
    } else if (rt->place(parentRect)) {
        // Makes the next stale() return true, so another layout follows this one.
        again = true;
    }
    o.transform().setTreeWatched(true);

    int idx = static_cast<int>(nodes.size());
    nodes.emplace_back();
    {
        // This reference ends with the block; growing nodes may move its elements.
        UiNode& n = nodes.back();
        n.obj = &o;
        n.rt = rt;
        n.canvas = canvas;
        n.parent = parent;
        n.clip = parentClip;
        if (parent >= 0) {
            const UiNode& p = nodes[static_cast<size_t>(parent)];
            n.alpha = p.alpha;
            n.groupInteractable = p.groupInteractable;
            n.blocks = p.blocks;
        }
        if (auto* g = static_cast<CanvasGroup*>(rt->group_.get()); g && g->isActiveAndEnabled()) {
            n.group = g;
            bool ignore = g->ignoreParentGroups;
            // Alphas multiply down the tree: 0.5 inside 0.5 gives 0.25, or 0.5 when the inner
            // group ignores its parents. The two flags hold if every group up to that point allows
            // them.
            n.alpha = (ignore ? 1.0f : n.alpha) * clamp01(g->alpha);
            n.groupInteractable = (ignore || n.groupInteractable) && g->interactable;
            n.blocks = (ignore || n.blocks) && g->blocksRaycasts;
        }
        if (Graphic* g = rt->graphic_.get(); g && g->isActiveAndEnabled()) n.graphic = g;
        if (Selectable* s = rt->selectable_.get(); s && s->isActiveAndEnabled()) {
            n.sel = s;
            controls.push_back(idx);
        }
        if (auto* mk = static_cast<Mask*>(rt->mask_.get()); mk && mk->isActiveAndEnabled()) n.mask = mk;
        if (ScrollRect* s = rt->scroll_.get(); s && s->isActiveAndEnabled()) n.scroll = s;
        n.foreign = rt->foreign_;
        n.inputs = inputsOf(n);
    }

    const Mat4& m = o.transform().localToWorld();
    // Keeps the x and y parts of the world matrix and its translation, scaled to pixels; depth is
    // dropped.
    Affine2 xf = adjust * Affine2{k * m.m[0], k * m.m[1], k * m.m[4], k * m.m[5], k * m.m[12], k * m.m[13]};
    Affine2 childAdjust = adjust;
    UiNode& n = nodes[static_cast<size_t>(idx)];
    if (n.sel && n.sel->transition == Transition::Scale && n.sel->isPressed()) {
        // Pressed controls shrink about their middle, children and all, without touching the Transform.
        Vec2 c = xf.apply(rt->rect_.center());
        float s = n.sel->pressedScale;
        // Read from right to left: move the centre to the origin, scale, move back. With the
        // centre at 100 and a scale of 0.9, a point at 150 goes to 145.
        Affine2 press = Affine2::translation(c) * Affine2::scaling({s, s}) * Affine2::translation(-c);
        xf = press * xf;
        // Children take their map from their own world matrix, which knows nothing of the press,
        // so it is passed on here.
        childAdjust = press * adjust;
    }
    rt->toScreen_ = xf;
    rt->laidOut_ = true;

    int childClip = parentClip;
    if (Mask* mk = n.mask) {
        // Limits the children; the mask's own node keeps the parent's clip. Masks that do not
        // overlap give an empty rectangle, which draw() skips.
        ClipRect c = boundsOf(xf, rt->rect_);
        if (parentClip >= 0) {
            const ClipRect& p = clips[static_cast<size_t>(parentClip)];
            c.x0 = std::max(c.x0, p.x0);
            c.y0 = std::max(c.y0, p.y0);
            c.x1 = std::min(c.x1, p.x1);
            c.y1 = std::min(c.y1, p.y1);
        }
        clips.push_back(c);
        childClip = static_cast<int>(clips.size() - 1);
        n.hideGraphic = !mk->showMaskGraphic;
    }
    // Needs this node's rectangle and map, set above, and comes before the children so that what
    // it changes in them counts in this pass.
    if (n.sel) n.sel->layoutParts();

    Rect own = rt->rect_;
    const auto& children = o.transform().children();
    for (size_t i = 0; i < children.size(); ++i) {
        SceneObject& child = children[i]->gameObject();
        // An inactive child is left out with its whole subtree.
        if (!child.activeSelf()) continue;
        walk(child, idx, own, canvas, k, childAdjust, childClip, false);
    }
    // Looked up again because the recursion may have moved the nodes. end is one past the last
    // descendant.
    nodes[static_cast<size_t>(idx)].end = static_cast<int>(nodes.size());
}

// Writes the nodes in list order, later ones on top. Without a wanted list the tints still advance
// and graphics are told they were not drawn, but no mesh is built.
void UiFrame::draw(DrawList2D& list, bool wanted) {
    if (wanted)
        mesh.begin(list);
    else if (!list.commands.empty() || !list.vertices.empty())
        list.clear();  // a window that closed: nothing is left for a renderer to find
    drawn = 0;
    built = 0;
    float dt = engine.time().unscaledDeltaTime;
    // Clears every tint before any control sets one, since a control may tint a graphic anywhere
    // in the list.
    for (auto& n : nodes)
        if (n.graphic) n.graphic->transitionTint_ = Color{1, 1, 1, 1};
    for (int i : controls) {
        const UiNode& n = nodes[static_cast<size_t>(i)];
        if (n.sel->transition != Transition::ColorTint) continue;
        Graphic* g = n.sel->targetGraphic.get();
        // A control without a target tints the graphic on its own object.
        if (!g) g = n.graphic;
        if (g) g->transitionTint_ = n.sel->tint(dt, n.groupInteractable);
    }
    for (auto& n : nodes) {
        if (!n.graphic || n.hideGraphic) continue;
        Graphic& g = *n.graphic;
        Color tint = g.transitionTint_;
        float a = n.alpha * tint.a;
        // The colour's alpha counts here but stays out of the multiplier: alphas of 0.02 and 0.02
        // give 0.0004, and the graphic is skipped.
        if (a * g.color.a <= 0.0005f) continue;
        const ClipRect* clip = nullptr;
        if (n.clip >= 0) {
            clip = &clips[static_cast<size_t>(n.clip)];
            if (clip->x1 <= clip->x0 || clip->y1 <= clip->y0) continue;
        }
        ++drawn;
        if (!wanted) {
            g.undrawn(ui);
            continue;
        }
        // Set for replayed and rebuilt graphics alike; the clip is not part of the comparison
        // below.
        mesh.setClip(clip);
        Graphic::Built& b = g.built_;
        const Affine2& xf = n.rt->toScreen_;
        const Rect& rect = n.rt->rect_;
        Color mul{tint.r, tint.g, tint.b, a};
        // If map, rectangle, multiplier, colour and shape are as recorded, the stored vertices are
        // used again. sameShape() comes last, so it runs just when the plain comparisons agree.
        if (b.valid && b.toScreen == xf && b.rect == rect && b.multiplier == mul && b.color == g.color &&
            g.sameShape(rect, ui)) {
            if (b.hasImage) mesh.replay(b.vertices, b.indices, b.image, b.alphaTexture);
            continue;
        }
        mesh.setTransform(xf);
        mesh.setMultiplier(mul);
        mesh.record();
        ++built;
        g.populate(mesh, rect, ui);
        // The recording can be replayed next time if this returns true; the inputs below are the
        // key it is checked against.
        b.valid = mesh.stopRecording(b.vertices, b.indices, b.image, b.hasImage, b.alphaTexture);
        b.toScreen = xf;
        b.rect = rect;
        b.multiplier = mul;
        b.color = g.color;
    }
}

}  // namespace bw::ui::detail
