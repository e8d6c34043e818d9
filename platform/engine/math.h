// Small vector, quaternion and matrix types shared by every module of the engine.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace bw {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

// Division does not check for zero, here or in Vec3.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares exactly, with no tolerance, as the other types here do.
    constexpr bool operator==(const Vec2&) const = default;
    float length() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    Vec3& operator+=(Vec3 o) {
        x += o.x;
        y += o.y;
        z += o.z;
        return *this;
    }
    Vec3& operator-=(Vec3 o) {
        x -= o.x;
        y -= o.y;
        z -= o.z;
        return *this;
    }
    Vec3& operator*=(float s) {
        x *= s;
        y *= s;
        z *= s;
        return *this;
    }
    constexpr bool operator==(const Vec3&) const = default;
    // The index must be 0, 1 or 2; other values land on z.
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

    float length() const { return std::sqrt(x * x + y * y + z * z); }
    // Saves the square root, so limits compared with it must be squared too: 1e-12 here means a
    // length of 1e-6.
    constexpr float sqrLength() const { return x * x + y * y + z * z; }
    // A length of 1e-8 or less gives the zero vector instead of a division by almost nothing.
    // Callers can test the result for zero, as Quat::lookRotation does.
    Vec3 normalized() const {
        float l = length();
        return l > 1e-8f ? *this / l : Vec3{};
    }
    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
    static constexpr Vec3 up() { return {0, 1, 0}; }
    static constexpr Vec3 forward() { return {0, 0, 1}; }
    static constexpr Vec3 right() { return {1, 0, 0}; }
};

inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
inline constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Order matters: X cross Y is Z, and swapping the arguments negates the result. Parallel vectors
// give zero.
inline constexpr Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// Multiplies component by component, unlike dot and cross.
inline constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
inline float distance(Vec3 a, Vec3 b) { return (a - b).length(); }
// t is not clamped in any of the lerp overloads: 1.5 goes half the distance beyond b.
inline constexpr Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
inline constexpr float lerp(float a, float b, float t) { return a + (b - a) * t; }
// NaN fails both comparisons and passes through unchanged.
inline constexpr float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr Vec4() = default;
    constexpr Vec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    constexpr bool operator==(const Vec4&) const = default;
};

// Linear colour with alpha, components 0..1.
struct Color {
    // A default colour is opaque white, not black or clear.
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;
    // Alpha is scaled along with the colour, and nothing is clamped to 1.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // Expects 0 to 255 and does not clamp: 51 becomes 0.2. Alpha is opaque when left out.
    static constexpr Color rgb8(int r, int g, int b, int a = 255) {
        return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f,
                static_cast<float>(b) / 255.0f, static_cast<float>(a) / 255.0f};
    }
};
inline constexpr Color lerp(Color a, Color b, float t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}

// The default value is the identity rotation. Operations that rotate or blend expect unit length.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    constexpr Quat() = default;
    constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    // Compares components, so q and -q differ here although they are the same rotation; angle()
    // treats them as equal.
    constexpr bool operator==(const Quat&) const = default;

    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    // The axis may have any length except zero. The half angle goes into the components: 90
    // degrees about Y gives (0, 0.7071, 0, 0.7071).
    static Quat angleAxis(float degrees, Vec3 axis) {
        Vec3 n = axis.normalized();
        float h = degrees * kDeg2Rad * 0.5f;
        float s = std::sin(h);
        return {n.x * s, n.y * s, n.z * s, std::cos(h)};
    }
    // Euler angles in degrees, applied as Z, then X, then Y (the usual game-engine order).
    static Quat euler(Vec3 deg) {
        // An angle of zero takes no sine and cosine: sin(+-0) = +-0 and cos(+-0) = 1, the same values to
        // the bit (a part turned about one axis has two such angles, and animators pose many parts a frame).
        auto about = [](float degrees, Vec3 n) {  // angleAxis on a unit axis
            float h = degrees * kDeg2Rad * 0.5f;
            if (h == 0) return Quat{n.x * h, n.y * h, n.z * h, 1.0f};
            float s = std::sin(h);
            return Quat{n.x * s, n.y * s, n.z * s, std::cos(h)};
        };
        // The rightmost factor acts first. eulerAngles() undoes exactly this order, so the two
        // must change together.
        return about(deg.y, {0, 1, 0}) * about(deg.x, {1, 0, 0}) * about(deg.z, {0, 0, 1});
    }
    static Quat euler(float x, float y, float z) { return euler(Vec3{x, y, z}); }
    // Rotation whose forward (+Z) looks along dir with the given up.
    static Quat lookRotation(Vec3 dir, Vec3 up = Vec3::up());

    // a * b turns by b first and then by a; swapping them generally gives another rotation.
    constexpr Quat operator*(Quat q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    // Rotates v with two cross products instead of building a matrix; correct only for a unit
    // quaternion. For 90 degrees about Y and v = (0,0,1), t is (1.4142, 0, 0), t * w adds (1,0,0)
    // and the last cross product adds (0,0,-1), leaving (1,0,0).
    constexpr Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        Vec3 t = cross(u, v) * 2.0f;
        return v + t * w + cross(u, t);
    }
    // Equals the inverse only at unit length, and then saves the division that inverse() makes.
    constexpr Quat conjugate() const { return {-x, -y, -z, w}; }
    // Dividing by the squared length makes this hold for quaternions that are not unit length: one
    // of length 2 gives one of length 0.5. A zero quaternion gives the identity.
    Quat inverse() const {
        float n = x * x + y * y + z * z + w * w;
        return n > 0 ? Quat{-x / n, -y / n, -z / n, w / n} : identity();
    }
    // Falls back to the identity, not to zero as Vec3 does, so the result is still a usable
    // rotation.
    Quat normalized() const {
        float n = std::sqrt(x * x + y * y + z * z + w * w);
        return n > 1e-12f ? Quat{x / n, y / n, z / n, w / n} : identity();
    }
    // Euler angles in degrees, each in [0, 360).
    Vec3 eulerAngles() const;
};

// For unit quaternions this is the cosine of half the angle between them, negative when they lie
// on opposite signs of the same or a near rotation.
inline float dot(Quat a, Quat b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
// t is clamped to 0..1, unlike in lerp, and the shorter way round is taken.
Quat slerp(Quat a, Quat b, float t);
// Angle in degrees between two rotations.
float angle(Quat a, Quat b);

// Column-major 4x4 matrix (m[col*4 + row]), as OpenGL wants it.
struct Mat4 {
    // Starts as the identity, which ortho, lookAt and the singular case of inverse() rely on: they
    // write only the entries that differ, or none.
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    static Mat4 identity() { return {}; }
    static Mat4 trs(Vec3 t, Quat r, Vec3 s);
    // zNear and zFar are positive distances in front of the camera and must differ; aspect is
    // width over height.
    static Mat4 perspective(float fovYDeg, float aspect, float zNear, float zFar);
    static Mat4 ortho(float l, float r, float b, float t, float n, float f);
    static Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up);
    // The right-hand matrix is applied first, so a parent's matrix goes on the left of its
    // child's.
    Mat4 operator*(const Mat4& o) const;
    Vec3 transformPoint(Vec3 p) const;
    // inverse().transformPoint(p), to the bit, without working out the inverse's last row.
    Vec3 inverseTransformPoint(Vec3 p) const;
    Vec3 transformVector(Vec3 v) const;
    // Gives the identity for a singular matrix and reports no error.
    Mat4 inverse() const;
    // Where the matrix sends the origin.
    Vec3 translation() const { return {m[12], m[13], m[14]}; }
};

// Returns target itself once it is within reach, so repeated steps end exactly on it: from 0 to 10
// by 3 gives 3, 6, 9, 10. maxDelta should not be negative, as that moves away from target.
inline float moveTowards(float cur, float target, float maxDelta) {
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}

// At most maxDelta closer to target, never past it.
inline Vec3 moveTowards(Vec3 cur, Vec3 target, float maxDelta) {
    Vec3 d = target - cur;
    float len = d.length();
    // The zero test matters for a negative maxDelta, where the first test fails even at the target
    // and the division below would be by zero.
    if (len <= maxDelta || len == 0) return target;
    // Scales the whole offset, so the path is straight and the speed does not depend on direction.
    // From the origin to (3,0,4) with maxDelta 1, len is 5 and the step is (0.6, 0, 0.8).
    return cur + d * (maxDelta / len);
}

}  // namespace bw
