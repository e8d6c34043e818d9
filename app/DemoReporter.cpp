/*
 * Compares the engine's state on each call with the scene and page printed last, and prints a line
 * when one has changed. A scene change forgets the page, so the menu is reported afresh on return.
 * In the level scene a timer decides instead.
 */
#include "DemoReporter.h"

#include <cstdio>

#include "ScriptRunner.h"
#include "core/level/LevelRun.h"
#include "core/level/M_GameManager.h"
#include "core/level/M_PlayerController.h"
#include "core/level/MissionController.h"

namespace {

struct Page {
    const char* path;
    const char* name;
};
// The menu's pages, most specific first.
const Page kPages[] = {
    {"Canvas/LevelSelection", "level page"}, {"Canvas/LevelsThemePage", "theme page"},
    {"Canvas/CarSelection", "vehicle page"}, {"Canvas/SettingsPanel", "settings"},
    {"Canvas/StorePanel", "store"},          {"Canvas/MenuPanel", "main menu"},
};

}  // namespace

void DemoReporter::afterLate(bw::Engine& e) {
    if (e.activeSceneName() != scene_) {
        scene_ = e.activeSceneName();
        page_.clear();
        std::printf("demo: %6.1f s  scene %s\n", e.time().time, scene_.c_str());
        // The first level line is due a second after the scene is entered, later ones 10 s apart:
        // entered at 12 s, they come at about 13, 23 and 33 s.
        nextLevelReport_ = e.time().time + 1;
    }
    if (scene_ == "MainMenu") {
        for (const Page& p : kPages) {
            bw::SceneObject* o = ScriptRunner::findPath(e, p.path);
            if (o && o->activeInHierarchy()) {
                if (page_ != p.name) {
                    page_ = p.name;
                    std::printf("demo: %6.1f s  page %s\n", e.time().time, p.name);
                }
                // Leaves at the first active page even when it was already printed, or a less
                // specific one further down would be reported too.
                break;
            }
        }
    }
    if (scene_ == "Brindlewick" && e.time().time >= nextLevelReport_) {
        nextLevelReport_ = e.time().time + 10;
        LevelSummary s = LevelRun::summary();
        int left = MissionController::max ? MissionController::max->missionValue : 0;
        bool driving = M_GameManager::max && M_GameManager::max->isGameStarted;
        bool arriving = M_PlayerController::max && M_PlayerController::max->isLevelEndTouched;
        // A decided result outranks both flags.
        const char* state = s.result != "running" ? s.result.c_str()
                            : arriving            ? "arriving"
                            : driving             ? "driving"
                                                  : "boarding";
        std::printf("demo: %6.1f s  level %d  %s  time left %d s  stars %d\n", e.time().time, s.level + 1,
                    state, left, s.stars);
    }
    std::fflush(stdout);
}
