/*
 * One endless routine, begun at start, moves the object a step per frame and swaps ends on
 * arrival.
 */
#include "traffic/Moving.h"

void Moving::Start() { StartRoutine(shuttle()); }

bw::Routine Moving::shuttle() {
    for (;;) {
        bw::SceneObject* target = isFirstPosReached ? pos1.get() : pos2.get();
        if (target) {
            bw::Transform& t = transform();
            // Exactly zero is reachable because moveTowards lands on the target instead of
            // overshooting.
            if (bw::distance(t.position(), target->transform().position()) <= 0) {
                isFirstPosReached = !isFirstPosReached;
                target = isFirstPosReached ? pos1.get() : pos2.get();
            }
            if (target) {
                const bw::Vec3 to = target->transform().position();
                t.setPosition(bw::moveTowards(t.position(), to, speed * engine().time().deltaTime));
                // On arrival no direction is left to face.
                if (bw::distance(t.position(), to) > 0) t.LookAt(to);
            }
        }
        co_await bw::EndOfFrame();
    }
}
