// Character joints: Bullet cone-twist constraints between two of our bodies, put into the Bullet
// world for each step only, so that rebuilding or destroying a body between steps never leaves a
// constraint pointing at it.
#include <algorithm>
#include <cmath>

#include "platform/physics/detail/world_impl.h"

namespace bw {

using namespace physics::detail;

void CharacterJoint::fields(Fields<CharacterJoint>& f) {
    f("connectedBody", &CharacterJoint::connectedBody);
    f("anchor", &CharacterJoint::anchor);
    f("axis", &CharacterJoint::axis);
    f("swingLimit", &CharacterJoint::swingLimit);
    f("twistLimit", &CharacterJoint::twistLimit);
}

void CharacterJoint::OnEnable() {
    if (!world_) world_ = PhysicsWorld::of(engine());
    if (!world_) {
        engine().log().warning("CharacterJoint on " + gameObject()->path() +
                               ": the engine has no PhysicsWorld");
        return;
    }
    if (slot_ < 0) slot_ = world_->impl_->addJoint(*this);
}

void CharacterJoint::OnDisable() {
    if (world_ && slot_ >= 0) world_->impl_->removeJoint(slot_);
    slot_ = -1;
}

Vec3 CharacterJoint::worldAxis() const { return transform().TransformDirection(axis).normalized(); }

Vec3 CharacterJoint::restWorldAxis() const {
    const Rigidbody* other = connectedBody.get();
    return other ? other->transform().TransformDirection(restAxisInConnected_).normalized() : worldAxis();
}

namespace physics::detail {

namespace {

// The centre-of-mass frame of a body from its object's placement now.
btTransform comFrame(const Rigidbody& rb) {
    const Transform& t = rb.transform();
    Quat r = t.rotation();
    return btTransform(bt(r), bt(t.position() + r * rb.centerOfMass()));
}

// A frame at p whose x axis is dir.
btTransform frameAlong(Vec3 p, Vec3 dir) {
    btVector3 x = bt(dir.normalized());
    btVector3 helper = std::fabs(x.y()) < 0.9f ? btVector3(0, 1, 0) : btVector3(1, 0, 0);
    btVector3 z = x.cross(helper).normalized();
    btVector3 y = z.cross(x);
    btMatrix3x3 basis(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z());
    return btTransform(basis, bt(p));
}

float radians(float degrees) { return std::max(degrees, 0.0f) * 3.14159265f / 180.0f; }

}  // namespace

int WorldImpl::addJoint(CharacterJoint& j) {
    int slot;
    if (!freeJoints.empty()) {
        slot = freeJoints.back();
        freeJoints.pop_back();
    } else {
        slot = static_cast<int>(joints.size());
        joints.emplace_back();
        // Room to hand every slot back (a level's figures go together when it ends) without growing.
        freeJoints.reserve(joints.capacity());
    }
    JointSlot& js = joints[static_cast<size_t>(slot)];
    js = JointSlot{};
    js.joint = &j;
    js.own = j.gameObject()->GetComponent<Rigidbody>();
    // The rest pose is how the two bodies are placed now.
    const Transform& t = j.transform();
    const Vec3 pivot = t.TransformPoint(j.anchor);
    const Vec3 dir = t.TransformDirection(j.axis);
    const btTransform jointFrame = frameAlong(pivot, dir.sqrLength() > 0 ? dir : Vec3{0, -1, 0});
    if (const Rigidbody* own = j.gameObject()->GetComponent<Rigidbody>())
        js.frameA = comFrame(*own).inverse() * jointFrame;
    if (const Rigidbody* other = j.connectedBody.get()) {
        js.frameB = comFrame(*other).inverse() * jointFrame;
        j.restAxisInConnected_ = other->transform().InverseTransformDirection(dir);
    }
    return slot;
}

void WorldImpl::removeJoint(int slot) {
    JointSlot& js = joints[static_cast<size_t>(slot)];
    if (js.inWorld && world) world->removeConstraint(js.constraint.get());
    js = JointSlot{};
    freeJoints.push_back(slot);
}

void WorldImpl::jointsIn() {
    for (JointSlot& js : joints) {
        if (!js.joint) continue;
        if (js.idleAt == bodyChanges && js.joint->connectedBody.get() == js.idleOther) continue;
        Rigidbody* own = js.own.get();
        if (!own) {  // none yet, or it went: a body added to the object since counts
            own = js.joint->gameObject()->GetComponent<Rigidbody>();
            js.own = own;
        }
        Rigidbody* other = js.joint->connectedBody.get();
        if (!own || !other || own == other || (own->isKinematic() && other->isKinematic()) ||
            own->world_ != &owner || other->world_ != &owner || own->slot_ < 0 || other->slot_ < 0) {
            js.idleAt = bodyChanges;
            js.idleOther = other;
            continue;
        }
        BodySlot& a = bodies[static_cast<size_t>(own->slot_)];
        BodySlot& b = bodies[static_cast<size_t>(other->slot_)];
        if (parked(a)) unpark(own->slot_);
        if (parked(b)) unpark(other->slot_);
        if (!a.inWorld || !b.inWorld) continue;
        if (!js.constraint || js.a != a.body.get() || js.b != b.body.get()) {
            js.constraint = std::make_unique<btConeTwistConstraint>(*a.body, *b.body, js.frameA, js.frameB);
            js.a = a.body.get();
            js.b = b.body.get();
        }
        const CharacterJoint& j = *js.joint;
        js.constraint->setLimit(radians(j.swingLimit), radians(j.swingLimit), radians(j.twistLimit));
        world->addConstraint(js.constraint.get(), true);
        js.inWorld = true;
    }
}

void WorldImpl::jointsOut() {
    for (JointSlot& js : joints) {
        if (!js.inWorld) continue;
        world->removeConstraint(js.constraint.get());
        js.inWorld = false;
    }
}

}  // namespace physics::detail

}  // namespace bw
