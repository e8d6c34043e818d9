// Drops a copy of a template from the sky at a random spot of the course, again and again.
#pragma once

#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/pool.h"

class spawner : public bw::Component {
public:
    bw::TemplateRef ObjectToSpawn;  // what is dropped
    float spawnTime = 2.0f;         // s of game time between two drops

    static constexpr float kDropHeight = 200.0f;    // m; height the copies start at
    static constexpr int kMinX = -250, kMaxX = 80;  // m; x range of a drop, the top excluded
    static constexpr int kMinZ = -80, kMaxZ = 320;  // m; z range of a drop, the top excluded
    // Copies made when the level starts: enough for every drop still falling or blowing up (a meteor
    // takes about ten seconds to come down at one drop every two seconds); more are made if needed.
    static constexpr size_t kPooled = 8;
    // A drop that misses the ground goes back to the copies as well, checked at each drop: one that
    // came to rest without blowing up (on a roof, a ramp), fell below the course, or is still out long
    // after any fall ends (riding on something). One blowing up is left to finish.
    static constexpr float kRestSpeed = 0.1f;    // m/s; slower than this after kRestAfter s is at rest
    static constexpr float kRestAfter = 2.0f;    // s after its drop
    static constexpr float kLostBelow = -50.0f;  // m; the course is at 0
    static constexpr float kLostAfter = 40.0f;   // s after its drop (a fall takes about ten)

    void Start() override;
    // One drop at a random spot.
    void dropBomb();

    static void fields(bw::Fields<spawner>& f) {
        f("ObjectToSpawn", &spawner::ObjectToSpawn);
        f("spawnTime", &spawner::spawnTime);
    }
    static void methods(bw::Methods<spawner>& m) { m("dropBomb", &spawner::dropBomb); }

private:
    bw::Routine spawnLoop();
    void handBackMissed();
    bw::ObjectPool pool_;  // the copies, made once from the template and reused
    struct Drop {
        bw::Ref<bw::SceneObject> copy;
        double at = 0;  // s of game time it was last dropped
    };
    std::vector<Drop> drops_;  // one per copy ever dropped, reused with it
};
