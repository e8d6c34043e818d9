/*
 * Keeps the audio system's list of listeners in step with the components' lives, and passes the
 * global pause on to that system.
 */
#include "platform/audio/audio.h"

namespace bw {

bool AudioListener::pause(Engine& engine) { return AudioSystem::of(engine).paused(); }

void AudioListener::setPause(Engine& engine, bool paused) { AudioSystem::of(engine).setPaused(paused); }

void AudioListener::Awake() {
    system_ = &AudioSystem::of(engine());
    system_->addListener(this);
}

void AudioListener::OnDestroy() {
    if (system_) system_->removeListener(this);
}

}  // namespace bw
