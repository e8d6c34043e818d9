// The physics components from content files: every field by its name, and the bodies work.
#include "platform/content/content.h"
#include "tests/platform/physics/physics_fixture.h"

using namespace bw;
using bw::test::PhysicsTest;

namespace {

using PhysicsContentTest = PhysicsTest;

// Builds a small yard from inline JSON and checks it in two ways: by reading fields back from the
// components, and by letting the crate fall and casting rays at the post, which shows that sizes
// and centres reached the physics world.
TEST_F(PhysicsContentTest, ComponentsLoadWithTheirFieldsAndSimulate) {
    ComponentRegistry registry;
    // Registered before the template is read, so that the type names in the JSON can be looked up.
    registerPhysicsTypes(registry);
    ContentLibrary lib(engine, registry, "unused");
    auto tpl = lib.templateFromString(R"({"root": {"name": "Yard", "children": [
        {"name": "Ground", "components": [{"type": "MeshCollider", "mesh": "plane", "size": [50, 1, 50]}]},
        {"name": "Crate", "position": [0, 4, 0], "layer": 5, "components": [
            {"type": "Rigidbody", "mass": 40, "drag": 0.1, "angularDrag": 0.2, "useGravity": true,
             "isKinematic": false, "centerOfMass": [0, -0.2, 0]},
            {"type": "BoxCollider", "size": [1, 1, 2], "center": [0, 0.5, 0]}]},
        {"name": "Post", "position": [5, 0, 0], "components": [
            {"type": "CapsuleCollider", "radius": 0.3, "height": 3, "direction": 1, "center": [0, 1.5, 0]},
            {"type": "CylinderCollider", "radius": 0.5, "height": 0.2, "direction": 1},
            {"type": "SphereCollider", "radius": 0.4, "center": [0, 3.4, 0], "isTrigger": true}]},
        {"name": "Tri", "position": [-5, 0, 0], "components": [
            {"type": "MeshCollider", "mesh": "", "vertices": [[0, 0, 0], [1, 0, 0], [0, 1, 0]],
             "indices": [0, 1, 2]}]}
    ]}})",
                                      "yard");
    SceneObject* yard = engine.Instantiate(TemplateRef{"yard", tpl});
    ASSERT_NE(yard, nullptr);
    auto* rb = yard->transform().Find("Crate")->gameObject().GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_FLOAT_EQ(rb->mass(), 40);
    EXPECT_FLOAT_EQ(rb->drag(), 0.1f);
    // Compared exactly, so the parsed -0.2 must come out as the same float as the literal.
    EXPECT_EQ(rb->centerOfMass(), (Vec3{0, -0.2f, 0}));
    auto* post = &yard->transform().Find("Post")->gameObject();
    EXPECT_FLOAT_EQ(post->GetComponent<CapsuleCollider>()->height(), 3);
    EXPECT_TRUE(post->GetComponent<SphereCollider>()->isTrigger());
    auto* tri = yard->transform().Find("Tri")->gameObject().GetComponent<MeshCollider>();
    EXPECT_EQ(tri->indices().size(), 3u);
    // 3 s, while the crate's 4 m fall takes about one, so it has come to rest.
    steps(150);
    // The box is 1 m high, so its underside is level with the crate's origin, which therefore ends
    // at the ground's y = 0.
    EXPECT_NEAR(rb->transform().position().y, 0, 0.03f)
        << "the box's centre is half a metre above its origin";
    RaycastHit hit;
    // Triggers are let through here: the sphere tops out at 3.4 + 0.4 = 3.8, above the capsule.
    ASSERT_TRUE(world->Raycast({5, 10, 0}, {0, -1, 0}, 20, hit, ~0u, true));
    EXPECT_EQ(hit.collider, post->GetComponent<SphereCollider>());
    // With the default arguments the trigger is passed over and the ray goes on to the capsule.
    // Its centre at 1.5 plus half its height of 3 puts the top at y = 3, which also shows that the
    // height includes the round caps.
    ASSERT_TRUE(world->Raycast({5, 10, 0}, {0, -1, 0}, 20, hit));
    EXPECT_EQ(hit.collider, post->GetComponent<CapsuleCollider>());
    EXPECT_NEAR(hit.point.y, 3, 1e-3f);
}

}  // namespace
