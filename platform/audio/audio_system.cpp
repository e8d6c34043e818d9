// The audio system: clips by name, the state of every playing source, voices and the device.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <future>

#include "platform/audio/audio.h"
#include "platform/audio/detail/sdl_audio_device.h"
#include "platform/audio/detail/voice_renderer.h"

namespace bw {

using audio::detail::VoiceControl;
using audio::detail::VoiceMode;

// Slot i here and voice i in the renderer are the same voice, so both counts must agree.
static_assert(AudioSystem::kMaxVoices == audio::detail::kVoiceCount);

// Says which source holds a voice. A slot without an owner can still be sounding, because the
// renderer finishes its fade or its last samples after the source has let go.
struct AudioSystem::Slot {
    AudioSource* owner = nullptr;  // null: free (possibly still fading or playing out)
    uint64_t releasedAt = 0;       // release order; the longest free slot is taken first
};

// Creates the system with default options on first use, so install() with other options has to
// come before the first source wakes.
AudioSystem& AudioSystem::of(Engine& engine) {
    if (auto* s = engine.system<AudioSystem>()) return *s;
    return *engine.addSystem(std::make_unique<AudioSystem>(engine, AudioOptions{}));
}

AudioSystem& AudioSystem::install(Engine& engine, AudioOptions options) {
    if (auto* s = engine.system<AudioSystem>()) {
        engine.log().warning("audio: the audio system is running already; its options stay as they are");
        return *s;
    }
    return *engine.addSystem(std::make_unique<AudioSystem>(engine, std::move(options)));
}

AudioSystem::AudioSystem(Engine& engine, AudioOptions options)
    : engine_(engine),
      options_(std::move(options)),
      renderer_(std::make_unique<audio::detail::VoiceRenderer>()) {
    // The environment variable counts only when the options name no folder.
    if (options_.soundsDir.empty())
        if (const char* dir = std::getenv("BW_SOUNDS_DIR")) options_.soundsDir = dir;
    outputRate_ = std::clamp(options_.sampleRate, 8000, 192000);
    slots_.resize(kMaxVoices);
    active_.reserve(256);
    listeners_.reserve(8);
    retained_.reserve(128);
    // Auto wants a device unless the engine is headless; Sdl asks for one either way.
    wantDevice_ =
        options_.device == AudioDevice::Sdl || (options_.device == AudioDevice::Auto && !engine.headless());
}

// Waits for an opening still under way first, since its thread uses the renderer and the error
// text, both of which are about to go.
AudioSystem::~AudioSystem() {
    adoptDevice(true);
    device_.reset();  // the callback has returned for good before clips and voices go
}

// Kept on the heap so that the error text has a fixed address for the opening thread to write to.
// The main thread reads it only after the future has delivered its result.
struct AudioSystem::DeviceOpening {
    std::string error;
    std::future<std::unique_ptr<audio::detail::SdlAudioDevice>> device;
};

void AudioSystem::openDevice() {
    if (!wantDevice_ || opening_) return;
    // Cleared before the attempt, so a device that fails to open is not tried again every frame.
    wantDevice_ = false;
    opening_ = std::make_unique<DeviceOpening>();
    int frames = std::clamp(options_.bufferFrames, 64, 8192);
    opening_->device =
        std::async(std::launch::async, [o = opening_.get(), r = renderer_.get(), rate = outputRate_, frames] {
            auto device = audio::detail::SdlAudioDevice::open(*r, rate, frames, o->error);
            audio::detail::SdlAudioDevice::threadDone();
            return device;
        });
}

// With wait set, starts the opening if need be and blocks until it is over; without it, takes the
// result only if it is there. Either way the result is handled once, because opening_ is reset at
// the end.
void AudioSystem::adoptDevice(bool wait) {
    if (wait) openDevice();
    if (!opening_) return;
    // A wait of zero seconds just polls, so the frame does not stall while the sound driver
    // starts.
    if (!wait && opening_->device.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    device_ = opening_->device.get();
    if (device_) {
        // publish() derives each voice's rate from outputRate_, so the device's real rate has to
        // replace the requested one before the voices are next described.
        outputRate_ = device_->rate();
        engine_.log().info("audio: playing through SDL's " + device_->driver() + " driver at " +
                           std::to_string(outputRate_) + " Hz");
        device_->start();
    } else {
        engine_.log().warning("audio: no sound device (" + opening_->error + "); sounds play silently");
    }
    opening_.reset();
}

bool AudioSystem::deviceOpen() {
    adoptDevice(true);
    return device_ != nullptr;
}

// ---------------------------------------------------------------------------------------------
// Clips

std::shared_ptr<AudioClip> AudioSystem::loadClip(std::string_view pathOrName) {
    // asked_ is keyed by the text exactly as given and also keeps null results, so repeated
    // requests skip the path building below.
    if (pathOrName.empty()) return nullptr;
    if (auto it = asked_.find(pathOrName); it != asked_.end()) return it->second;
    auto clip = findOrLoad(pathOrName);
    asked_.emplace(std::string(pathOrName), clip);
    return clip;
}

// Clips added by name win over files. Otherwise the name becomes a path, which is the key for
// clips_, so different spellings that lead to the same path share one clip.
std::shared_ptr<AudioClip> AudioSystem::findOrLoad(std::string_view pathOrName) {
    if (auto it = named_.find(pathOrName); it != named_.end()) return it->second;
    std::string path(pathOrName);
    size_t slash = path.find_last_of('/');
    size_t dot = path.rfind('.');
    // Only a dot after the last slash counts as an extension. "v1.2/hit" becomes "v1.2/hit.wav",
    // and with the folder "sounds" the next line makes it "sounds/v1.2/hit.wav".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) path += ".wav";
    if (path[0] != '/' && !options_.soundsDir.empty()) path = options_.soundsDir + "/" + path;
    if (auto it = clips_.find(path); it != clips_.end()) return it->second;
    std::string error;
    auto clip = AudioClip::loadWav(path, error);
    if (!clip) engine_.log().error("audio: cannot load clip '" + path + "': " + error);
    clips_.emplace(path, clip);  // a failure is remembered too: logged once, not read again
    return clip;
}

void AudioSystem::addClip(std::shared_ptr<AudioClip> clip) {
    if (!clip) return;
    asked_.clear();  // a name asked for before may mean this clip now
    named_.insert_or_assign(clip->name(), std::move(clip));
}

// The renderer works with raw clip pointers, and a voice may still fade or play out after its
// source dropped the clip. The shared pointer held here keeps those samples alive.
void AudioSystem::retain(const std::shared_ptr<AudioClip>& clip) {
    for (auto& r : retained_)
        if (r == clip) return;
    retained_.push_back(clip);
}

// ---------------------------------------------------------------------------------------------
// Sources and voices

void AudioSystem::start(AudioSource& s) {
    // Only a stopped source is added to the active list. One that is playing or paused is already
    // in it and restarts in place, keeping its voice if it has one.
    if (s.state_ == AudioSource::State::Stopped) {
        s.activeIndex_ = static_cast<int>(active_.size());
        active_.push_back(&s);
    }
    s.state_ = AudioSource::State::Playing;
    s.time_ = 0;
    // A negative value makes keepAround() act at once instead of waiting until the position has
    // moved a whole step.
    s.residentAt_ = -1;
    keepAround(s);
    retain(s.clip_);
    if (s.slot_ < 0) {
        // Takes the free voice released longest ago, which gives recent fades and tails the most
        // time to finish. Among free slots with releasedAt 5, 2 and 9, the one with 2 is taken.
        int best = -1;
        for (int i = 0; i < kMaxVoices; ++i)
            if (!slots_[i].owner && (best < 0 || slots_[i].releasedAt < slots_[best].releasedAt)) best = i;
        // With no voice free, the source still counts as playing and its time runs on, but it
        // stays silent until a later start finds a free slot.
        if (best < 0) {
            if (!warnedVoices_)
                engine_.log().warning("audio: more than " + std::to_string(kMaxVoices) +
                                      " sounds at once; the newest are silent");
            warnedVoices_ = true;
            return;
        }
        slots_[best].owner = &s;
        s.slot_ = best;
    }
    VoiceControl& c = renderer_->control(s.slot_);
    // The new number tells the renderer to begin again at startFrame even if voice and clip are
    // the same as before. Gains, rate and loop are filled in by publish() before the description
    // is committed.
    ++c.generation;
    c.clip = s.clip_.get();
    c.startFrame = 0;
    c.mode = VoiceMode::Playing;
}

// Frees the voice at once in both cases. With playOut the renderer goes on to the end of the clip;
// without it the voice fades out quickly.
void AudioSystem::stop(AudioSource& s, bool playOut) {
    if (s.slot_ >= 0) {
        Slot& slot = slots_[s.slot_];
        slot.owner = nullptr;
        slot.releasedAt = ++releaseCounter_;
        renderer_->control(s.slot_).mode = playOut ? VoiceMode::PlayOut : VoiceMode::Off;
        s.slot_ = -1;
    }
    removeSource(s);
    s.state_ = AudioSource::State::Stopped;
    s.time_ = 0;
    // Runs after removeSource(), when no other active source may still need the clip's pages; the
    // empty range then keeps none of them.
    if (s.clip_ && s.clip_->mapped() && !sharedClip(s)) s.clip_->releaseExcept(0, 0);
}

bool AudioSystem::sharedClip(const AudioSource& s) const {
    return std::any_of(active_.begin(), active_.end(),
                       [&](const AudioSource* o) { return o != &s && o->clip_ == s.clip_; });
}

void AudioSystem::keepAround(AudioSource& s) {
    // A mapped clip (music) keeps in memory only the part that plays next: a second behind the
    // position and a few ahead, moved on every second. A page dropped too early is only read again.
    constexpr double kStep = 1.0, kBehind = 1.0, kAhead = 3.0;  // s of the clip's own time
    if (!s.clip_ || !s.clip_->mapped()) return;
    // Another source on the same clip plays elsewhere in it: neither drops the other's pages.
    if (sharedClip(s)) return;
    // The absolute difference also catches jumps backwards, such as a loop going from the end to
    // the start.
    if (s.residentAt_ >= 0 && std::fabs(s.time_ - s.residentAt_) < kStep) return;
    s.residentAt_ = s.time_;
    const AudioClip& c = *s.clip_;
    // Faster playback widens the window: at 10 s, 48000 Hz and pitch 2, rate is 96000, so it
    // starts at frame 384000 and spans 384000 frames. A pitch below 1 counts as 1.
    const double speed = std::max(1.0, static_cast<double>(s.pitch));
    const auto frames = static_cast<double>(c.frames());
    const double rate = c.frequency() * speed;
    double from = s.time_ * c.frequency() - kBehind * rate;
    // Near the start of a loop the second behind lies in the clip's tail: 0.25 s at 48000 Hz gives
    // -36000, so the window starts 36000 frames before the end.
    if (from < 0) from = s.loop ? from + frames : 0;
    c.releaseExcept(static_cast<size_t>(std::max(0.0, from)), static_cast<size_t>((kBehind + kAhead) * rate));
}

void AudioSystem::seek(AudioSource& s) {
    // Without a voice there is nothing to move; the caller has already set time_.
    if (s.slot_ < 0) return;
    VoiceControl& c = renderer_->control(s.slot_);
    ++c.generation;
    c.startFrame = s.time_ * s.clip_->frequency();
    s.residentAt_ = -1;
    keepAround(s);
}

// Fills the gap with the last entry instead of shifting the list, so the order of active_ means
// nothing. Clearing the index comes last, because s may itself be that last entry.
void AudioSystem::removeSource(AudioSource& s) {
    int i = s.activeIndex_;
    if (i < 0) return;
    AudioSource* last = active_.back();
    active_[i] = last;
    last->activeIndex_ = i;
    active_.pop_back();
    s.activeIndex_ = -1;
}

void AudioSystem::advance(double dt) {
    // Runs backwards because stop() moves the last entry into the freed place; that entry has
    // already been advanced in this pass.
    for (size_t i = active_.size(); i-- > 0;) {
        AudioSource& s = *active_[i];
        if (s.state_ != AudioSource::State::Playing) continue;
        // Keeps time on the main thread, apart from the renderer, so sources without a voice
        // advance and end too. The pitch has the same limits as in publish(), which keeps both
        // positions in step.
        s.time_ += dt * std::clamp(static_cast<double>(s.pitch), 0.0, static_cast<double>(kMaxPitch));
        const double length = s.clip_->length();
        if (s.time_ < length) {
            keepAround(s);
            continue;
        }
        if (s.loop) {
            // Keeps the overshoot: 2.1 s in a 2 s clip goes on at 0.1 s. The renderer wraps its
            // own position, so no new generation is needed here.
            s.time_ = std::fmod(s.time_, length);
            keepAround(s);
        } else {
            stop(s, true);  // the voice plays its last samples out; the slot is free
        }
    }
}

// Counts voices held by a source; those that are merely fading or playing out are free already.
int AudioSystem::busyVoiceCount() const {
    int n = 0;
    for (auto& s : slots_) n += s.owner ? 1 : 0;
    return n;
}

// ---------------------------------------------------------------------------------------------
// Listeners and gains

void AudioSystem::addListener(AudioListener* l) { listeners_.push_back(l); }

void AudioSystem::removeListener(AudioListener* l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

// The first enabled listener in the order of adding wins.
AudioListener* AudioSystem::listener() const {
    for (auto* l : listeners_)
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

namespace {

// With minimum 1 and maximum 11, a distance of 6 gives 0.5 in linear mode. The other mode divides:
// distance 4 gives 0.25, and beyond the maximum it stays at 1/11 instead of reaching silence.
float attenuation(const AudioSource& s, float distance) {
    // The lower bound keeps the division below away from zero, and the next line keeps the range
    // from being reversed.
    const float minD = std::max(s.minDistance, 1e-4f);
    const float maxD = std::max(s.maxDistance, minD);
    if (s.rolloffMode == AudioRolloff::Linear) {
        if (distance <= minD) return 1.0f;
        if (distance >= maxD) return 0.0f;
        return 1.0f - (distance - minD) / (maxD - minD);
    }
    return minD / std::clamp(distance, minD, maxD);
}

}  // namespace

void AudioSystem::computeGains(const AudioSource& s, const AudioListener* l, float& left,
                               float& right) const {
    float gain = s.mute ? 0.0f : std::clamp(s.volume, 0.0f, 1.0f) * mixer_.groupGain(s.resolvedGroup());
    float pan = 0;  // -1 left .. 1 right
    const float blend = clamp01(s.spatialBlend);
    // Without a listener even a spatial source plays flat, at its own volume and centred.
    if (blend > 0 && l) {
        const Vec3 d = s.transform().position() - l->transform().position();
        const float distance = d.length();
        // Blends flat and distance-based volume: blend 0.5 with an attenuation of 0.4 gives 0.5 +
        // 0.2 = 0.7.
        gain *= (1.0f - blend) + blend * attenuation(s, distance);
        // A source at the listener's own place has no direction; it stays centred, and the
        // division by a near-zero distance is avoided.
        if (distance > 1e-4f) {
            const Vec3 local = l->transform().InverseTransformDirection(d / distance);
            pan = blend * std::clamp(local.x, -1.0f, 1.0f);
        }
    }
    // The centre leaves both sides at full gain, and panning only lowers the far side: pan 0.5
    // gives left 0.5 and right 1.
    left = gain * std::min(1.0f, 1.0f - pan);
    right = gain * std::min(1.0f, 1.0f + pan);
}

// ---------------------------------------------------------------------------------------------
// The frame

void AudioSystem::frameStart(Engine& engine) {
    openDevice();
    adoptDevice(false);
    // Unscaled time is used because the device plays in real time, whatever the game's time scale.
    const double dt = engine.time().unscaledDeltaTime;
    if (!paused_ && dt > 0) advance(dt);
}

void AudioSystem::endOfFrame(Engine&) { publish(); }

void AudioSystem::publish() {
    const AudioListener* l = listener();
    if (!warnedListeners_ && l) {
        int live = 0;
        for (auto* x : listeners_) live += x->isActiveAndEnabled() ? 1 : 0;
        if (live > 1) {
            engine_.log().warning("audio: " + std::to_string(live) + " audio listeners are active; '" +
                                  l->gameObject()->path() + "' is used");
            warnedListeners_ = true;
        }
    }
    for (int i = 0; i < kMaxVoices; ++i) {
        const AudioSource* s = slots_[i].owner;
        // A free voice keeps the mode that stop() gave it along with its last gains and rate,
        // which is what its fade or tail is rendered with.
        if (!s) continue;
        VoiceControl& c = renderer_->control(i);
        c.clip = s->clip_.get();
        c.loop = s->loop;
        // Clip frames per output frame: a 22050 Hz clip at pitch 1 on a 44100 Hz output advances
        // by 0.5.
        c.rate = std::clamp(s->pitch, 0.0f, kMaxPitch) * static_cast<float>(s->clip_->frequency()) /
                 static_cast<float>(outputRate_);
        computeGains(*s, l, c.gainLeft, c.gainRight);
        // A pitch of 0 stands still: held silent like a pause rather than as a constant level.
        const bool still = paused_ || s->state_ == AudioSource::State::Paused || !(s->pitch > 0.0f);
        c.mode = still ? VoiceMode::Paused : VoiceMode::Playing;
    }
    // One commit for the whole set, so sounds started in the same frame begin in the same buffer.
    renderer_->commit();
}

bool AudioSystem::mixOutput(float* out, int frames) {
    // With a device open, its own thread calls render(), whose voice states belong to one thread.
    // This call waits for a pending opening to know which case holds.
    if (deviceOpen()) return false;
    publish();
    renderer_->render(out, frames);
    return true;
}

void registerAudioTypes(ComponentRegistry& registry) {
    registry.add<AudioSource>();
    registry.add<AudioListener>();
}

}  // namespace bw
