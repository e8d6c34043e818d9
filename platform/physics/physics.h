// Rigid bodies, colliders, trigger volumes, contacts and ray casts, on Bullet.
//
// PhysicsWorld is an engine system: one per engine, one Bullet world per scene (a fresh one after
// every scene change, so a level plays the same way whatever came before it). It is stepped from
// the engine's fixed steps with exactly one step of fixedDeltaTime: a time scale of 0 runs no fixed
// step and so stops it. Add it before creating objects:
// engine.addSystem(std::make_unique<PhysicsWorld>(engine)).
//
// Components:
//   Rigidbody          a moving body; colliders on its object and its children (down to the next
//                      Rigidbody) form one compound body
//   CharacterJoint     joins its object's Rigidbody to another one at an anchor, with a cone of
//                      swing about a twist axis and a twist range (a ragdoll's limbs)
//   BoxCollider, SphereCollider, CapsuleCollider, CylinderCollider, MeshCollider
//                      shapes; a collider with no Rigidbody above it is static (moving its
//                      transform moves it, kinematic-style); `isTrigger` makes it a trigger volume
//
// Contacts are found in each step and delivered right after it, on the main thread, to the
// active and enabled components of both objects (a collider on a child of a body reports to the
// child's object and to the body's object): OnTriggerEnter/Exit and OnCollisionEnter/Exit, with
// Contact::other = the object of the other side's collider. Triggers report non-trigger colliders
// (two triggers never report each other) when at least one side belongs to a Rigidbody; collisions
// need at least one side to be a moving (non-kinematic) body.
//
// Every enter is followed by exactly one exit. When a collider leaves the world while touching
// something (disabled, its object deactivated or destroyed, its Rigidbody changing), the contact
// ends at once: the other side, if it is still there, gets its exit call right then; the side that
// is going away gets no exit call and no later call for that contact. When a component takes the
// other side away inside its own enter call (the bus picking up a star), the components of its
// object that had heard the enter get the exit at once and the rest hear neither. Calls for one
// step go in a fixed order: exits, then enters, each by the colliders' registration order; the
// lower-registered side of a pair hears first. Contacts are those Bullet found at the start of the
// step, so they are at most one step late.
//
// Layers and tags are the scene object's. The world holds a 32x32 layer collision matrix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

namespace bw {

class Rigidbody;
class Collider;

namespace physics::detail {
struct WorldImpl;
struct Access;
}  // namespace physics::detail

// How AddForce and AddTorque read their argument.
enum class ForceMode {
    Force,           // N (N*m): spread over the next step, scaled by the mass
    Acceleration,    // m/s^2 (rad/s^2): spread over the next step, independent of the mass
    Impulse,         // N*s (N*m*s): all at once, scaled by the mass
    VelocityChange,  // m/s (rad/s): all at once, independent of the mass
};

struct RaycastHit {
    SceneObject* object = nullptr;   // the object of the collider hit
    Collider* collider = nullptr;    // the collider hit
    Rigidbody* rigidbody = nullptr;  // the body that collider belongs to, null for a static one
    Vec3 point;                      // where the ray met the surface, world space, m
    Vec3 normal;                     // surface normal there, unit length
    float distance = 0;              // from the ray's origin, m
};

// ---------------------------------------------------------------------------------------------
// The world

class PhysicsWorld : public System {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of an engine; null when none was added.
    static PhysicsWorld* of(Engine& engine);
    // The world of an engine, added now when there is none.
    static PhysicsWorld& install(Engine& engine);

    Engine& engine() const { return engine_; }

    Vec3 gravity() const;  // m/s^2
    void setGravity(Vec3 g);

    // Whether objects on layers a and b touch (the matrix is symmetric; everything touches at first).
    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const;

    // The closest collider along the ray within maxDistance, on a layer in layerMask (bit n =
    // layer n). Triggers are skipped unless hitTriggers; colliders of ignoreBody are skipped.
    bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit, uint32_t layerMask = ~0u,
                 bool hitTriggers = false, const Rigidbody* ignoreBody = nullptr);

    // Colliders touching (or inside) the given collider after the last step, into out (at most
    // capacity of them); returns how many there are in all.
    size_t contactsOf(const Collider& collider, Collider** out, size_t capacity) const;

    // One step of dt seconds: what the fixed step calls. Contacts are delivered before it returns.
    void step(float dt);
    uint64_t stepCount() const { return steps_; }

    // System hooks.
    void frameStart(Engine&) override;
    void fixedStep(Engine&, float dt) override;
    void tweens(Engine&) override;  // after the frame's steps and updates: smooth the interpolated bodies
    void sceneUnloading(Engine&) override;

private:
    friend struct physics::detail::Access;
    friend struct physics::detail::WorldImpl;
    friend class Rigidbody;
    friend class Collider;
    friend class CharacterJoint;
    Engine& engine_;
    std::unique_ptr<physics::detail::WorldImpl> impl_;
    uint64_t steps_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Bodies

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }  // kg
    void setMass(float kg);
    float drag() const { return drag_; }  // linear damping, 1/s
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }  // angular damping, 1/s
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    // A kinematic body is moved by its transform only; switching it on stops the body where it is.
    bool isKinematic() const { return kinematic_; }
    void setIsKinematic(bool on);
    // Smooth motion between physics steps: after the frame's steps, the transform is carried on by
    // the body's velocity over the time left until the next step (what frames without a step of
    // their own show). The physics itself is not changed by it.
    bool interpolate() const { return interpolate_; }
    void setInterpolate(bool on) { interpolate_ = on; }
    // Where the mass is centred, in the object's own axes from its origin, m.
    Vec3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(Vec3 local);
    Vec3 worldCenterOfMass() const;

    Vec3 velocity() const;  // of the centre of mass, m/s
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // world axes, rad/s
    void setAngularVelocity(Vec3 w);
    // Velocity of a world point moving with the body, m/s.
    Vec3 GetPointVelocity(Vec3 worldPoint) const;

    // Forces and impulses act in the next step (world axes, or the body's own for the Relative ones).
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);

    // Moves the body's object (a kinematic body carries what it pushes along with it).
    void MovePosition(Vec3 position);
    void MoveRotation(Quat rotation);

    bool IsSleeping() const;
    void WakeUp();

    static void fields(Fields<Rigidbody>& f);
    void OnBuilt() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend struct physics::detail::Access;
    friend struct physics::detail::WorldImpl;
    friend class PhysicsWorld;
    void changed();
    void accumulate(Vec3 linear, Vec3 angular, ForceMode mode);

    float mass_ = 1;             // kg
    float drag_ = 0;             // linear damping, 1/s
    float angularDrag_ = 0.05f;  // angular damping, 1/s
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool interpolate_ = false;
    Vec3 centerOfMass_;  // object axes from its origin, m

    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
};

// ---------------------------------------------------------------------------------------------
// Colliders

enum class ColliderShape : uint8_t { Box, Sphere, Capsule, Cylinder, Mesh };

class Collider : public Component {
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on);
    Vec3 center() const { return center_; }  // shape centre in the object's own axes, m
    void setCenter(Vec3 c);
    // The body this collider is part of; null while it is static or not in a world.
    Rigidbody* attachedRigidbody() const;
    virtual ColliderShape shape() const = 0;

    void OnBuilt() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    // Rebuilds the shape before the next step (after a size change).
    void shapeChanged();

    bool isTrigger_ = false;
    Vec3 center_;  // object axes, m

private:
    friend struct physics::detail::Access;
    friend struct physics::detail::WorldImpl;
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
};

class BoxCollider : public Collider {
public:
    Vec3 size() const { return size_; }  // full extent along the object's axes, m
    void setSize(Vec3 s);
    ColliderShape shape() const override { return ColliderShape::Box; }
    static void fields(Fields<BoxCollider>& f);

private:
    Vec3 size_{1, 1, 1};  // m
};

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }  // m
    void setRadius(float r);
    ColliderShape shape() const override { return ColliderShape::Sphere; }
    static void fields(Fields<SphereCollider>& f);

private:
    float radius_ = 0.5f;  // m
};

// Capsule and cylinder lie along one of the object's axes: direction 0 = x, 1 = y, 2 = z.
class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }  // m
    float height() const { return height_; }  // end to end, caps included, m
    int direction() const { return direction_; }
    void setRadius(float r);
    void setHeight(float h);
    void setDirection(int axis);
    ColliderShape shape() const override { return ColliderShape::Capsule; }
    static void fields(Fields<CapsuleCollider>& f);

private:
    float radius_ = 0.5f;  // m
    float height_ = 2;     // m
    int direction_ = 1;    // axis index
};

class CylinderCollider : public Collider {
public:
    float radius() const { return radius_; }  // m
    float height() const { return height_; }  // m
    int direction() const { return direction_; }
    void setRadius(float r);
    void setHeight(float h);
    void setDirection(int axis);
    ColliderShape shape() const override { return ColliderShape::Cylinder; }
    static void fields(Fields<CylinderCollider>& f);

private:
    float radius_ = 0.5f;  // m
    float height_ = 2;     // m
    int direction_ = 1;    // axis index
};

// A triangle mesh. Static meshes collide exactly; on a Rigidbody the mesh's convex hull is used.
// Either a primitive named like the renderer's meshes, centred on the object and `size` across:
//   "box"       a box
//   "wedge"     a ramp: the full box base at -y/2, rising from the low edge at -z/2 to a vertical
//               back face of full height at +z/2 (driving along +z climbs it)
//   "plane"     a flat quad at y = 0 spanning x and z (size.y is ignored)
//   "cylinder"  along y, size.x (and size.z) across, size.y tall
// or explicit `vertices` (object axes, m) and `indices` (three per triangle) when `mesh` is "".
class MeshCollider : public Collider {
public:
    const std::string& mesh() const { return mesh_; }
    Vec3 size() const { return size_; }  // m
    void setMesh(std::string name, Vec3 size);
    void setTriangles(std::vector<Vec3> vertices, std::vector<int> indices);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<int>& indices() const { return indices_; }
    ColliderShape shape() const override { return ColliderShape::Mesh; }
    static void fields(Fields<MeshCollider>& f);

private:
    std::string mesh_ = "box";
    Vec3 size_{1, 1, 1};          // m
    std::vector<Vec3> vertices_;  // object axes, m
    std::vector<int> indices_;
};

// ---------------------------------------------------------------------------------------------
// Joints

// Joins the Rigidbody on its own object to connectedBody at `anchor` (own object axes, m). The
// twist axis (`axis`, own object axes) may swing within a cone of swingLimit degrees of where it
// was and turn about itself within +-twistLimit degrees; the rest pose is the placement of both
// bodies when the joint is enabled. Joined bodies do not collide with each other. A joint acts
// while both bodies are in the world and at least one of them moves (two kinematic bodies cost
// nothing).
class CharacterJoint : public Component {
public:
    Ref<Rigidbody> connectedBody;
    Vec3 anchor;            // own object axes, m
    Vec3 axis{0, -1, 0};    // twist axis, own object axes
    float swingLimit = 30;  // degrees
    float twistLimit = 20;  // degrees

    static void fields(Fields<CharacterJoint>& f);
    void OnEnable() override;
    void OnDisable() override;

    // The twist axis in world axes now, and where it was in the rest pose (relative to the
    // connected body, turned with it).
    Vec3 worldAxis() const;
    Vec3 restWorldAxis() const;

private:
    friend struct physics::detail::WorldImpl;
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
    Vec3 restAxisInConnected_;  // the twist axis in the connected body's object axes at rest
};

// Registers every component class of this module for content files.
void registerPhysicsTypes(ComponentRegistry& registry);

}  // namespace bw
