/*
 * Blends colours into a float RGBA bitmap and measures signed distances from a point to simple
 * shapes. The distance functions keep no state; paint() calls one for each pixel centre, turns the
 * result into coverage and hands that to over(). Each call blends with what the bitmap already
 * holds, so shapes painted later lie on top.
 */
#include "sprite_painter.h"

#include <algorithm>
#include <cmath>

namespace bw::ui::detail {

Bitmap::Bitmap(int w_, int h_, Color fringe)
    : w(w_), h(h_), px(static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4) {
    for (size_t i = 0; i < px.size(); i += 4) {
        px[i] = fringe.r;
        px[i + 1] = fringe.g;
        px[i + 2] = fringe.b;
        px[i + 3] = fringe.a;
    }
}

// x and y must lie inside the bitmap, as the index is not checked. Half coverage of an opaque
// colour on a transparent pixel gives outA 0.5 and keep 0, so the pixel takes the pure colour at
// alpha 0.5.
void Bitmap::over(int x, int y, Color c, float coverage) {
    float* d = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
    float a = clamp01(c.a * coverage);
    float outA = a + d[3] * (1 - a);
    // With next to no alpha the division below would blow up, so just the colour is stored and the
    // alpha stays.
    if (outA <= 1e-6f) {
        d[0] = c.r;
        d[1] = c.g;
        d[2] = c.b;
        return;
    }
    float keep = d[3] * (1 - a);
    d[0] = (c.r * a + d[0] * keep) / outA;
    d[1] = (c.g * a + d[1] * keep) / outA;
    d[2] = (c.b * a + d[2] * keep) / outA;
    d[3] = outA;
}

float sdCircle(Vec2 p, Vec2 c, float r) { return (p - c).length() - r; }

float sdRoundBox(Vec2 p, Vec2 c, Vec2 half, float r) {
    float qx = std::fabs(p.x - c.x) - half.x + r, qy = std::fabs(p.y - c.y) - half.y + r;
    float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float sdSegment(Vec2 p, Vec2 a, Vec2 b, float r) {
    Vec2 pa = p - a, ba = b - a;
    float len2 = ba.x * ba.x + ba.y * ba.y;
    // A segment of zero length has no direction; t = 0 makes it a disc of radius r around a.
    float t = len2 > 0 ? std::clamp((pa.x * ba.x + pa.y * ba.y) / len2, 0.0f, 1.0f) : 0;
    return (pa - ba * t).length() - r;
}

float sdPolygon(Vec2 p, const Vec2* v, int n) {
    auto dot2 = [](Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; };
    float d = dot2(p - v[0], p - v[0]);
    float s = 1;
    for (int i = 0, j = n - 1; i < n; j = i, ++i) {
        Vec2 e = v[j] - v[i], w = p - v[i];
        float t = std::clamp(dot2(w, e) / dot2(e, e), 0.0f, 1.0f);
        Vec2 b = w - e * t;
        d = std::min(d, dot2(b, b));
        // Each edge that crosses the point's height on one side of it flips the sign, so an odd
        // count leaves it negative: inside.
        bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

Vec2 rotateAround(Vec2 p, Vec2 c, float deg) {
    float a = deg * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    Vec2 q = p - c;
    return Vec2{q.x * cs - q.y * sn, q.x * sn + q.y * cs} + c;
}

float sdArc(Vec2 p, Vec2 c, float radius, float halfWidth, float midDeg, float halfOpeningDeg) {
    // Turn the arc so that its middle points up, then fold it about the vertical axis.
    Vec2 q = rotateAround(p, c, 90 - midDeg) - c;
    q.x = std::fabs(q.x);
    float ap = halfOpeningDeg * kDeg2Rad;
    Vec2 sc{std::sin(ap), std::cos(ap)};
    // Beyond the opening the nearest part is the round end, a disc centred on the tip of the arc.
    if (sc.y * q.x > sc.x * q.y) return (q - sc * radius).length() - halfWidth;
    return std::fabs(q.length() - radius) - halfWidth;
}

float sdStar(Vec2 p, Vec2 c, float outer, float inner, int points, float rotationDeg) {
    Vec2 v[32];
    int n = std::min(points * 2, 32);
    for (int i = 0; i < n; ++i) {
        // Outer and inner corners alternate from the top: 5 points give 10 corners 36 degrees
        // apart.
        float a = (90 + rotationDeg + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * kDeg2Rad;
        float r = i % 2 == 0 ? outer : inner;
        v[i] = Vec2{c.x + std::cos(a) * r, c.y + std::sin(a) * r};
    }
    return sdPolygon(p, v, n);
}

float sdHeart(Vec2 p, Vec2 tip, float size) {
    // Works on a heart of unit size with its tip at the origin; the result is scaled back at the
    // end, so size must not be zero.
    Vec2 q = (p - tip) / size;
    q.x = std::fabs(q.x);
    auto dot2 = [](Vec2 a) { return a.x * a.x + a.y * a.y; };
    float d;
    if (q.y + q.x > 1.0f) {
        d = std::sqrt(dot2(q - Vec2{0.25f, 0.75f})) - std::sqrt(2.0f) / 4.0f;
    } else {
        float m = 0.5f * std::max(q.x + q.y, 0.0f);
        d = std::sqrt(std::min(dot2(q - Vec2{0.0f, 1.0f}), dot2(q - Vec2{m, m}))) *
            (q.x - q.y > 0 ? 1.0f : -1.0f);
    }
    return d * size;
}

}  // namespace bw::ui::detail
