// Starting the play scene without the menu, and what a run of it came to. The program's --level and
// --bus options use the first; its --summary line the second.
#pragma once

#include <string>
#include <vector>

#include "platform/engine/engine.h"

// The facts of the level being played, as the summary line reports them.
struct LevelSummary {
    int level = 0;                   // the level index played (0-based)
    std::string result = "running";  // "completed", "failed" or "running"
    int stars = 0;                   // stars collected, 0..3
    int coins = 0;                   // the stored coin balance ("TotalCoins")
    std::string fail_cause;          // "slipped", "time", "water" or "escape" once failed; "" otherwise
};

class LevelRun {
public:
    // What the menu would have handed over, for a play scene opened on its own: the level index
    // (Level_selection_UI.SelectedLevelTemp and the stored "CurrentLevel"), the bus index (the stored
    // "Selected_Car") and the bus itself, made from "Buses/B" + (bus + 1), switched off and kept
    // across the scene change so that the level manager places it (as the menu's showroom bus is).
    // False, logged, when there is no such bus template.
    static bool prepare(bw::Engine& engine, int level, int bus);
    // prepare(), then the play scene "Brindlewick" is loaded at once. False when either fails.
    static bool startPlaySceneOnItsOwn(bw::Engine& engine, int level, int bus);
    // The templates such a run loads first, the bus's and the level's ("Levels/L" + (level + 1), as
    // the level manager names it): the program reads them ahead while it starts.
    static std::vector<std::string> templatesOf(int level, int bus);

    // The level being played now: index, result, stars, coins and the failure cause.
    static LevelSummary summary();
};
