// The slow-motion switch: slows the game clock (and the in-game music's pitch) for a while.
#pragma once

#include "platform/audio/audio.h"
#include "platform/engine/engine.h"

class GameConfigs : public bw::Component {
public:
    static inline bw::Ref<GameConfigs> mee;                // the switch enabled last
    static inline bw::Ref<bw::AudioSource> inGameBGSound;  // music slowed with the clock; nothing sets it

    static constexpr float kSlowScale = 0.15f;  // time scale of the slow motion
    static constexpr float kKeptScale = 0.2f;   // a time scale already this slow is left alone
    static constexpr float kSlowPitch = 0.65f;  // pitch of the music during the slow motion

    void Start() override;

    // Slows the clock until TillThisTime s of game time have passed.
    static void onSlowMotionFor(float TillThisTime);
    void delaySlowMotionOff();

    static void methods(bw::Methods<GameConfigs>& m) {
        m("delaySlowMotionOff", &GameConfigs::delaySlowMotionOff);
    }
};
