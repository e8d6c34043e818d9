// Plays the game's short sounds and its music by name. Each scene has one; every other part plays and
// stops sounds through SoundManager::_instance.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/pieces/sound.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"

class SoundManager : public bw::Component {
public:
    static inline bw::Ref<SoundManager> _instance;  // the manager created last

    std::vector<sound> sounds = defaultSounds();  // the named sounds; the first of a name wins
    std::string Master = "Master";                // mixer group every sound is routed to

    // One audio source per entry, on the manager's own object.
    void Awake() override;

    // Plays the sound of that name from its beginning (a playing one restarts); an unknown name
    // logs "check the sound".
    void play(const std::string& name);
    // Silences the sound of that name until it is played again; an unknown name is ignored.
    void Stop(const std::string& name);

    // The entry of that name, null when there is none.
    const sound* find(std::string_view name) const;
    // Every name the game plays, with the list's built-in clip settings (music loops).
    static std::vector<sound> defaultSounds();

    static void fields(bw::Fields<SoundManager>& f) {
        f("sounds", &SoundManager::sounds);
        f("Master", &SoundManager::Master);
    }
    static void methods(bw::Methods<SoundManager>& m) {
        m("play", &SoundManager::play);
        m("Stop", &SoundManager::Stop);
    }

private:
    sound* entry(std::string_view name);
};
