// A small play scene for the level-flow tests: the level manager with its pages, a level template
// ("Levels/L1": start, ramp, two save points, the end point, water, four stars, a finishing
// platform, a walking manager with one passenger) and a bus template ("Buses/B1": body, damage
// sensor, the vehicle controller on four wheels, the bus events), in the test world.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/level/CurrentSelection.h"
#include "core/progress/GameEnum.h"
#include "core/level/GameOverController.h"
#include "core/GameStatics.h"
#include "core/level/M_GameManager.h"
#include "core/level/M_PlayerController.h"
#include "core/level/MissionController.h"
#include "core/progress/PlayerPrefs.h"
#include "core/level/PreLevelFail.h"
#include "core/pieces/SoundManager.h"
#include "monetisation/ads/AdManager.h"
#include "online/firebase/Firebase_Manager_bs.h"
#include "platform/ui/ui.h"
#include "tests/support/test_world.h"

namespace level_test {

struct SceneOptions {
    int missionValue = 100;         // s on the level's clock
    bool withAdManager = false;     // the start scene's orchestrator is there (and analytics are ready)
    bool withBus = true;            // the bus object is carried over from the menu
    int level = 0;                  // level index being played
    bool withLevelTemplate = true;  // the level's template can be loaded
};

class LevelFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Registers the scenes and templates and opens the play scene (its first frame included).
    void openLevel(const SceneOptions& options = {});

    bw::Engine& e() { return world_->engine(); }
    bw::ContentLibrary& content() { return world_->content(); }
    M_GameManager& gm() { return *M_GameManager::max; }
    MissionController& mission() { return *MissionController::max; }
    GameOverController& results() { return *gm().LevelCompletedObj; }
    PreLevelFail& revivePage() { return *gm().preLevel; }
    bw::SceneObject* bus() { return CurrentSelection::currentSelectedBus.get(); }
    M_PlayerController* player() { return M_PlayerController::max.get(); }

    // An object of the play scene or of the level by path ("Canvas/Revive", "L1/water").
    bw::SceneObject* find(const std::string& path);
    bool shown(const std::string& path);
    // The bus enters, or collides with, an object of the level (as the physics step reports it).
    void busEnters(const std::string& path);
    void busCollides(const std::string& path);
    // Steps whole seconds of game time (the clock ticks once a second).
    void seconds(double s) { e().stepSeconds(s); }
    // The ad network's answer to the waiting rewarded-video request, delivered a frame later.
    void videoAnswer(bool rewarded);
    bool playing(const std::string& sound);
    int coins() { return PlayerPrefs::GetInt(GameEnum::TotalCoins, 0); }
    // Analytics events of that name sent so far, and the last one.
    size_t events(const std::string& name);
    const Firebase_Manager_bs::SentEvent* lastEvent(const std::string& name);

    std::optional<bw::test::TestWorld> world_;
    bw::test::LogCapture* log_ = nullptr;
    SceneOptions options_;
    bw::SceneObject* carriedBus_ = nullptr;  // the bus the menu handed over
};

// The play scene's objects (root objects of the scene file).
std::string playSceneJson();
// "Levels/L1" with the given time limit.
std::string levelJson(int missionValue);
// "Buses/B1".
std::string busJson();

}  // namespace level_test
