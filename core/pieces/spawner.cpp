/*
 * Drops pooled copies of the template from a coroutine that Start launches. Each dropBomb hands
 * missed drops back, takes a copy, stills its body and stamps its drop time in drops_. The next
 * sweep judges rest and age by those stamps.
 */
#include "spawner.h"

#include "core/pieces/TriggerExplosion.h"
#include "platform/physics/physics.h"

void spawner::Start() {
    drops_.reserve(kPooled);
    if (ObjectToSpawn) pool_.setup(engine(), ObjectToSpawn, kPooled);
    StartRoutine(spawnLoop());
}

bw::Routine spawner::spawnLoop() {
    while (true) {
        co_await bw::Wait(spawnTime);
        dropBomb();
        // Gives up at least one frame per round, even if spawnTime is 0.
        co_await bw::NextFrame();
    }
}

void spawner::dropBomb() {
    if (!ObjectToSpawn) return;
    auto& random = engine().random();
    float x = static_cast<float>(random.Range(kMinX, kMaxX));
    float z = static_cast<float>(random.Range(kMinZ, kMaxZ));
    if (pool_.size() == 0) pool_.setup(engine(), ObjectToSpawn, 1);  // dropped before Start
    // Runs before take, so the copy about to drop is not judged by the time of its previous fall.
    handBackMissed();
    bw::SceneObject* drop = pool_.take(bw::Vec3{x, kDropHeight, z}, bw::Quat::identity());
    if (!drop) return;
    // A copy that fell before starts again at rest.
    if (auto* body = drop->GetComponent<bw::Rigidbody>()) {
        body->setVelocity({});
        body->setAngularVelocity({});
    }
    const double now = engine().time().time;
    // A reused copy gets its old record restamped, which keeps drops_ at one entry per copy.
    for (Drop& d : drops_)
        if (d.copy.get() == drop) {
            d.at = now;
            return;
        }
    drops_.push_back({drop, now});
}

void spawner::handBackMissed() {
    const double now = engine().time().time;
    for (Drop& d : drops_) {
        bw::SceneObject* copy = d.copy.get();
        if (!copy || !copy->activeSelf()) continue;  // gone, or back among the copies
        if (auto* blast = copy->GetComponent<TriggerExplosion>();
            blast && blast->child && blast->child->activeSelf())
            continue;
        const double age = now - d.at;
        const auto* body = copy->GetComponent<bw::Rigidbody>();
        // Low speed alone proves nothing, as a copy starts its fall at zero velocity; it must also
        // be 2 s old.
        const bool resting = body && age >= kRestAfter && body->velocity().length() < kRestSpeed;
        if (resting || copy->transform().position().y < kLostBelow || age >= kLostAfter)
            engine().Destroy(copy);
    }
}
