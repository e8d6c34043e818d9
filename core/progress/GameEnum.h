// Names of the progress keys in the stored settings, and the current selection they hold.
#pragma once

#include <string>

class GameEnum {
public:
    static inline const std::string selectedCar = "Selected_Car";    // key of the chosen bus index
    static inline const std::string TotalCoins = "TotalCoins";       // key of the coin balance
    static inline const std::string SelectedLevel = "CurrentLevel";  // key of the level last started
    static inline const std::string TotalUnlockedLevels = "TotalUnlockedLevels";  // key of the unlocked count
    static inline const std::string QualityKey = "QualityNew";       // key of the graphics quality level
    static inline const std::string MutedKey = "SoundMuted";         // key of the mute toggle (1: muted)
    static inline const std::string MusicVolumeKey = "MusicVolume";  // key of the volume slider, 0..1

    // True once the player left the play scene for the menu through a result page, the pause page or
    // the exit page; the menu then opens the vehicle page directly. Never set back while the game runs.
    static inline bool fromGameOver = false;

    // The chosen bus index ("Selected_Car", 0 when missing).
    static int CurrentCar();
    static void CurrentCar(int v);
    // The level last started ("CurrentLevel", 1 when missing: only this property defaults to 1).
    static int current_Level();
    static void current_Level(int v);

    // Bus index i >= 1 is owned when a key named with its decimal text exists; bus 0 always is.
    static bool isBusOwned(int busIndex);

    static void resetStatics() { fromGameOver = false; }
};
