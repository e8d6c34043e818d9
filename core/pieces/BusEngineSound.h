// The bus's engine hum: a looping sound whose pitch follows the engine speed and whose loudness
// follows the throttle. Silent while the engine is off (empty tank) or the game is paused, and in
// the menu scene, whose showroom shows the same bus templates.
#pragma once

#include "platform/engine/engine.h"

namespace bw {
class AudioSource;
class RCC_CarController;
}  // namespace bw

class BusEngineSound : public bw::Component {
public:
    std::string clip = "EngineLoop";                       // sound name of the loop
    float idlePitch = 0.7f;                                // playback rate at idle rpm
    float maxPitch = 1.6f;                                 // playback rate at the rev limiter
    float idleVolume = 0.25f;                              // linear gain with no throttle
    float fullVolume = 0.6f;                               // linear gain at full throttle
    static constexpr const char* kMenuScene = "MainMenu";  // where buses are on show, not driven

    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    static void fields(bw::Fields<BusEngineSound>& f) {
        f("clip", &BusEngineSound::clip);
        f("idlePitch", &BusEngineSound::idlePitch);
        f("maxPitch", &BusEngineSound::maxPitch);
        f("idleVolume", &BusEngineSound::idleVolume);
        f("fullVolume", &BusEngineSound::fullVolume);
    }

private:
    bool inPlay() const;
    bw::Ref<bw::AudioSource> source_;
    bw::Ref<bw::RCC_CarController> car_;
    float volume_ = 0;  // smoothed gain
};
