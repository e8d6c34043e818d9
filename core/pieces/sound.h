// One named sound of the sound manager's list: its clip and how it plays.
#pragma once

#include <string>

#include "platform/audio/audio.h"
#include "platform/engine/engine.h"

struct sound {
    std::string name;     // what play and Stop are called with (exact, case-sensitive)
    float blend = 0;      // spatial blend, 0 = 2D .. 1 = 3D
    std::string clip;     // sound name or WAV path of the clip; empty: the clip named like the sound
    float volume = 1.0f;  // linear gain, 0..1
    float pitch = 1.0f;   // playback rate factor (1 = as recorded)
    bool loop = false;    // plays on until stopped
    bw::Ref<bw::AudioSource> source;  // the player made for it when the manager is created

    // The clip this entry plays.
    const std::string& clipName() const { return clip.empty() ? name : clip; }

    static void fields(bw::Fields<sound>& f) {
        f("name", &sound::name);
        f("blend", &sound::blend);
        f("clip", &sound::clip);
        f("volume", &sound::volume);
        f("pitch", &sound::pitch);
        f("loop", &sound::loop);
    }
};
