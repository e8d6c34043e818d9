/*
 * Turns a list of named entries into audio sources on the manager's own object, then plays and
 * silences them by name. Awake must run first, because it creates the source that play and Stop
 * act on. Both look the entry up again on each call.
 */
#include "SoundManager.h"

namespace {

struct DefaultSound {
    const char* name;
    float volume;  // linear gain
    bool loop;
};

// The names the game plays; the clips carry the same names.
constexpr DefaultSound kDefaults[] = {
    {"bg", 0.5f, true},
    {"bg1", 0.5f, true},
    {"bg2", 0.5f, true},
    {"CLICK", 1.0f, false},
    {"Click2", 1.0f, false},
    {"BACK", 1.0f, false},
    {"BUY", 1.0f, false},
    {"Reload", 1.0f, false},
    {"EngineStart", 1.0f, false},
    {"Horn", 1.0f, false},
    {"Horn2", 1.0f, false},
    {"warningbeep", 1.0f, false},
    {"slowmotion", 1.0f, false},
    {"starsound", 1.0f, false},
    {"Savelife", 1.0f, false},
    {"Cheer", 1.0f, false},
    {"levelcomplete", 1.0f, false},
    {"levelfail", 1.0f, false},
};

}  // namespace

// The clip field stays empty, so clipName falls back to the name; blend and pitch keep the
// defaults of sound, 2D at recorded speed.
std::vector<sound> SoundManager::defaultSounds() {
    std::vector<sound> list;
    list.reserve(std::size(kDefaults));
    for (const auto& d : kDefaults) {
        sound s;
        s.name = d.name;
        s.volume = d.volume;
        s.loop = d.loop;
        list.push_back(std::move(s));
    }
    return list;
}

void SoundManager::Awake() {
    // The manager that wakes last replaces the earlier one for callers going through _instance.
    _instance = this;
    bw::AudioSystem& audio = bw::AudioSystem::of(engine());
    for (auto& s : sounds) {
        auto* src = gameObject()->AddComponent<bw::AudioSource>();
        src->playOnAwake = false;
        src->clip = s.clipName();
        src->volume = s.volume;
        src->pitch = s.pitch;
        src->loop = s.loop;
        src->spatialBlend = s.blend;
        src->outputGroup = Master;
        s.source = src;
        audio.loadClip(src->clip);  // read with the scene, not on the first play
    }
}

// Linear search for the first exact match. The pointer refers into sounds, so it holds only until
// that vector is resized.
sound* SoundManager::entry(std::string_view name) {
    for (auto& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

const sound* SoundManager::find(std::string_view name) const {
    for (const auto& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

void SoundManager::play(const std::string& name) {
    sound* s = entry(name);
    if (!s) {
        engine().log().trace("check the sound", bw::LogLevel::Warning);
        return;
    }
    // Null until Awake has run for this entry; the request is then dropped without a log line.
    if (!s->source) return;
    // Stop silences by disabling the source, so it has to be enabled again before Play.
    s->source->setEnabled(true);
    s->source->Play();
}

void SoundManager::Stop(const std::string& name) {
    sound* s = entry(name);
    if (s && s->source) s->source->setEnabled(false);
}
