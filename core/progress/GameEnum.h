// Names of the progress keys in the stored settings, and the current selection they hold.
#pragma once

#include <string>
#include <vector>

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

    // The coin balance never goes past this: nine digits, which every coin counter has room for.
    // Coin arithmetic saturates here and at 0 (addCoins), so no reward or price can wrap the balance.
    static constexpr int kMaxCoins = 999'999'999;
    // The game's levels: "TotalUnlockedLevels" counts 1 to this many, "CurrentLevel" is an index below it.
    static constexpr int kLevelCount = 12;

    // balance + amount, kept within 0..kMaxCoins.
    static int addCoins(int balance, long long amount);
    // Brings the stored progress keys that hold numbers out of their range back into it: "TotalCoins"
    // 0..kMaxCoins, "TotalUnlockedLevels" 1..kLevelCount, "CurrentLevel" 0..kLevelCount - 1. Missing keys
    // stay missing. Returns one line for each key changed, saying what it held and holds now.
    static std::vector<std::string> clampStoredProgress();

    static void resetStatics() { fromGameOver = false; }
};
