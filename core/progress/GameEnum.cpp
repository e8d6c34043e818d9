/*
 * Reads and writes progress through PlayerPrefs under the keys named in the class. Nothing is
 * cached here, so each getter sees the stored value. addCoins only computes a balance; storing it
 * is up to the caller.
 */
#include "GameEnum.h"

#include <algorithm>

#include "PlayerPrefs.h"

int GameEnum::CurrentCar() { return PlayerPrefs::GetInt(selectedCar, 0); }
void GameEnum::CurrentCar(int v) { PlayerPrefs::SetInt(selectedCar, v); }
int GameEnum::current_Level() { return PlayerPrefs::GetInt(SelectedLevel, 1); }
void GameEnum::current_Level(int v) { PlayerPrefs::SetInt(SelectedLevel, v); }

bool GameEnum::isBusOwned(int busIndex) {
    if (busIndex == 0) return true;
    // Negative indexes are refused before the lookup, so a key such as "-1" can't count as a bus.
    if (busIndex < 0) return false;
    return PlayerPrefs::HasKey(std::to_string(busIndex));
}

int GameEnum::addCoins(int balance, long long amount) {
    // Widened before adding, so a sum past the int range is clamped instead of overflowing:
    // 999,999,990 plus 50 gives 999,999,999, and 100 minus 250 gives 0.
    long long sum = static_cast<long long>(balance) + amount;
    return static_cast<int>(std::clamp<long long>(sum, 0, kMaxCoins));
}

std::vector<std::string> GameEnum::clampStoredProgress() {
    struct Range {
        const std::string& key;
        int low, high;
    };
    const Range ranges[] = {
        {TotalCoins, 0, kMaxCoins},
        {TotalUnlockedLevels, 1, kLevelCount},
        {SelectedLevel, 0, kLevelCount - 1},
    };
    std::vector<std::string> changed;
    for (const Range& r : ranges) {
        // A missing key, or one of another type, reads as the game's default, which is in range.
        const int v = PlayerPrefs::GetInt(r.key, 0);
        // Reading with two different defaults exposes a value that isn't a stored number: it comes
        // back as 0 and then 1, and the key is left alone.
        if (!PlayerPrefs::HasKey(r.key) || v != PlayerPrefs::GetInt(r.key, 1)) continue;
        // An unlocked count of 15 becomes 12, while a current level of 12 becomes 11, being an
        // index.
        const int fixed = std::clamp(v, r.low, r.high);
        if (fixed == v) continue;
        PlayerPrefs::SetInt(r.key, fixed);
        changed.push_back("\"" + r.key + "\" held " + std::to_string(v) + ", out of its range " +
                          std::to_string(r.low) + " to " + std::to_string(r.high) + "; now " +
                          std::to_string(fixed));
    }
    return changed;
}
