/*
 * Holds one sound's settings and play state and leaves the playing itself to AudioSystem. Play
 * resolves the clip name to a loaded clip and has the system start it; Stop and setTime also go
 * through the system, which keeps the voices and the list of active sources. Pause and UnPause
 * change just the state, which the system reads when it advances time and publishes the voices.
 * Awake has to run first, because it sets the system pointer that the other methods use or test.
 */
#include <algorithm>

#include "platform/audio/audio.h"

namespace bw {

void AudioSource::fields(Fields<AudioSource>& f) {
    f("clip", &AudioSource::clip);
    f("playOnAwake", &AudioSource::playOnAwake);
    f("loop", &AudioSource::loop);
    f("volume", &AudioSource::volume);
    f("pitch", &AudioSource::pitch);
    f("spatialBlend", &AudioSource::spatialBlend);
    f("rolloffMode", &AudioSource::rolloffMode, {{"Logarithmic", 0}, {"Linear", 1}});
    f("minDistance", &AudioSource::minDistance);
    f("maxDistance", &AudioSource::maxDistance);
    f("mute", &AudioSource::mute);
    f("outputGroup", &AudioSource::outputGroup);
}

void AudioSource::methods(Methods<AudioSource>& m) {
    m("Play", &AudioSource::Play);
    m("Stop", &AudioSource::Stop);
    m("Pause", &AudioSource::Pause);
    m("UnPause", &AudioSource::UnPause);
}

void AudioSource::Awake() {
    system_ = &AudioSystem::of(engine());
    resolveClip();  // load with the content, not on the first Play
}

void AudioSource::OnEnable() {
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
    Stop();
    if (system_) system_->removeSource(*this);
}

// Loads again only when the name differs from the one last resolved, so a changed clip field takes
// effect at the next call. A failed load records its name too and is not asked for again until the
// name changes.
bool AudioSource::resolveClip() {
    if (clip != loadedName_) {
        clip_ = clip.empty() ? nullptr : system_->loadClip(clip);
        loadedName_ = clip;
    }
    return clip_ != nullptr;
}

// The lookup is cached by name. An unknown name falls back to group 0, and as the name is
// remembered, its warning comes once per change and not every frame.
int AudioSource::resolvedGroup() const {
    if (outputGroup != groupName_) {
        groupName_ = outputGroup;
        group_ = system_->mixer().findGroup(outputGroup);
        if (group_ < 0) {
            if (!outputGroup.empty())
                engine().log().warning("audio: no mixer group '" + outputGroup + "'; '" +
                                       gameObject()->path() + "' plays through Master");
            group_ = 0;
        }
    }
    return group_;
}

void AudioSource::Play() {
    if (!isActiveAndEnabled() || !system_) {
        engine().log().warning("audio: cannot play a disabled audio source on '" + gameObject()->path() +
                               "'");
        return;
    }
    // A name that gives no clip also ends whatever the source was still playing.
    if (!resolveClip()) {
        Stop();
        return;
    }
    system_->start(*this);
}

void AudioSource::Stop() {
    if (state_ != State::Stopped && system_) system_->stop(*this, false);
}

void AudioSource::Pause() {
    if (state_ == State::Playing) state_ = State::Paused;
}

void AudioSource::UnPause() {
    if (state_ == State::Paused) state_ = State::Playing;
}

void AudioSource::setTime(float seconds) {
    if (state_ == State::Stopped || !clip_) return;
    double t = std::clamp(static_cast<double>(seconds), 0.0, clip_->length());
    // The end itself is no valid position: a loop goes to 0, otherwise the last frame is taken.
    // For a 2 s clip at 48000 Hz, setTime(5) gives 2 - 1/48000 s.
    if (t >= clip_->length()) t = loop ? 0.0 : clip_->length() - 1.0 / clip_->frequency();
    time_ = t;
    system_->seek(*this);
}

void AudioSource::setClip(std::shared_ptr<AudioClip> c) {
    if (c != clip_) Stop();  // a new clip starts with the next Play()
    clip = c ? c->name() : std::string();
    // Matches the name to the clip handed in, so that resolveClip() does not replace it by loading
    // that name.
    loadedName_ = clip;
    clip_ = std::move(c);
}

void AudioSource::currentGains(float& left, float& right) const {
    left = right = 0;
    if (system_) system_->computeGains(*this, system_->listener(), left, right);
}

}  // namespace bw
