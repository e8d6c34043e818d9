/*
 * Turns an image's sprite and fill settings into mesh geometry. populate looks the sprite up
 * through resolve, which caches it by name, stores a snapshot of the settings in `shape_`, and
 * emits a quad, a nine-part grid or a partial fill. sameShape later takes a fresh snapshot and
 * compares the two, which tells whether the geometry made earlier still fits.
 */
#include <algorithm>
#include <cmath>

#include "detail/mesh_builder.h"
#include "platform/ui/ui.h"

namespace bw {

namespace {

// Maps a point of `r` linearly onto the texture rectangle; a side of zero length maps to its start
// instead of dividing by zero.
Vec2 uvAt(const Rect& r, const Rect& uv, Vec2 p) {
    float tx = r.width != 0 ? (p.x - r.x) / r.width : 0, ty = r.height != 0 ? (p.y - r.y) / r.height : 0;
    return {uv.x + tx * uv.width, uv.y + ty * uv.height};
}

// The largest centred rectangle of this aspect inside `r`: 200 x 100 at aspect 1 gives 100 x 100,
// moved in by 50. An aspect of zero or below, or NaN, leaves `r` as it is.
Rect fitAspect(const Rect& r, float aspect) {
    if (!(aspect > 0) || r.height <= 0 || r.width <= 0) return r;
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        return Rect(r.x + (r.width - w) * 0.5f, r.y, w, r.height);
    }
    float h = r.width / aspect;
    return Rect(r.x, r.y + (r.height - h) * 0.5f, r.width, h);
}

// Corners keep their size while edges and centre stretch. The border holds left, bottom, right and
// top in sprite pixels, and dividing by `ppu` turns them into units.
void sliced(ui::detail::MeshBuilder& m, const Rect& r, const Sprite& sp, float multiplier, bool center,
            Color c) {
    float ppu = sp.pixelsPerUnit * (multiplier > 0 ? multiplier : 1);
    float l = sp.border.x / ppu, b = sp.border.y / ppu, rr = sp.border.z / ppu, t = sp.border.w / ppu;
    // Borders wider than the rectangle shrink in proportion so the columns never cross: 30 and 10
    // in a width of 20 become 15 and 5.
    if (l + rr > r.width && l + rr > 0) {
        float s = std::max(r.width, 0.0f) / (l + rr);
        l *= s;
        rr *= s;
    }
    if (b + t > r.height && b + t > 0) {
        float s = std::max(r.height, 0.0f) / (b + t);
        b *= s;
        t *= s;
    }
    const Rect& uv = sp.uv;
    float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
    float ys[4] = {r.y, r.y + b, r.yMax() - t, r.yMax()};
    float pw = sp.pixelSize.x > 0 ? sp.pixelSize.x : 1, ph = sp.pixelSize.y > 0 ? sp.pixelSize.y : 1;
    // Cut from the unshrunk border, so the texture is split at the same pixels at any drawn size:
    // a 20-pixel border on a 100-pixel sprite takes 0.2 of the uv width.
    float us[4] = {uv.x, uv.x + sp.border.x / pw * uv.width, uv.xMax() - sp.border.z / pw * uv.width,
                   uv.xMax()};
    float vs[4] = {uv.y, uv.y + sp.border.y / ph * uv.height, uv.yMax() - sp.border.w / ph * uv.height,
                   uv.yMax()};
    // Sixteen vertices shared by nine cells; without the centre cell only the frame is drawn.
    uint32_t idx[4][4];
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) idx[j][i] = m.vertex({xs[i], ys[j]}, {us[i], vs[j]}, c);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (!center && i == 1 && j == 1) continue;
            m.triangle(idx[j][i], idx[j + 1][i], idx[j + 1][i + 1]);
            m.triangle(idx[j][i], idx[j + 1][i + 1], idx[j][i + 1]);
        }
}

// Origin 1 fills from the right or top, other values from the left or bottom. The uv is cut along
// with the rectangle, so the picture is revealed rather than squeezed: a width of 200 at 0.25 from
// the right draws the last 50 units.
void filledLinear(ui::detail::MeshBuilder& m, const Rect& r, const Rect& uv, bool horizontal, int origin,
                  float amount, Color c) {
    Rect part = r;
    if (horizontal) {
        part.width = r.width * amount;
        if (origin == 1) part.x = r.xMax() - part.width;
    } else {
        part.height = r.height * amount;
        if (origin == 1) part.y = r.yMax() - part.height;
    }
    Vec2 a = uvAt(r, uv, {part.x, part.y}), b = uvAt(r, uv, {part.xMax(), part.yMax()});
    m.quad(part, Rect(a.x, a.y, b.x - a.x, b.y - a.y), c);
}

// A fan from the middle through the rectangle's edge, from the origin side round by amount x 360°.
void filledRadial(ui::detail::MeshBuilder& m, const Rect& r, const Rect& uv, int origin, bool clockwise,
                  float amount, Color c) {
    Vec2 mid = r.center();
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    if (hw <= 0 || hh <= 0) return;
    // Degrees counter-clockwise from the right: origin 0 starts at the bottom, 1 right, 2 top, 3
    // left.
    static constexpr float kStart[4] = {-90, 0, 90, 180};
    float start = kStart[std::clamp(origin, 0, 3)];
    float dir = clockwise ? -1.0f : 1.0f;
    float sweep = amount * 360.0f;
    // Follows the ray from the middle to the nearer side; 1e30 rules out a side the ray runs
    // parallel to. With half sizes 50 and 25, 45 degrees meets the top side at (+25, +25).
    auto edge = [&](float deg) {
        float a = deg * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
        float tx = std::fabs(cs) > 1e-6f ? hw / std::fabs(cs) : 1e30f;
        float ty = std::fabs(sn) > 1e-6f ? hh / std::fabs(sn) : 1e30f;
        float t = std::min(tx, ty);
        return Vec2{mid.x + cs * t, mid.y + sn * t};
    };
    // The corners the sweep passes, in the order it reaches them.
    float cornerDeg = std::atan2(hh, hw) * kRad2Deg;
    const float angles[4] = {cornerDeg, 180 - cornerDeg, 180 + cornerDeg, 360 - cornerDeg};
    const Vec2 corners[4] = {{r.xMax(), r.yMax()}, {r.x, r.yMax()}, {r.x, r.y}, {r.xMax(), r.y}};
    float along[4];
    int order[4] = {0, 1, 2, 3};
    // Degrees the sweep travels before it meets each corner. On a square, clockwise from the top,
    // the corner at 45 gives 45; the one at 135 gives -45, which wraps to 315.
    for (int i = 0; i < 4; ++i) {
        float s = std::fmod((angles[i] - start) * dir, 360.0f);
        along[i] = s < 0 ? s + 360 : s;
    }
    std::sort(order, order + 4, [&](int a, int b) { return along[a] < along[b]; });

    uint32_t centre = m.vertex(mid, uvAt(r, uv, mid), c);
    Vec2 first = edge(start);
    uint32_t prev = m.vertex(first, uvAt(r, uv, first), c);
    for (int k : order) {
        // Corners beyond the sweep, or at either end of it, are left out; those at the ends would
        // add triangles without area.
        if (along[k] <= 1e-4f || along[k] >= sweep - 1e-4f) continue;
        uint32_t v = m.vertex(corners[k], uvAt(r, uv, corners[k]), c);
        m.triangle(centre, prev, v);
        prev = v;
    }
    // A full turn reuses the first point exactly, so rounding cannot leave a gap.
    Vec2 last = amount >= 1 ? first : edge(start + dir * sweep);
    uint32_t v = m.vertex(last, uvAt(r, uv, last), c);
    m.triangle(centre, prev, v);
}

}  // namespace

// An unknown name is logged once per image and cached as the white sprite, so it is not looked up
// again until `sprite` changes.
const Sprite* Image::resolve(UISystem& ui) {
    if (sprite.empty()) return &ui.sprites().white();
    if (resolved_ && resolvedName_ == sprite) return resolved_;
    resolvedName_ = sprite;
    resolved_ = ui.sprites().find(sprite);
    if (!resolved_) {
        if (!warned_)
            ui.engine().log().warning("ui: no sprite \"" + sprite + "\" for the image on " +
                                      gameObject()->path());
        warned_ = true;
        resolved_ = &ui.sprites().white();
    }
    return resolved_;
}

void Image::SetNativeSize() {
    auto& ui = UISystem::of(engine());
    const Sprite* sp = resolve(ui);
    if (!sp || sprite.empty()) return;
    RectTransform* rt = rectTransform();
    // With both anchors together, sizeDelta is the size itself and not an addition to the
    // parent's.
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = sp->nativeSize();
}

// `sp` must not be null. A new setting that alters the geometry must be added here, or sameShape
// will not notice it changing.
Image::Shape Image::shapeNow(const Sprite* sp) const {
    Shape s;
    s.sprite = sp;
    s.texture = sp->texture.get();
    s.uv = sp->uv;
    s.border = sp->border;
    s.spritePixelsPerUnit = sp->pixelsPerUnit;
    s.type = type;
    s.fillMethod = fillMethod;
    s.fillOrigin = fillOrigin;
    s.fillAmount = fillAmount;
    s.fillClockwise = fillClockwise;
    s.fillCenter = fillCenter;
    s.preserveAspect = preserveAspect;
    s.pixelsPerUnitMultiplier = pixelsPerUnitMultiplier;
    return s;
}

bool Image::sameShape(const Rect&, UISystem& ui) { return shape_ == shapeNow(resolve(ui)); }

void Image::populate(ui::detail::MeshBuilder& m, const Rect& rect, UISystem& ui) {
    const Sprite* sp = resolve(ui);
    shape_ = shapeNow(sp);
    m.useImage(sp->texture, false);
    Rect r = rect;
    // Sliced images fill the whole rectangle even with preserveAspect set.
    if (preserveAspect && type != ImageType::Sliced && sp->pixelSize.y > 0)
        r = fitAspect(r, sp->pixelSize.x / sp->pixelSize.y);
    switch (type) {
        case ImageType::Simple:
            m.quad(r, sp->uv, color);
            break;
        case ImageType::Sliced:
            // Without borders, one quad gives the same picture as the grid.
            if (sp->border == Vec4{})
                m.quad(r, sp->uv, color);
            else
                sliced(m, r, *sp, pixelsPerUnitMultiplier, fillCenter, color);
            break;
        case ImageType::Filled: {
            float amount = clamp01(fillAmount);
            // An empty fill adds no geometry.
            if (amount <= 0) break;
            if (fillMethod == FillMethod::Radial360)
                filledRadial(m, r, sp->uv, fillOrigin, fillClockwise, amount, color);
            else
                filledLinear(m, r, sp->uv, fillMethod == FillMethod::Horizontal, fillOrigin, amount, color);
            break;
        }
    }
}

void Image::fields(Fields<Image>& f) {
    Graphic::fields(f);
    f("sprite", &Image::sprite);
    // Registered as "imageType", not by the member's name `type`.
    f("imageType", &Image::type,
      {{"Simple", static_cast<int>(ImageType::Simple)},
       {"Sliced", static_cast<int>(ImageType::Sliced)},
       {"Filled", static_cast<int>(ImageType::Filled)}});
    f("fillMethod", &Image::fillMethod,
      {{"Horizontal", static_cast<int>(FillMethod::Horizontal)},
       {"Vertical", static_cast<int>(FillMethod::Vertical)},
       {"Radial360", static_cast<int>(FillMethod::Radial360)}});
    f("fillOrigin", &Image::fillOrigin);
    f("fillAmount", &Image::fillAmount);
    f("fillClockwise", &Image::fillClockwise);
    f("fillCenter", &Image::fillCenter);
    f("preserveAspect", &Image::preserveAspect);
    f("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
}

}  // namespace bw
