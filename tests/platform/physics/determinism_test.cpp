// The same inputs and seed give the same world, bit for bit.
#include "tests/platform/physics/physics_fixture.h"
#include "tests/support/transform_hash.h"

using namespace bw;

namespace {

// A pile of crates and balls knocked about by seeded pushes; returns the hash of every transform.
uint64_t runPile(uint64_t seed, int stepsToRun) {
    Engine engine(EngineOptions{true, seed});
    PhysicsWorld::install(engine);
    SceneObject* g = engine.CreateObject("Ground");
    g->transform().setPosition({0, -0.5f, 0});
    g->AddComponent<BoxCollider>()->setSize({60, 1, 60});
    SceneObject* ramp = engine.CreateObject("Ramp");
    ramp->transform().setPosition({6, 0.5f, 0});
    ramp->AddComponent<MeshCollider>()->setMesh("wedge", {4, 1, 6});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 24; ++i) {
        SceneObject* o = engine.createUnbuilt(std::string("B").append(std::to_string(i)), nullptr);
        o->transform().setPosition(
            {static_cast<float>(i % 4) * 1.1f - 2, 0.5f + static_cast<float>(i / 4) * 1.05f, 0});
        if (i % 3 == 0)
            o->AddComponent<SphereCollider>()->setRadius(0.5f);
        else
            o->AddComponent<BoxCollider>();
        auto* rb = o->AddComponent<Rigidbody>();
        rb->setMass(1.0f + static_cast<float>(i % 5));
        engine.finishBuild(o);
        bodies.push_back(rb);
    }
    for (int s = 0; s < stepsToRun; ++s) {
        if (s % 50 == 0) {
            Rigidbody* rb = bodies[static_cast<size_t>(engine.random().Range(0, 24))];
            Vec3 push{engine.random().Range(-8.0f, 8.0f), engine.random().Range(0.0f, 6.0f),
                      engine.random().Range(-8.0f, 8.0f)};
            rb->AddForce(push, ForceMode::VelocityChange);
        }
        engine.step(engine.time().fixedDeltaTime);
    }
    test::TransformHash h;
    for (Rigidbody* rb : bodies) h.add(rb->transform());
    return h.value();
}

TEST(PhysicsDeterminism, TwoRunsWithTheSameSeedEndBitIdentical) {
    uint64_t a = runPile(7, 3000);
    uint64_t b = runPile(7, 3000);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, runPile(8, 3000)) << "the pushes do depend on the seed";
    // The same in the debug (sanitized, -O0) and the release (-O3) build with g++ 12 and Debian's
    // Bullet 3.24. A change here means the simulation changed: check why, then take the new value.
    EXPECT_EQ(a, test::committedHash(14103759725068978936ull, 5482426845219824361ull))
        << "hash on this compiler and these flags";
    RecordProperty("hash", std::to_string(a));
}

}  // namespace
