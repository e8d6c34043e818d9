/*
 * Replays on each enabling: OnEnable schedules Tween, which starts the staggered pops and
 * schedules completeMethod to hide the group.
 */
#include "MegaJumpTween.h"

#include "platform/tween/tween.h"

void MegaJumpTween::OnEnable() { Invoke("Tween", 0); }

void MegaJumpTween::Tween() {
    for (size_t i = 0; i < Objects.size(); ++i) {
        if (!Objects[i]) continue;
        // Index 0 starts at 0.05 s and index 3 at 0.35 s. An empty entry keeps its turn, leaving a
        // gap.
        float delay = (static_cast<float>(i) + kFirstOffset) * kStagger;
        bw::Tween::scaleFrom(Objects[i], bw::TweenArgs()
                                             .scale(bw::Vec2{0.0f, 0.0f})
                                             .time(kPopTime)
                                             .delay(delay)
                                             .isLocal()
                                             .ease(bw::Ease::easeInBounce));
    }
    // Counted from now, not from the last pop: index 17 ends at 1.95 s, but index 18 would be cut
    // off.
    Invoke("completeMethod", kHideAfter);
}

void MegaJumpTween::completeMethod() { gameObject()->SetActive(false); }
