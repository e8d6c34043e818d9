// The per-level data asset: the coin reward of each level index, plus authored texts and prices.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.h"

struct LevelInfo {
    int levelMultiplier = 0;                // authored; nothing reads it
    std::vector<std::string> LevelName;     // authored level names
    std::vector<int> carPrice;              // authored bus prices (the menu has its own)
    std::vector<int> rewards;               // coins paid for completing level index i
    std::vector<std::string> playerStatus;  // authored texts

    // The reward of level index i; 0 (and false) when the asset has no entry for it.
    bool rewardFor(int level, int& coins) const {
        if (level < 0 || level >= static_cast<int>(rewards.size())) {
            coins = 0;
            return false;
        }
        coins = rewards[static_cast<size_t>(level)];
        return true;
    }

    static void fields(bw::Fields<LevelInfo>& f) {
        f("levelMultiplier", &LevelInfo::levelMultiplier);
        f("LevelName", &LevelInfo::LevelName);
        f("carPrice", &LevelInfo::carPrice);
        f("rewards", &LevelInfo::rewards);
        f("playerStatus", &LevelInfo::playerStatus);
    }
};
