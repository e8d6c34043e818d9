// Drops a copy of a template from the sky at a random spot of the course, again and again.
#pragma once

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
    bw::ObjectPool pool_;  // the copies, made once from the template and reused
};
