/*
 * Registers enabled cameras with the render world and converts between world, viewport and screen
 * coordinates. The conversions share one convention: viewport coordinates run from 0 to 1, and
 * depth is measured along the camera's forward axis, not along the ray.
 */
#include <cmath>

#include "render.h"

namespace bw {

void Camera::fields(Fields<Camera>& f) {
    f("fieldOfView", &Camera::fieldOfView);
    f("nearClip", &Camera::nearClip);
    f("farClip", &Camera::farClip);
    f("clearFlags", &Camera::clearFlags, {{"Sky", 0}, {"SolidColor", 1}});
    f("backgroundColor", &Camera::backgroundColor);
    f("depth", &Camera::depth);
}

void Camera::OnEnable() { RenderWorld::of(engine()).add(this); }

void Camera::OnDisable() {
    if (auto* w = RenderWorld::find(engine())) w->remove(this);
}

Camera* Camera::main(Engine& engine) {
    RenderWorld* w = RenderWorld::find(engine);
    return w ? w->activeCamera() : nullptr;
}

float Camera::aspect() const {
    const SharedState& s = engine().shared();
    return s.screenHeight > 0 ? static_cast<float>(s.screenWidth) / static_cast<float>(s.screenHeight) : 1.0f;
}

// The rows are the camera's right, up and negated forward axes, since the projection looks down
// -z; the last column moves the camera to the origin. A point 10 m straight ahead gets view z =
// -10.
Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    Vec3 c = t.position();
    Quat q = t.rotation();
    Vec3 r = q * Vec3::right(), u = q * Vec3::up(), f = q * Vec3::forward();
    Mat4 v;
    v.m[0] = r.x, v.m[4] = r.y, v.m[8] = r.z, v.m[12] = -dot(r, c);
    v.m[1] = u.x, v.m[5] = u.y, v.m[9] = u.z, v.m[13] = -dot(u, c);
    v.m[2] = -f.x, v.m[6] = -f.y, v.m[10] = -f.z, v.m[14] = dot(f, c);
    v.m[3] = 0, v.m[7] = 0, v.m[11] = 0, v.m[15] = 1;
    return v;
}

Mat4 Camera::projectionMatrix() const {
    // Keeps 0 < near < far, as the perspective division needs: nearClip 0 becomes 0.001.
    float n = std::max(nearClip, 1e-3f);
    float f = std::max(farClip, n + 1e-2f);
    return Mat4::perspective(fieldOfView, aspect(), n, f);
}

namespace {
// Direction through a viewport point, in world space, with unit length along the camera's forward.
Vec3 throughViewport(const Camera& cam, Vec2 vp) {
    // With a 90 degree field of view and aspect 2, viewport (1, 0.5) gives the local direction (2,
    // 0, 1).
    float t = std::tan(cam.fieldOfView * kDeg2Rad * 0.5f);
    float x = (vp.x * 2 - 1) * t * cam.aspect();
    float y = (vp.y * 2 - 1) * t;
    Quat q = cam.transform().rotation();
    return q * Vec3{x, y, 1};
}
Vec2 toViewport(const Camera& cam, Vec2 screen) {
    const SharedState& s = cam.engine().shared();
    return {screen.x / static_cast<float>(std::max(1, s.screenWidth)),
            screen.y / static_cast<float>(std::max(1, s.screenHeight))};
}
}  // namespace

CameraRay Camera::ViewportPointToRay(Vec2 viewport) const {
    Vec3 d = throughViewport(*this, viewport);
    CameraRay ray;
    ray.origin = transform().position() + d * nearClip;
    ray.direction = d.normalized();
    return ray;
}

CameraRay Camera::ScreenPointToRay(Vec2 screen) const {
    return ViewportPointToRay(toViewport(*this, screen));
}

// The returned z is the depth, negative behind the camera, where x and y come out mirrored, so
// callers must check it. With a 90 degree view on 800 x 400, a point 10 m ahead and 10 m right has
// ndcX 10 / (10 * 1 * 2) = 0.5 and lands at x = 600.
Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    const Transform& tr = transform();
    Quat inv = tr.rotation().inverse();
    Vec3 e = inv * (world - tr.position());
    float t = std::tan(fieldOfView * kDeg2Rad * 0.5f);
    float z = e.z;
    float zs = std::fabs(z) > 1e-6f ? z : 1e-6f;
    float ndcX = e.x / (zs * t * aspect());
    float ndcY = e.y / (zs * t);
    const SharedState& s = engine().shared();
    return {(ndcX * 0.5f + 0.5f) * static_cast<float>(s.screenWidth),
            (ndcY * 0.5f + 0.5f) * static_cast<float>(s.screenHeight), z};
}

// Undoes WorldToScreenPoint when screen.z is the depth it returned.
Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec3 d = throughViewport(*this, toViewport(*this, {screen.x, screen.y}));
    return transform().position() + d * screen.z;
}

}  // namespace bw
