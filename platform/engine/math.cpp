/*
 * Builds rotations and 4x4 matrices, takes them apart, and runs points through them. Matrices act
 * on column vectors, so in a product the right-hand factor is applied first. The full inverse and
 * the point-only inverse share one cofactor routine and the same determinant test, which keeps
 * their results identical to the bit. The point-only path also remembers recent inverses per
 * thread; the other functions work from their inputs alone.
 */
#include "math.h"

#include <cstdint>
#include <cstring>

namespace bw {

// Builds three perpendicular axes around dir and reads the quaternion off the matrix they form. A
// dir too short to normalise gives the identity.
Quat Quat::lookRotation(Vec3 dir, Vec3 up) {
    Vec3 f = dir.normalized();
    if (f.sqrLength() < 1e-12f) return identity();
    Vec3 r = cross(up, f);
    // With up along dir the cross product vanishes and a substitute side axis is needed. For dir
    // (0,1,0) and the default up, r becomes (0,0,1) and u becomes (1,0,0).
    if (r.sqrLength() < 1e-12f)
        r = cross(Vec3{0, 0, 1}, f).sqrLength() > 1e-12f ? cross(Vec3{1, 0, 0}, f) : Vec3{1, 0, 0};
    r = r.normalized();
    Vec3 u = cross(f, r);
    // Rotation matrix with columns r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // Each branch divides by s, four times the component it takes from the diagonal, so the cases
    // pick a component that is large enough. A half turn about Y has diagonal -1, 1, -1: the trace
    // is -1, the third branch runs, s is 4 and y is 1.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.normalized();
}

static float wrap360(float a) {
    // fmod keeps the sign of a, so -30 stays -30 here and becomes 330 on the next line.
    a = std::fmod(a, 360.0f);
    if (a < 0) a += 360.0f;
    // A tiny negative angle plus 360 can round to 360 itself. Snapping the last 0.0005 degrees to
    // 0 keeps the result below 360 and stops a near-zero angle from reading as almost a full turn.
    if (a >= 359.9995f) a = 0;
    return a;
}

Vec3 Quat::eulerAngles() const {
    // Inverse of euler(): q = qy * qx * qz.
    Quat q = normalized();
    float sinX = 2.0f * (q.w * q.x - q.y * q.z);
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ex, ey, ez;
    // With X at a quarter turn up or down, Y and Z turn about the same line and only their
    // combination is known. Z is set to 0 and Y carries the whole turn.
    if (std::fabs(sinX) > 0.99999f) {
        ex = std::copysign(90.0f, sinX);
        ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) * kRad2Deg;
        ez = 0;
    } else {
        ex = std::asin(sinX) * kRad2Deg;
        // Both arguments of each atan2 carry the factor cos(ex), which is positive in this branch
        // and cancels out.
        ey = std::atan2(2.0f * (q.x * q.z + q.w * q.y), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) * kRad2Deg;
        ez = std::atan2(2.0f * (q.x * q.y + q.w * q.z), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) * kRad2Deg;
    }
    return {wrap360(ex), wrap360(ey), wrap360(ez)};
}

Quat slerp(Quat a, Quat b, float t) {
    t = clamp01(t);
    float d = dot(a, b);
    // q and -q are the same rotation; flipping b when the dot is negative takes the shorter way
    // round.
    if (d < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // For nearly equal rotations sin(th) approaches zero and the weights below would divide by it,
    // so a straight blend, normalised again, stands in.
    if (d > 0.9995f) {
        return Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                    a.w + (b.w - a.w) * t}
            .normalized();
    }
    // th is half the turn between a and b. Both must be unit length, as this result is not
    // normalised again. For th of 60 degrees and t of 0.5 each weight is about 0.577.
    float th = std::acos(d);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float angle(Quat a, Quat b) {
    // The absolute value makes q and -q count as equal, so the answer lies in 0 to 180. The cap on
    // the next line keeps rounding from handing acos a value above 1, which would give NaN.
    float d = std::fabs(dot(a.normalized(), b.normalized()));
    d = std::min(d, 1.0f);
    return 2.0f * std::acos(d) * kRad2Deg;
}

// Scales first, then rotates, then translates: each column is a rotated axis times its own scale.
// q must be unit length, since the 1 - 2 * (...) terms rely on it.
Mat4 Mat4::trs(Vec3 t, Quat q, Vec3 s) {
    Mat4 r;
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    r.m[0] = (1 - 2 * (yy + zz)) * s.x;
    r.m[1] = (2 * (xy + wz)) * s.x;
    r.m[2] = (2 * (xz - wy)) * s.x;
    r.m[3] = 0;
    r.m[4] = (2 * (xy - wz)) * s.y;
    r.m[5] = (1 - 2 * (xx + zz)) * s.y;
    r.m[6] = (2 * (yz + wx)) * s.y;
    r.m[7] = 0;
    r.m[8] = (2 * (xz + wy)) * s.z;
    r.m[9] = (2 * (yz - wx)) * s.z;
    r.m[10] = (1 - 2 * (xx + yy)) * s.z;
    r.m[11] = 0;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    r.m[15] = 1;
    return r;
}

Mat4 Mat4::perspective(float fovYDeg, float aspect, float n, float f) {
    Mat4 r;
    float t = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    // Mat4 starts as the identity, and m[15] has to be 0 here so that w comes only from -z.
    for (float& v : r.m) v = 0;
    r.m[0] = t / aspect;
    r.m[5] = t;
    // The camera looks down -Z and depth lands in -1 to 1 after the divide by w. With n = 1 and f
    // = 3, m[10] is -2 and m[14] is -3: z = -1 gives -1 / 1 = -1, and z = -3 gives 3 / 3 = 1.
    r.m[10] = (f + n) / (n - f);
    r.m[11] = -1;
    r.m[14] = 2 * f * n / (n - f);
    return r;
}

Mat4 Mat4::ortho(float l, float r_, float b, float t, float n, float f) {
    Mat4 r;
    // Entries not written here keep their identity values. Opposite edges must differ. For l = 0
    // and r_ = 800, m[0] is 0.0025 and m[12] is -1, so x = 800 maps to 1.
    r.m[0] = 2 / (r_ - l);
    r.m[5] = 2 / (t - b);
    r.m[10] = -2 / (f - n);
    r.m[12] = -(r_ + l) / (r_ - l);
    r.m[13] = -(t + b) / (t - b);
    r.m[14] = -(f + n) / (f - n);
    return r;
}

Mat4 Mat4::lookAt(Vec3 eye, Vec3 target, Vec3 up) {
    Vec3 f = (target - eye).normalized();
    // Eye and target must differ and up must not lie along the view line; otherwise s is zero and
    // the matrix is singular.
    Vec3 s = cross(f, up).normalized();
    Vec3 u = cross(s, f);
    Mat4 r;
    r.m[0] = s.x;
    r.m[4] = s.y;
    r.m[8] = s.z;
    r.m[1] = u.x;
    r.m[5] = u.y;
    r.m[9] = u.z;
    r.m[2] = -f.x;
    r.m[6] = -f.y;
    r.m[10] = -f.z;
    // The rotation part holds the camera axes as rows, so the eye is moved to the origin by its
    // negated dot with each axis.
    r.m[12] = -dot(s, eye);
    r.m[13] = -dot(u, eye);
    r.m[14] = dot(f, eye);
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = s;
        }
    return r;
}

Vec3 Mat4::transformPoint(Vec3 p) const {
    // Takes the last row as 0, 0, 0, 1: w is neither computed nor divided by, so this does not
    // project through a perspective matrix.
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vec3 Mat4::transformVector(Vec3 v) const {
    // Leaves out the translation, for directions and offsets; scale still changes their length.
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

namespace {
// The cofactors of a (over the determinant, the inverse's entries) for the inverse's first three rows:
// all a point's inverse transform needs.
void cofactorsOfFirstRows(const float* a, float* inv) {
    // Fills the entries already transposed into the inverse's layout. Indices 3, 7, 11 and 15 are
    // left unset, so a caller must fill or skip them.
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
             a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
             a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
             a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
              a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
             a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
             a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
             a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
              a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
             a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
             a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
              a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
              a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
}
}  // namespace

Mat4 Mat4::inverse() const {
    const float* a = m;
    float inv[16];
    cofactorsOfFirstRows(a, inv);
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
             a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
             a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
              a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
              a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // The first row of the cofactors times the first column of the matrix gives the determinant.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;
    // A singular matrix yields the identity. The limit is absolute: a uniform scale of 1e-6 has
    // determinant 1e-18 and is inverted, while 1e-7 gives 1e-21 and is not.
    if (std::fabs(det) < 1e-20f) return r;
    det = 1.0f / det;
    for (int i = 0; i < 16; ++i) r.m[i] = inv[i] * det;
    return r;
}

namespace {

// inverse() without its last row, which a point's inverse transform does not read.
Mat4 inverseForPoints(const float* a) {
    float inv[16];
    cofactorsOfFirstRows(a, inv);
    // Keep this sum, the limit and the reciprocal in step with inverse(), or the two stop agreeing
    // to the bit.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    Mat4 r;  // identity where inverse() gives it: a singular matrix
    if (std::fabs(det) >= 1e-20f) {
        det = 1.0f / det;
        // The skipped entries of inv were never set; r keeps 0, 0, 0, 1 there.
        for (int i = 0; i < 16; ++i)
            if (i % 4 != 3) r.m[i] = inv[i] * det;
    }
    return r;
}

// The last matrices inverted for points and their inverses, a few slots a thread. The same
// matrix is usually asked again before it changes: the parent of a piece that spins in place, or
// of the bodies the physics writes back under one holder, is placed in world space every frame,
// and inverting costs several times what the rest of the placing does. A slot is used only for
// a matrix equal to the bit, so the answer is the one worked out afresh.
struct InverseSeen {
    Mat4 of;
    Mat4 inverse;
    bool used = false;
};
constexpr size_t kInverseSlots = 8;
// One table per thread, so lookups need no lock.
thread_local InverseSeen inversesSeen[kInverseSlots];

// Hashes only the translation, so matrices at the same position share a slot and replace each
// other.
size_t inverseSlot(const float* a) {
    uint32_t x, y, z;
    std::memcpy(&x, a + 12, 4);
    std::memcpy(&y, a + 13, 4);
    std::memcpy(&z, a + 14, 4);
    uint32_t h = (x * 0x9E3779B1u) ^ (y * 0x85EBCA77u) ^ (z * 0xC2B2AE3Du);
    // The top three bits give 0 to 7. With more than eight slots the extra ones would stay unused
    // unless the shift changes too.
    return (h >> 29) % kInverseSlots;
}

}  // namespace

Vec3 Mat4::inverseTransformPoint(Vec3 p) const {
    InverseSeen& seen = inversesSeen[inverseSlot(m)];
    // The hash only picks the slot; comparing all the matrix bytes decides a hit. A matrix changed
    // since its last use therefore misses and is inverted again.
    if (!seen.used || std::memcmp(seen.of.m, m, sizeof m) != 0) {
        seen.of = *this;
        seen.inverse = inverseForPoints(m);
        seen.used = true;
    }
    return seen.inverse.transformPoint(p);
}

}  // namespace bw
