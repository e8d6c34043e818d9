#include "spawner.h"

#include "platform/physics/physics.h"

void spawner::Start() {
    if (ObjectToSpawn) pool_.setup(engine(), ObjectToSpawn, kPooled);
    StartRoutine(spawnLoop());
}

bw::Routine spawner::spawnLoop() {
    while (true) {
        co_await bw::Wait(spawnTime);
        dropBomb();
        co_await bw::NextFrame();
    }
}

void spawner::dropBomb() {
    if (!ObjectToSpawn) return;
    auto& random = engine().random();
    float x = static_cast<float>(random.Range(kMinX, kMaxX));
    float z = static_cast<float>(random.Range(kMinZ, kMaxZ));
    if (pool_.size() == 0) pool_.setup(engine(), ObjectToSpawn, 1);  // dropped before Start
    bw::SceneObject* drop = pool_.take(bw::Vec3{x, kDropHeight, z}, bw::Quat::identity());
    // A copy that fell before starts again at rest.
    if (auto* body = drop ? drop->GetComponent<bw::Rigidbody>() : nullptr) {
        body->setVelocity({});
        body->setAngularVelocity({});
    }
}
