// Sound: clips read from WAV files, audio sources and the listener as components, the mixer with
// its groups and exposed parameters, and the system that plays them through the sound card (SDL2
// audio, our own float mixer) or, headless, through a null device that runs the same state machine.
//
// Time: sources advance by the frame's unscaled delta (the time scale does not slow sound; pitch
// does), in the first phase of each frame; what the frame changed (play, stop, volume, positions)
// reaches the mixer at the end of the frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/engine.h"

namespace bw {

class AudioSystem;
class AudioListener;

namespace audio::detail {
class VoiceRenderer;
class SdlAudioDevice;
}  // namespace audio::detail

// ---------------------------------------------------------------------------------------------
// Clips

// Decoded sound, interleaved when stereo. 16-bit PCM files keep their 16-bit samples (half the
// memory of floats; every 16-bit value is exactly a float in -1..1, so nothing is lost); every
// other format is held as float samples in -1..1. A long 16-bit file (music) is not copied at all:
// its samples are read where the file is mapped, and only the part around the playing position
// stays in memory (releaseExcept). Immutable once made, so the mixer thread reads it without a lock.
class AudioClip {
public:
    // A 16-bit file with at least this many bytes of samples is mapped instead of copied.
    static constexpr size_t kMapBytes = size_t{256} << 10;

    // Reads a WAV file: PCM 8, 16, 24 or 32 bit, IEEE float 32 or 64 bit (plain or extensible
    // header), mono or stereo, any rate from 1 Hz to 384 kHz. On failure: null and a message in
    // error that says what is wrong with the file.
    static std::shared_ptr<AudioClip> loadWav(const std::string& path, std::string& error);
    static std::shared_ptr<AudioClip> parseWav(const void* data, size_t size, std::string name,
                                               std::string& error);
    // A clip made in code (tests, generated sounds). Null when the description is impossible.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, int frequency, int channels,
                                                  std::vector<float> samples);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }                                 // Hz
    int channels() const { return channels_; }                                   // 1 or 2
    size_t frames() const { return frames_; }                                    // samples per channel
    double length() const { return static_cast<double>(frames_) / frequency_; }  // s
    // The samples as held: exactly one of the two is set (16-bit files give pcm16).
    const float* data() const { return samples_.empty() ? nullptr : samples_.data(); }
    const int16_t* pcm16() const { return pcm16_; }
    static constexpr float kPcm16Scale = 1.0f / 32768.0f;  // a 16-bit sample times this is -1..1
    float sample(size_t frame, int channel) const {
        const size_t i = frame * static_cast<size_t>(channels_) + static_cast<size_t>(channel);
        return pcm16_ ? static_cast<float>(pcm16_[i]) * kPcm16Scale : samples_[i];
    }
    // Bytes of samples held in memory of our own (a mapped clip holds none).
    size_t bytes() const { return samples_.size() * sizeof(float) + copied16_.size() * sizeof(int16_t); }
    bool mapped() const { return map_ != nullptr; }
    // A mapped clip lets the system drop every page of its samples outside `count` frames from
    // `from` (running on past the end into the start, as a loop does): they are read from the file
    // again if they are played again. Nothing for a clip held in memory.
    void releaseExcept(size_t from, size_t count) const;

private:
    AudioClip() = default;
    static std::shared_ptr<AudioClip> make(std::string name, int frequency, int channels, size_t samples);
    static std::shared_ptr<AudioClip> parse(const uint8_t* data, size_t size, std::string name,
                                            std::string& error, bool mayPointIn);
    std::string name_;
    int frequency_ = 0;  // Hz
    int channels_ = 0;
    size_t frames_ = 0;
    std::vector<float> samples_;
    std::vector<int16_t> copied16_;
    const int16_t* pcm16_ = nullptr;  // into copied16_ or into the mapped file
    void* map_ = nullptr;             // the whole file, mapped read-only
    size_t mapBytes_ = 0;
};

// ---------------------------------------------------------------------------------------------
// The mixer: a tree of groups, each with a volume in decibels, and parameters exposed by name.
// It starts with "Master" and its children "Music" and "SFX"; "MusicVol" is exposed as the
// volume of "Master", the group every sound of the game is routed to, so the settings' volume
// slider sets the loudness of everything.

class AudioMixer {
public:
    static constexpr float kMinDecibels = -80.0f;  // dB; at or below this a group is silent
    static constexpr float kMaxDecibels = 20.0f;   // dB

    AudioMixer();

    // Adds a group under parent (by name) and returns its index; an existing name returns the
    // existing group. -1 when the parent does not exist.
    int addGroup(std::string name, std::string_view parent = "Master");
    int findGroup(std::string_view name) const;  // -1 when there is none
    size_t groupCount() const { return groups_.size(); }
    const std::string& groupName(int group) const { return groups_[group].name; }

    // Volumes in decibels, clamped to kMinDecibels..kMaxDecibels. False for an unknown group or a
    // value that is not a number (nothing changes then).
    bool setGroupVolume(std::string_view group, float decibels);
    float groupVolume(std::string_view group) const;  // dB; 0 for an unknown group
    // Linear gain of a group including its parents' volumes.
    float groupGain(int group) const;

    // Exposes the volume of group under a parameter name. False when the group does not exist.
    bool exposeVolume(std::string parameter, std::string_view group);
    // An exposed parameter in decibels. setFloat is false for an unknown parameter or a value
    // that is not a number; getFloat is false for an unknown parameter and leaves value alone.
    bool setFloat(std::string_view parameter, float decibels);
    bool getFloat(std::string_view parameter, float& decibels) const;

    static float decibelsToGain(float decibels);  // 10^(dB/20); 0 at or below kMinDecibels
    static float gainToDecibels(float gain);      // 20 log10(gain), kMinDecibels for silence

private:
    struct Group {
        std::string name;
        int parent = -1;
        float decibels = 0;  // dB
        float gain = 1;      // linear, this group's own volume only
    };
    struct Parameter {
        std::string name;
        int group = 0;
    };
    std::vector<Group> groups_;
    std::vector<Parameter> parameters_;
};

// ---------------------------------------------------------------------------------------------
// Components

enum class AudioRolloff { Logarithmic, Linear };

// Plays one clip at a time. The clip is named by the `clip` field (a sound name looked up in the
// sounds folder, or a path) and loaded when the source wakes and whenever Play() sees a new name.
// Disabling the source or deactivating its object stops it; enabling it plays when playOnAwake.
class AudioSource : public Component {
public:
    std::string clip;                                      // sound name ("Horn") or WAV path; empty for none
    bool playOnAwake = true;                               // play each time the source becomes enabled
    bool loop = false;                                     // start again at the end instead of stopping
    float volume = 1.0f;                                   // linear gain, 0..1
    float pitch = 1.0f;                                    // playback rate factor, 0..3 (1 = as recorded)
    float spatialBlend = 0.0f;                             // 0 = 2D (no attenuation, centred), 1 = fully 3D
    AudioRolloff rolloffMode = AudioRolloff::Logarithmic;  // how the 3D part fades with distance
    float minDistance = 1.0f;                              // m; full volume up to here
    float maxDistance = 500.0f;          // m; linear: silent from here; logarithmic: stops fading here
    bool mute = false;                   // silent, but keeps playing and advancing
    std::string outputGroup = "Master";  // mixer group name; unknown or empty names go to "Master"

    static void fields(Fields<AudioSource>& f);
    static void methods(Methods<AudioSource>& m);

    // Starts the clip from its beginning (a playing source restarts). A disabled source or one on
    // an inactive object logs a warning and stays silent; a source without a loadable clip stops.
    void Play();
    void Stop();
    void Pause();  // holds the position; Play() restarts, UnPause() goes on
    void UnPause();
    bool isPlaying() const { return state_ == State::Playing; }  // false while paused or stopped
    bool isPaused() const { return state_ == State::Paused; }
    // Position in the clip, s; 0 when stopped. setTime seeks a playing or paused source (clamped to
    // the clip); a stopped source ignores it, since Play() starts from the beginning.
    float time() const { return static_cast<float>(time_); }
    void setTime(float seconds);

    // The loaded clip (null before the first load or when the name does not load).
    const std::shared_ptr<AudioClip>& currentClip() const { return clip_; }
    // Uses a clip made in code; sets `clip` to its name. A playing source with another clip stops.
    void setClip(std::shared_ptr<AudioClip> c);

    // The gains this source would get from the mixer now (volume, mute, group, distance and
    // panning to the listener), before the global pause. For tests and debugging overlays.
    void currentGains(float& left, float& right) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    enum class State : uint8_t { Stopped, Playing, Paused };

    bool resolveClip();
    int resolvedGroup() const;

    AudioSystem* system_ = nullptr;
    std::shared_ptr<AudioClip> clip_;
    std::string loadedName_;         // the `clip` value clip_ was loaded for
    mutable std::string groupName_;  // the `outputGroup` value group_ was found for
    mutable int group_ = 0;          // mixer group index
    State state_ = State::Stopped;
    double time_ = 0;         // s into the clip
    double residentAt_ = -1;  // s into the clip when a mapped clip last kept its pages around it; -1: never
    int slot_ = -1;           // mixer voice, -1 for none (stopped, or every voice busy)
    int activeIndex_ = -1;    // place in the system's list of playing and paused sources
};

// Where sound is heard from: its position and orientation. One listener is used at a time (the
// first active one); without any, 3D sounds are heard unattenuated and centred.
class AudioListener : public Component {
public:
    // The global pause of every source (the game's pause and mute), on the engine's audio system.
    static bool pause(Engine& engine);
    static void setPause(Engine& engine, bool paused);

    void Awake() override;
    void OnDestroy() override;

private:
    AudioSystem* system_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The system

enum class AudioDevice {
    Auto,  // the sound card unless the engine is headless; the null device if it cannot open
    Null,  // no output: sources still play, advance, loop and end
    Sdl,   // the sound card through SDL (the null device if it cannot open)
};

struct AudioOptions {
    AudioDevice device = AudioDevice::Auto;
    int sampleRate = 48000;   // Hz, output
    int bufferFrames = 1024;  // frames per device callback
    std::string soundsDir;    // folder where sound names are looked up ("Horn" -> DIR/Horn.wav)
};

class AudioSystem : public System {
public:
    static constexpr int kMaxVoices = 64;  // sounds heard at once; more keep time but are silent
    static constexpr float kMaxPitch = 3.0f;

    // The engine's audio system, added with default options on first use.
    static AudioSystem& of(Engine& engine);
    // Adds the system with these options; when the engine has one already, it is returned as it is
    // and a warning is logged.
    static AudioSystem& install(Engine& engine, AudioOptions options);

    AudioSystem(Engine& engine, AudioOptions options);
    ~AudioSystem() override;

    // --- Clips ---
    void setSoundsDir(std::string dir) {
        options_.soundsDir = std::move(dir);
        asked_.clear();
    }
    const std::string& soundsDir() const { return options_.soundsDir; }
    // A clip by sound name or path: a clip added with addClip under that name, else a WAV file
    // (".wav" is added to a name without an extension; relative paths are inside the sounds
    // folder). Loaded once and kept; a file that does not load logs one error and gives null.
    std::shared_ptr<AudioClip> loadClip(std::string_view pathOrName);
    // Makes a clip made in code reachable by its name.
    void addClip(std::shared_ptr<AudioClip> clip);

    // --- Mixer and global pause ---
    AudioMixer& mixer() { return mixer_; }
    void setPaused(bool paused) { paused_ = paused; }
    bool paused() const { return paused_; }

    // --- Output ---
    // The sound card opens on a thread of its own from the first frame (opening it can take a
    // tenth of a second, and the first frame should not wait), and plays from the frame after it
    // opened; until then the voices run on silently. Asking whether it is open waits for the answer.
    bool deviceOpen();
    int outputRate() const { return outputRate_; }  // Hz; the device's once it is open
    // Hands this frame's changes to the mixer and renders frames of interleaved stereo into out:
    // what the device callback runs. For tests and captures; false (and nothing written) while a
    // device is open, since the device's thread owns the mixer then.
    bool mixOutput(float* out, int frames);

    // --- State ---
    AudioListener* listener() const;  // the listener in use, null when none is active
    size_t activeSourceCount() const { return active_.size(); }  // playing or paused
    int busyVoiceCount() const;

    void frameStart(Engine& engine) override;
    void endOfFrame(Engine& engine) override;

private:
    friend class AudioSource;
    friend class AudioListener;
    struct Slot;

    void start(AudioSource& s);
    void stop(AudioSource& s, bool playOut);
    void seek(AudioSource& s);
    void keepAround(AudioSource& s);
    bool sharedClip(const AudioSource& s) const;  // another active source plays s's clip
    void advance(double dt);
    void publish();
    void computeGains(const AudioSource& s, const AudioListener* l, float& left, float& right) const;
    void retain(const std::shared_ptr<AudioClip>& clip);
    std::shared_ptr<AudioClip> findOrLoad(std::string_view pathOrName);
    void addListener(AudioListener* l);
    void removeListener(AudioListener* l);
    void removeSource(AudioSource& s);

    Engine& engine_;
    AudioOptions options_;
    int outputRate_ = 48000;  // Hz
    AudioMixer mixer_;
    bool paused_ = false;
    std::vector<AudioSource*> active_;       // playing and paused sources
    std::vector<AudioListener*> listeners_;  // every awake listener, first made first
    std::vector<Slot> slots_;                // kMaxVoices
    uint64_t releaseCounter_ = 0;
    bool warnedVoices_ = false;
    bool warnedListeners_ = false;
    // Looked up by string_view, so that finding a clip already loaded builds no string.
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    using ClipMap = std::unordered_map<std::string, std::shared_ptr<AudioClip>, TextHash, std::equal_to<>>;
    ClipMap clips_;  // by resolved path; null: failed
    ClipMap named_;  // added in code, by name
    ClipMap asked_;  // what loadClip gave for the exact text it was asked with (a sound played again)
    std::vector<std::shared_ptr<AudioClip>> retained_;  // every clip a voice has used: outlives the mixer
    std::unique_ptr<audio::detail::VoiceRenderer> renderer_;
    std::unique_ptr<audio::detail::SdlAudioDevice> device_;
    struct DeviceOpening;
    std::unique_ptr<DeviceOpening> opening_;  // the device being opened on its thread
    bool wantDevice_ = false;                 // a device is to be opened (or was)
    void openDevice();                        // starts opening it, once
    void adoptDevice(bool wait);              // takes the opened device (or its failure) once ready
};

// Registers AudioSource and AudioListener for content files.
void registerAudioTypes(ComponentRegistry& registry);

}  // namespace bw
