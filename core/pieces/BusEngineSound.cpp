#include "BusEngineSound.h"

#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/vehicle/vehicle.h"

void BusEngineSound::Start() {
    car_ = GetComponent<bw::RCC_CarController>();
    bw::AudioSource* s = GetComponent<bw::AudioSource>();
    if (!s) s = gameObject()->AddComponent<bw::AudioSource>();
    s->clip = clip;
    s->loop = true;
    s->spatialBlend = 0.6f;
    s->minDistance = 6.0f;
    s->maxDistance = 80.0f;
    s->volume = idleVolume;
    source_ = s;
    if (inPlay()) s->Play();
}

// A bus hums only where it is driven (the play scene, the developer's test drive): the showroom's
// buses, the same templates, stay silent behind the menu pages.
bool BusEngineSound::inPlay() const { return engine().activeSceneName() != kMenuScene; }

void BusEngineSound::Update() {
    bw::AudioSource* s = source_.get();
    bw::RCC_CarController* car = car_.get();
    if (!s || !car) return;
    bool running = car->engineRunning && engine().time().timeScale > 0;
    float span = std::max(1.0f, car->maxEngineRPM - car->minEngineRPM);
    float t = std::clamp((car->engineRPM - car->minEngineRPM) / span, 0.0f, 1.0f);
    s->pitch = idlePitch + (maxPitch - idlePitch) * t;
    float want =
        running ? idleVolume + (fullVolume - idleVolume) * std::clamp(car->throttleInput, 0.0f, 1.0f) : 0.0f;
    // A tenth of a second to follow the pedal, so the hum does not click.
    float k = std::clamp(engine().time().unscaledDeltaTime * 10.0f, 0.0f, 1.0f);
    volume_ += (want - volume_) * k;
    s->volume = volume_;
}

void BusEngineSound::OnEnable() {
    if (auto* s = source_.get(); s && inPlay()) s->Play();
}

void BusEngineSound::OnDisable() {
    if (auto* s = source_.get()) s->Stop();
}
