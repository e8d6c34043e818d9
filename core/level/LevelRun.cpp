/*
 * Puts a chosen level and bus where the play scene looks for them, loads that scene, and reads the
 * outcome back. prepare fills CurrentSelection and PlayerPrefs, M_GameManager picks both up when
 * the scene starts, and summary reads the manager and its two result controllers.
 */
#include "LevelRun.h"

#include <algorithm>

#include "core/level/CurrentSelection.h"
#include "core/progress/GameEnum.h"
#include "core/level/M_GameManager.h"
#include "core/progress/PlayerPrefs.h"
#include "online/firebase/Firebase_Manager_bs.h"

namespace {

// Template names count from 1 while indexes count from 0: bus 2 gives "Buses/B3", and a negative
// index gives "Buses/B1".
std::string busTemplate(int bus) { return "Buses/B" + std::to_string(std::max(bus, 0) + 1); }

}  // namespace

std::vector<std::string> LevelRun::templatesOf(int level, int bus) {
    return {busTemplate(bus), "Levels/L" + std::to_string(std::max(level, 0) + 1)};
}

bool LevelRun::prepare(bw::Engine& engine, int level, int bus) {
    if (level < 0) level = 0;
    if (bus < 0) bus = 0;
    const std::string path = busTemplate(bus);
    // Loaded before anything is stored, so a missing template leaves the earlier selection,
    // preferences and bus as they were.
    bw::TemplateRef busTemplate = engine.Load(path);
    if (!busTemplate) {
        engine.log().error("no bus template \"" + path + "\": the play scene cannot start on its own");
        return false;
    }
    CurrentSelection::SelectedLevelTemp = level;
    PlayerPrefs::SetInt(GameEnum::SelectedLevel, level);
    PlayerPrefs::SetInt(GameEnum::selectedCar, bus);
    // The menu stores the high quality when none is stored yet; a level started without the menu
    // does the same, so the play scene's quality checker applies the high preset, not the low one.
    if (!PlayerPrefs::HasKey(GameEnum::QualityKey)) PlayerPrefs::SetInt(GameEnum::QualityKey, 4);

    if (bw::SceneObject* old = CurrentSelection::currentSelectedBus.get()) engine.Destroy(old);
    // Built under a switched-off holder so that nothing of the bus wakes before the level places it.
    bw::SceneObject* holder = engine.CreateObject("BusHolder");
    holder->SetActive(false);
    bw::SceneObject* made = engine.Instantiate(busTemplate, &holder->transform());
    if (made) {
        // Switched off before it leaves the holder: the holder is what kept it inactive so far,
        // and detaching an active bus would wake it here.
        made->SetActive(false);
        made->transform().SetParent(nullptr);
        engine.DontDestroyOnLoad(made);
    }
    engine.Destroy(holder);
    CurrentSelection::currentSelectedBus = made;
    return made != nullptr;
}

bool LevelRun::startPlaySceneOnItsOwn(bw::Engine& engine, int level, int bus) {
    if (!prepare(engine, level, bus)) return false;
    if (!engine.LoadSceneNow("Brindlewick")) {
        engine.log().error("no scene \"Brindlewick\" in the build");
        return false;
    }
    return true;
}

// Without a manager the result stays "running" with 0 stars, while level and coins are still
// filled in.
LevelSummary LevelRun::summary() {
    LevelSummary s;
    s.level = CurrentSelection::SelectedLevelTemp;
    s.coins = PlayerPrefs::GetInt(GameEnum::TotalCoins, 0);
    M_GameManager* gm = M_GameManager::max.get();
    if (!gm) return s;
    s.stars = gm->collectedStarCount;
    auto completed = [](const bw::Ref<GameOverController>& c) { return c && c->isLevelCompleted; };
    auto failed = [](const bw::Ref<GameOverController>& c) { return c && c->isLevelFailed; };
    // Either controller may have shown either page, so both are asked; completion is tested first
    // and wins over a failure.
    if (completed(gm->LevelCompletedObj) || completed(gm->LevelFailObj)) {
        s.result = "completed";
    } else if (failed(gm->LevelCompletedObj) || failed(gm->LevelFailObj)) {
        s.result = "failed";
        s.fail_cause = failCozName(Firebase_Manager_bs::currentReason);
    }
    return s;
}
