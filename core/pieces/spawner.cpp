#include "spawner.h"

void spawner::Start() { StartRoutine(spawnLoop()); }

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
    engine().Instantiate(ObjectToSpawn, bw::Vec3{x, kDropHeight, z}, bw::Quat::identity());
}
