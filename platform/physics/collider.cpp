/*
 * Ties collider components to their places in the physics world and passes on changes of shape. A
 * collider takes a slot when it is built, is registered under it while enabled, and gives it back
 * when destroyed. The setters store the new value and call shapeChanged(), which marks either the
 * body or the collider's own object for rebuilding, so no Bullet shape is touched here.
 */
#include <algorithm>

#include "platform/physics/detail/world_impl.h"

namespace bw {

using namespace physics::detail;

Collider::~Collider() {
    if (world_ && slot_ >= 0) world_->impl_->releaseCollider(slot_);
}

// As a body's: its place is taken when it is built.
void Collider::OnBuilt() {
    if (!world_) world_ = PhysicsWorld::of(engine());
    if (world_ && slot_ < 0) slot_ = world_->impl_->allocCollider(*this);
}

void Collider::OnEnable() {
    if (!world_) world_ = PhysicsWorld::of(engine());
    if (!world_) {
        engine().log().warning(type().name + " on " + gameObject()->path() +
                               ": the engine has no PhysicsWorld");
        return;
    }
    // Still without a slot if no world was found when the collider was built, so the place is
    // taken now; registering needs one.
    if (slot_ < 0) slot_ = world_->impl_->allocCollider(*this);
    world_->impl_->registerCollider(slot_);
}

void Collider::OnDisable() {
    if (world_ && slot_ >= 0) world_->impl_->unregisterCollider(slot_);
}

void Collider::OnDestroy() {
    if (world_ && slot_ >= 0) {
        int s = slot_;
        // Forgotten before the release, so the destructor does not release the slot a second time,
        // and calls that come back here meanwhile find the collider already without a place.
        slot_ = -1;
        world_->impl_->releaseCollider(s);
    }
}

// Null while the collider is not registered (serial 0) and also when it is registered but belongs
// to no body.
Rigidbody* Collider::attachedRigidbody() const {
    if (!world_ || slot_ < 0) return nullptr;
    const ColliderSlot& cs = world_->impl_->colliders[slot_];
    return cs.serial != 0 && cs.body >= 0 ? world_->impl_->bodies[cs.body].rb : nullptr;
}

void Collider::setIsTrigger(bool on) {
    if (on == isTrigger_) return;
    isTrigger_ = on;
    if (!world_ || slot_ < 0 || world_->impl_->colliders[slot_].serial == 0) return;
    // A trigger is an object of its own, a solid part of a body is not: register it again.
    world_->impl_->unregisterCollider(slot_);
    // Both are tested after the unregistering, so a collider that lost its slot or was disabled in
    // the meantime is not put back.
    if (slot_ >= 0 && isActiveAndEnabled()) world_->impl_->registerCollider(slot_);
}

void Collider::setCenter(Vec3 c) {
    center_ = c;
    shapeChanged();
}

void Collider::shapeChanged() {
    if (!world_ || slot_ < 0) return;
    WorldImpl& w = *world_->impl_;
    ColliderSlot& cs = w.colliders[slot_];
    // Set even while the collider is unregistered; only the marking of a body or object below
    // needs a registration.
    cs.shapeDirty = true;
    if (cs.serial == 0) return;
    // A solid collider is part of its body's shape, so the whole body is marked. A trigger, or a
    // collider without a body, has an object of its own and leaves the body alone.
    if (cs.body >= 0 && !isTrigger_)
        w.markBodyDirty(cs.body);
    else
        w.markColliderDirty(slot_);
}

void BoxCollider::fields(Fields<BoxCollider>& f) {
    f("isTrigger", &BoxCollider::isTrigger_);
    f("center", &BoxCollider::center_);
    f("size", &BoxCollider::size_);
}
void BoxCollider::setSize(Vec3 s) {
    size_ = s;
    shapeChanged();
}

void SphereCollider::fields(Fields<SphereCollider>& f) {
    f("isTrigger", &SphereCollider::isTrigger_);
    f("center", &SphereCollider::center_);
    f("radius", &SphereCollider::radius_);
}
void SphereCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void CapsuleCollider::fields(Fields<CapsuleCollider>& f) {
    f("isTrigger", &CapsuleCollider::isTrigger_);
    f("center", &CapsuleCollider::center_);
    f("radius", &CapsuleCollider::radius_);
    f("height", &CapsuleCollider::height_);
    f("direction", &CapsuleCollider::direction_);
}
void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}
void CapsuleCollider::setHeight(float h) {
    height_ = h;
    shapeChanged();
}
void CapsuleCollider::setDirection(int axis) {
    // The axis is an index from 0 to 2, and others go to the nearest end: 5 becomes 2 and -1
    // becomes 0.
    direction_ = std::clamp(axis, 0, 2);
    shapeChanged();
}

void CylinderCollider::fields(Fields<CylinderCollider>& f) {
    f("isTrigger", &CylinderCollider::isTrigger_);
    f("center", &CylinderCollider::center_);
    f("radius", &CylinderCollider::radius_);
    f("height", &CylinderCollider::height_);
    f("direction", &CylinderCollider::direction_);
}
void CylinderCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}
void CylinderCollider::setHeight(float h) {
    height_ = h;
    shapeChanged();
}
void CylinderCollider::setDirection(int axis) {
    direction_ = std::clamp(axis, 0, 2);
    shapeChanged();
}

void MeshCollider::fields(Fields<MeshCollider>& f) {
    f("isTrigger", &MeshCollider::isTrigger_);
    f("center", &MeshCollider::center_);
    f("mesh", &MeshCollider::mesh_);
    f("size", &MeshCollider::size_);
    f("vertices", &MeshCollider::vertices_);
    f("indices", &MeshCollider::indices_);
}
void MeshCollider::setMesh(std::string name, Vec3 size) {
    mesh_ = std::move(name);
    size_ = size;
    shapeChanged();
}
void MeshCollider::setTriangles(std::vector<Vec3> vertices, std::vector<int> indices) {
    // Dropped so that the collider does not name a mesh beside its own triangles. setMesh() does
    // not do the reverse: it leaves vertices and indices as they are.
    mesh_.clear();
    vertices_ = std::move(vertices);
    indices_ = std::move(indices);
    shapeChanged();
}

}  // namespace bw
