#include "mesh_builder.h"

#include <algorithm>
#include <cmath>

namespace bw::render::detail {

namespace {

constexpr uint32_t kWhite = 0xffffffffu;
// Tessellation by size: software GL sets up and bins triangles on one thread, and a phone's GPU has
// better uses for its time than the twentieth segment of a hub cap. Four steps by the
// largest extent of the primitive (a bus body keeps round edges, a hub cap is an octagon).
struct Detail {
    int segments;  // around cylinders, spheres and capsules
    int sphereRings;
    int capRings;    // per capsule hemisphere
    int bevelSteps;  // per rounded-box edge
};
Detail detailFor(Vec3 size) {
    float e = std::max({size.x, size.y, size.z});
    // Segments are multiples of four so that the mesh reaches its full size along x and z.
    if (e < 0.5f) return {8, 4, 1, 1};
    if (e < 2.0f) return {12, 6, 2, 1};
    if (e < 6.0f) return {16, 8, 3, 1};
    return {20, 10, 4, 2};
}
struct Builder {
    MeshData& m;
    Detail d;
    uint32_t vertex(Vec3 p, Vec3 n, float u, float v) {
        m.vertices.push_back({p.x, p.y, p.z, n.x, n.y, n.z, u, v, kWhite});
        return static_cast<uint32_t>(m.vertices.size() - 1);
    }
    // Adds a triangle turned so that it faces along `outward`.
    void tri(uint32_t a, uint32_t b, uint32_t c, Vec3 outward) {
        const MeshVertex &A = m.vertices[a], &B = m.vertices[b], &C = m.vertices[c];
        Vec3 ab{B.px - A.px, B.py - A.py, B.pz - A.pz}, ac{C.px - A.px, C.py - A.py, C.pz - A.pz};
        if (dot(cross(ab, ac), outward) < 0) std::swap(b, c);
        m.indices.insert(m.indices.end(), {a, b, c});
    }
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t e, Vec3 outward) {
        tri(a, b, c, outward);
        tri(a, c, e, outward);
    }
    Vec3 pos(uint32_t i) const { return {m.vertices[i].px, m.vertices[i].py, m.vertices[i].pz}; }
    Vec3 nrm(uint32_t i) const { return {m.vertices[i].nx, m.vertices[i].ny, m.vertices[i].nz}; }
    // Grid quad whose outward side is the average of its corner normals (smooth surfaces).
    void smoothQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t e) {
        Vec3 n = nrm(a) + nrm(b) + nrm(c) + nrm(e);
        quad(a, b, c, e, n);
    }
};

// One flat face: origin corner o, edges eu and ev, normal n; uv 0..1 across it.
void face(Builder& b, Vec3 o, Vec3 eu, Vec3 ev, Vec3 n) {
    uint32_t i0 = b.vertex(o, n, 0, 0);
    uint32_t i1 = b.vertex(o + eu, n, 1, 0);
    uint32_t i2 = b.vertex(o + eu + ev, n, 1, 1);
    uint32_t i3 = b.vertex(o + ev, n, 0, 1);
    b.quad(i0, i1, i2, i3, n);
}

// `only` < 3 keeps just the two faces across that axis (a slab too thin for its sides to show).
void box(Builder& b, Vec3 s, int only = 3) {
    Vec3 h = s * 0.5f;
    if (only == 3 || only == 1) {
        face(b, {-h.x, h.y, -h.z}, {s.x, 0, 0}, {0, 0, s.z}, {0, 1, 0});    // top
        face(b, {-h.x, -h.y, h.z}, {s.x, 0, 0}, {0, 0, -s.z}, {0, -1, 0});  // bottom
    }
    if (only == 3 || only == 2) {
        face(b, {h.x, -h.y, h.z}, {-s.x, 0, 0}, {0, s.y, 0}, {0, 0, 1});    // front (+z)
        face(b, {-h.x, -h.y, -h.z}, {s.x, 0, 0}, {0, s.y, 0}, {0, 0, -1});  // back
    }
    if (only == 3 || only == 0) {
        face(b, {h.x, -h.y, -h.z}, {0, 0, s.z}, {0, s.y, 0}, {1, 0, 0});    // right
        face(b, {-h.x, -h.y, h.z}, {0, 0, -s.z}, {0, s.y, 0}, {-1, 0, 0});  // left
    }
}

// A box with rounded edges: each face is a grid whose points are pushed onto the rounded
// surface (inner box plus radius along the normal).
void roundedBox(Builder& b, Vec3 s) {
    Vec3 h = s * 0.5f;
    float r = std::min({h.x, h.y, h.z}) * 0.35f;
    Vec3 inner{h.x - r, h.y - r, h.z - r};
    const int n = 2 * b.d.bevelSteps + 1;  // grid cells per face edge: bevel, flat, bevel
    auto coord = [&](int i, float half, float in) {
        // Grid positions: the bevel steps cover [-half, -in] and [in, half] on the surface.
        if (i <= b.d.bevelSteps)
            return -half + (half - in) * static_cast<float>(i) / static_cast<float>(b.d.bevelSteps);
        if (i >= n - b.d.bevelSteps)
            return in + (half - in) * static_cast<float>(i - (n - b.d.bevelSteps)) /
                            static_cast<float>(b.d.bevelSteps);
        return -in +
               2 * in * static_cast<float>(i - b.d.bevelSteps) / static_cast<float>(n - 2 * b.d.bevelSteps);
    };
    struct Face {
        int axis;    // the face's normal axis
        float sign;  // +1 or -1
    };
    const Face faces[6] = {{1, 1}, {1, -1}, {2, 1}, {2, -1}, {0, 1}, {0, -1}};
    for (const Face& f : faces) {
        int ua = (f.axis + 1) % 3, va = (f.axis + 2) % 3;
        uint32_t base = static_cast<uint32_t>(b.m.vertices.size());
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                Vec3 p;
                p[f.axis] = f.sign * h[f.axis];
                p[ua] = coord(i, h[ua], inner[ua]);
                p[va] = coord(j, h[va], inner[va]);
                Vec3 c{std::clamp(p.x, -inner.x, inner.x), std::clamp(p.y, -inner.y, inner.y),
                       std::clamp(p.z, -inner.z, inner.z)};
                Vec3 d = (p - c).normalized();
                Vec3 q = c + d * r;
                float u = static_cast<float>(i) / static_cast<float>(n),
                      v = static_cast<float>(j) / static_cast<float>(n);
                b.vertex(q, d, f.sign > 0 ? u : 1 - u, v);
            }
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                uint32_t a = base + static_cast<uint32_t>(j * (n + 1) + i);
                b.smoothQuad(a, a + 1, a + 1 + static_cast<uint32_t>(n + 1),
                             a + static_cast<uint32_t>(n + 1));
            }
    }
}

void disc(Builder& b, float y, float rx, float rz, Vec3 n) {
    uint32_t centre = b.vertex({0, y, 0}, n, 0.5f, 0.5f);
    uint32_t first = static_cast<uint32_t>(b.m.vertices.size());
    for (int i = 0; i <= b.d.segments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(b.d.segments);
        float c = std::cos(a), s = std::sin(a);
        b.vertex({c * rx, y, s * rz}, n, 0.5f + 0.5f * c, 0.5f + 0.5f * s);
    }
    for (int i = 0; i < b.d.segments; ++i)
        b.tri(centre, first + static_cast<uint32_t>(i), first + static_cast<uint32_t>(i + 1), n);
}

void cylinder(Builder& b, Vec3 s) {
    float rx = s.x * 0.5f, rz = s.z * 0.5f, hy = s.y * 0.5f;
    uint32_t base = static_cast<uint32_t>(b.m.vertices.size());
    for (int i = 0; i <= b.d.segments; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(b.d.segments);
        float c = std::cos(a), sn = std::sin(a);
        Vec3 n = Vec3{c / std::max(rx, 1e-4f), 0, sn / std::max(rz, 1e-4f)}.normalized();
        float u = static_cast<float>(i) / static_cast<float>(b.d.segments);
        b.vertex({c * rx, -hy, sn * rz}, n, u, 0);
        b.vertex({c * rx, hy, sn * rz}, n, u, 1);
    }
    for (int i = 0; i < b.d.segments; ++i) {
        uint32_t a = base + static_cast<uint32_t>(2 * i);
        b.smoothQuad(a, a + 2, a + 3, a + 1);
    }
    disc(b, hy, rx, rz, {0, 1, 0});
    disc(b, -hy, rx, rz, {0, -1, 0});
}

// Rings of latitude from the bottom pole to the top pole: ring j gives its height y, its radius as
// a fraction rs of `radii` and the vertical part ny of its unit-sphere normal (radii scale the
// normals like an ellipsoid's). Used by spheres and capsules.
template <class RingFn>
void lathe(Builder& b, int rings, Vec3 radii, RingFn ring) {
    uint32_t base = static_cast<uint32_t>(b.m.vertices.size());
    for (int j = 0; j <= rings; ++j) {
        float y, rs, ny, v;
        ring(j, y, rs, ny, v);
        float nr = std::sqrt(std::max(0.0f, 1 - ny * ny));
        for (int i = 0; i <= b.d.segments; ++i) {
            float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(b.d.segments);
            float c = std::cos(a), s = std::sin(a);
            Vec3 p{c * radii.x * rs, y, s * radii.z * rs};
            Vec3 n = Vec3{c * nr / std::max(radii.x, 1e-4f), ny / std::max(radii.y, 1e-4f),
                          s * nr / std::max(radii.z, 1e-4f)}
                         .normalized();
            b.vertex(p, n, static_cast<float>(i) / static_cast<float>(b.d.segments), v);
        }
    }
    const uint32_t w = static_cast<uint32_t>(b.d.segments + 1);
    for (int j = 0; j < rings; ++j)
        for (int i = 0; i < b.d.segments; ++i) {
            uint32_t a = base + static_cast<uint32_t>(j) * w + static_cast<uint32_t>(i);
            // Degenerate triangles at the poles are skipped.
            if (j == 0) {
                b.tri(a, a + w + 1, a + w, b.nrm(a + w) + b.nrm(a + w + 1));
            } else if (j == rings - 1) {
                b.tri(a, a + 1, a + w + 1, b.nrm(a) + b.nrm(a + 1));
            } else {
                b.smoothQuad(a, a + 1, a + w + 1, a + w);
            }
        }
}

void sphere(Builder& b, Vec3 s) {
    Vec3 r = s * 0.5f;
    lathe(b, b.d.sphereRings, r, [&](int j, float& y, float& rs, float& ny, float& v) {
        float t =
            kPi * (static_cast<float>(j) / static_cast<float>(b.d.sphereRings) - 0.5f);  // -pi/2 .. pi/2
        y = std::sin(t) * r.y;
        rs = std::cos(t);
        ny = std::sin(t);
        v = static_cast<float>(j) / static_cast<float>(b.d.sphereRings);
    });
}

void capsule(Builder& b, Vec3 s) {
    float rx = s.x * 0.5f, rz = s.z * 0.5f;
    float rad = std::min(rx, rz);
    float hy = s.y * 0.5f;
    float cap = std::min(rad, hy);          // hemisphere height
    float body = std::max(0.0f, hy - cap);  // half the straight part
    const int rings = 2 * b.d.capRings + 1;
    lathe(b, rings, {rx, std::max(cap, 1e-4f), rz}, [&](int j, float& y, float& rs, float& ny, float& v) {
        float t;
        float centre;
        if (j <= b.d.capRings) {
            t = kPi * 0.5f * (static_cast<float>(j) / static_cast<float>(b.d.capRings) - 1.0f);  // -pi/2 .. 0
            centre = -body;
        } else {
            t = kPi * 0.5f * static_cast<float>(j - b.d.capRings - 1) /
                static_cast<float>(b.d.capRings);  // 0 .. pi/2
            centre = body;
        }
        y = centre + std::sin(t) * cap;
        rs = std::cos(t);
        ny = std::sin(t);
        v = (y + hy) / std::max(s.y, 1e-4f);
    });
}

void plane(Builder& b, Vec3 s) {
    face(b, {-s.x * 0.5f, 0, -s.z * 0.5f}, {s.x, 0, 0}, {0, 0, s.z}, {0, 1, 0});
}

void wedge(Builder& b, Vec3 s) {
    Vec3 h = s * 0.5f;
    // Bottom, the vertical back at +z, the slope from (y = -h, z = -h) to (y = +h, z = +h), two sides.
    face(b, {-h.x, -h.y, h.z}, {s.x, 0, 0}, {0, 0, -s.z}, {0, -1, 0});
    face(b, {h.x, -h.y, h.z}, {-s.x, 0, 0}, {0, s.y, 0}, {0, 0, 1});
    Vec3 slopeN = Vec3{0, s.z, -s.y}.normalized();
    face(b, {-h.x, -h.y, -h.z}, {s.x, 0, 0}, {0, s.y, s.z}, slopeN);
    for (float side : {-1.0f, 1.0f}) {
        Vec3 n{side, 0, 0};
        float x = side * h.x;
        uint32_t a = b.vertex({x, -h.y, -h.z}, n, 0, 0);
        uint32_t c = b.vertex({x, -h.y, h.z}, n, 1, 0);
        uint32_t d = b.vertex({x, h.y, h.z}, n, 1, 1);
        b.tri(a, c, d, n);
    }
}

constexpr Detail kCoarse{8, 4, 1, 1};

void setBounds(MeshData& m) {
    Vec3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    for (auto& v : m.vertices) {
        lo = {std::min(lo.x, v.px), std::min(lo.y, v.py), std::min(lo.z, v.pz)};
        hi = {std::max(hi.x, v.px), std::max(hi.y, v.py), std::max(hi.z, v.pz)};
    }
    if (m.vertices.empty()) lo = hi = Vec3{};
    m.boundsMin = lo;
    m.boundsMax = hi;
}

Vec3 nonNegative(Vec3 s) { return {std::max(s.x, 0.0f), std::max(s.y, 0.0f), std::max(s.z, 0.0f)}; }

// The primitive into b's mesh, with its bounds: a box with only the faces across axis `slab` if
// that is below 3, a rounded box with sharp edges if `sharp`.
void shape(Builder& b, MeshKind kind, Vec3 s, int slab = 3, bool sharp = false) {
    switch (kind) {
        case MeshKind::Box:
            box(b, s, slab);
            break;
        case MeshKind::RoundedBox:
            if (sharp)
                box(b, s, slab);
            else
                roundedBox(b, s);
            break;
        case MeshKind::Cylinder:
            cylinder(b, s);
            break;
        case MeshKind::Sphere:
            sphere(b, s);
            break;
        case MeshKind::Capsule:
            capsule(b, s);
            break;
        case MeshKind::Plane:
            plane(b, s);
            break;
        case MeshKind::Wedge:
            wedge(b, s);
            break;
        case MeshKind::Count:
            break;
    }
    setBounds(b.m);
}

}  // namespace

bool hasCoarseVersion(MeshKind kind) {
    return kind == MeshKind::RoundedBox || kind == MeshKind::Cylinder || kind == MeshKind::Sphere ||
           kind == MeshKind::Capsule;
}

MeshData buildFarMesh(MeshKind kind, Vec3 size, float error) {
    Vec3 s = nonNegative(size);
    MeshData m;
    Builder b{m, kCoarse};
    // The axis a box is thin along, if only one is: its sides are slivers from afar.
    auto thinAxis = [&]() {
        int thin = -1, count = 0;
        for (int a = 0; a < 3; ++a)
            if (s[a] <= error) thin = a, ++count;
        return count == 1 ? thin : 3;
    };
    // A polygon of n segments strays inward from its circle by up to r (1 - cos(pi / n)); a round
    // end of rings a latitude step s apart, at the middle of a face, by up to
    // r (1 - cos(pi / n) cos(s / 2)): a sphere's n / 2 rings make s / 2 = pi / n, a capsule's one
    // ring per end pi / 4. The coarse outline lies between the far one and the true one, so that
    // bounds how far it moves.
    auto fewestSegments = [&](float r, MeshKind k) {
        for (int n : {4, 6}) {
            float c = std::cos(kPi / static_cast<float>(n));
            float ends = k == MeshKind::Sphere ? c : k == MeshKind::Capsule ? std::cos(kPi / 4) : 1.0f;
            if (r * (1.0f - c * ends) <= error) return n;
        }
        return kCoarse.segments;
    };
    int slab = thinAxis();
    bool sharp = false;
    if (kind == MeshKind::RoundedBox) {
        // The coarse bevel cuts each edge at 45 degrees; a sharp edge stands out of that cut by the
        // bevel's radius over the square root of two.
        float r = std::min({s.x, s.y, s.z}) * 0.5f * 0.35f;
        sharp = r * 0.7072f <= error;
    } else if (kind == MeshKind::Cylinder || kind == MeshKind::Capsule) {
        b.d.segments = fewestSegments(std::max(s.x, s.z) * 0.5f, kind);
    } else if (kind == MeshKind::Sphere) {
        b.d.segments = fewestSegments(std::max({s.x, s.y, s.z}) * 0.5f, kind);
        b.d.sphereRings = b.d.segments / 2;
    }
    shape(b, kind, s, slab, sharp);
    return m;
}

MeshData buildMesh(MeshKind kind, Vec3 size, bool coarse) {
    MeshData m;
    // Cylinders and capsules get their segments from their girth: a tall thin pole or limb needs no
    // more than a short one (capsules keep two rings per cap, so their ends stay round).
    bool alongY = kind == MeshKind::Cylinder || kind == MeshKind::Capsule;
    Detail detail =
        detailFor(alongY ? Vec3{size.x, std::min(size.y, std::max(size.x, size.z)), size.z} : size);
    if (kind == MeshKind::Capsule) detail.capRings = std::max(detail.capRings, 2);
    Builder b{m, coarse ? kCoarse : detail};
    shape(b, kind, nonNegative(size));
    return m;
}

}  // namespace bw::render::detail
