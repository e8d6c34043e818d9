/*
 * Ends a level and leads out of the play scene. LevelCompleted and LevelFailed each run their work
 * once, guarded by their own flag: they silence the level, swap the driving controls for a result
 * page, put the mission away and report the outcome. Completion also pays coins and unlocks levels
 * through PlayerPrefs, and getDoubleCoins can later pay the same reward a second time. The page
 * buttons then go through gotoMainMenu or gotoZolbrin, which differ in what happens to the
 * selected bus.
 */
#include "GameOverController.h"

#include <algorithm>
#include <cstdio>

#include "core/level/CurrentSelection.h"
#include "core/progress/GameEnum.h"
#include "core/level/M_GameManager.h"
#include "core/level/M_PlayerController.h"
#include "core/progress/PlayerPrefs.h"
#include "core/pieces/SoundManager.h"
#include "monetisation/ads/AdManager.h"
#include "monetisation/store/InAppController.h"
#include "online/video/BWK_VideoAd_bs.h"
#include "online/firebase/Firebase_Manager_bs.h"

namespace {

void play(const std::string& name) {
    // Without a SoundManager the sound is skipped, so the result pages work in a scene that has
    // none.
    if (SoundManager::_instance) SoundManager::_instance->play(name);
}
void stop(const std::string& name) {
    if (SoundManager::_instance) SoundManager::_instance->Stop(name);
}
void setActive(const bw::Ref<bw::SceneObject>& o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace

void GameOverController::fields(bw::Fields<GameOverController>& f) {
    f("LevelCompletedPage", &GameOverController::LevelCompletedPage);
    f("LevelFailPage", &GameOverController::LevelFailPage);
    f("LevelCompleteCamera", &GameOverController::LevelCompleteCamera);
    f("RewardsText", &GameOverController::RewardsText);
    f("isLevelCompleted", &GameOverController::isLevelCompleted);
    f("isLevelFailed", &GameOverController::isLevelFailed);
    f("rccCanvas", &GameOverController::rccCanvas);
    f("stars", &GameOverController::stars);
    f("gameOverStatusText", &GameOverController::gameOverStatusText);
    f("levelcompleteText", &GameOverController::levelcompleteText);
    f("totalrewards", &GameOverController::totalrewards);
    f("levelisCompletedOnce", &GameOverController::levelisCompletedOnce);
    f("levelisFailedOnce", &GameOverController::levelisFailedOnce);
    f("alreadyDoubleXRewarded", &GameOverController::alreadyDoubleXRewarded);
    f("BwkVForLF", &GameOverController::BwkVForLF);
    f("levelFailText", &GameOverController::levelFailText);
    f("myCanvas", &GameOverController::myCanvas);
}

// Invoke below names gotoMainMenu by string, so a renamed method needs its entry here and those
// calls changed together.
void GameOverController::methods(bw::Methods<GameOverController>& m) {
    m("LevelCompleted", &GameOverController::LevelCompleted);
    m("LevelFailed", &GameOverController::LevelFailed);
    m("NextButtonClick", &GameOverController::NextButtonClick);
    m("RetryButtonClick", &GameOverController::RetryButtonClick);
    m("MenuMainCLicked", &GameOverController::MenuMainCLicked);
    m("gotoMainMenu", &GameOverController::gotoMainMenu);
    m("gotoZolbrin", &GameOverController::gotoZolbrin);
    m("getDoubleCoins", &GameOverController::getDoubleCoins);
    m("UnlockAllCars_BtnClick", &GameOverController::UnlockAllCars_BtnClick);
}

void GameOverController::OnEnable() {
    // The stars and their sounds come once per component; showing the page again does not replay
    // them.
    if (starsShown_) return;
    starsShown_ = true;
    showStars();
}

void GameOverController::OnDisable() { BWK_VideoAd_bs::hide(); }

void GameOverController::showStars() {
    int collected = M_GameManager::max ? M_GameManager::max->collectedStarCount : 0;
    for (size_t i = 0; i < stars.size(); ++i) {
        // With 2 collected, indices 0 and 1 are shown; with 0 the limit is -1 and every star is
        // hidden. A count above the size of the list simply shows them all.
        bool shown = static_cast<int>(i) <= collected - 1;
        setActive(stars[i], shown);
        if (shown) play("starsound");
    }
}

// Used for both the first payment and the doubling, so the two amounts come from the same table. A
// missing manager or a level without a reward is logged and pays 0.
int GameOverController::levelReward() const {
    int level = CurrentSelection::SelectedLevelTemp;
    int coins = 0;
    if (!M_GameManager::max || !M_GameManager::max->levelInfo.rewardFor(level, coins))
        engine().log().error("no reward for level " + std::to_string(level) + ": 0 coins");
    return coins;
}

void GameOverController::LevelCompleted() {
    M_GameManager* gm = M_GameManager::max.get();
    // Done before the guard, so the horn is hidden on repeated calls too.
    if (gm) setActive(gm->horn, false);
    if (levelisCompletedOnce) return;
    // Set before any payment: a second call must not add the coins or unlock a level again.
    levelisCompletedOnce = true;

    stop("warningbeep");
    if (gm && gm->timeText) gm->timeText->gameObject()->SetActive(false);
    M_GameManager::stopLevelMusic();
    play("Cheer");
    play("levelcomplete");

    setActive(rccCanvas, false);
    setActive(LevelCompletedPage, true);
    isLevelCompleted = true;
    isLevelFailed = false;

    if (gameOverStatusText && !levelcompleteText.empty()) {
        size_t k = static_cast<size_t>(engine().random().Range(0, 2));
        // A list shorter than the drawn index falls back to its first text; the check above has
        // already ruled out an empty list.
        if (k >= levelcompleteText.size()) k = 0;
        gameOverStatusText->setText(levelcompleteText[k]);
    }

    int level = CurrentSelection::SelectedLevelTemp;
    int reward = levelReward();
    char line[40];  // the line is built without the heap: this is a frame of play
    // The text takes 16 characters and an int at most 11, so 28 bytes with the terminator fit in
    // the 40.
    std::snprintf(line, sizeof line, "current level : %d", level);
    engine().log().trace(line);
    if (RewardsText) RewardsText->setNumber(reward);

    // The mission object is hidden before its asset path is released; an empty path means there is
    // nothing to release.
    if (M_GameManager::currentMissionObject) M_GameManager::currentMissionObject->SetActive(false);
    if (!M_GameManager::currentMissionRef.path.empty())
        engine().Release(M_GameManager::currentMissionRef.path);

    // The sum goes through GameEnum::addCoins, as in getDoubleCoins, so both payments follow the
    // same rule for adding.
    int coins = GameEnum::addCoins(PlayerPrefs::GetInt(GameEnum::TotalCoins, 0), reward);
    PlayerPrefs::SetInt(GameEnum::TotalCoins, coins);
    totalrewards = coins;

    // Never more than the game's levels, whatever the store held.
    int unlocked =
        std::clamp(PlayerPrefs::GetInt(GameEnum::TotalUnlockedLevels, 0), 0, GameEnum::kLevelCount);
    // The level index counts from 0 and the stored value is a count. With 3 unlocked, replaying
    // level 1 gives 1 < 2 and changes nothing, while finishing level 2 stores 4. At the last level
    // the count stays at kLevelCount.
    if (level < unlocked - 1) {
        engine().log().trace("Played Old Level Can't Unlock next level.....!");
    } else {
        PlayerPrefs::SetInt(GameEnum::TotalUnlockedLevels, std::min(unlocked + 1, GameEnum::kLevelCount));
        engine().log().trace("Played new Level now Unlock next level.....!");
    }

    if (AdManager::instance) AdManager::instance->RunActions(PageType::LC, level);
    Firebase_Manager_bs::fireLCompleted(PlayerPrefs::GetInt(GameEnum::selectedCar, 0));
    // Opens the doubling for the reward just paid; getDoubleCoins closes it again.
    alreadyDoubleXRewarded = false;
}

// Mirrors LevelCompleted but pays no coins and leaves the unlocked count alone. It also marks the
// player's vehicle as no longer alive and hides it.
void GameOverController::LevelFailed() {
    M_GameManager* gm = M_GameManager::max.get();
    if (gm) setActive(gm->horn, false);
    if (levelisFailedOnce) {
        engine().log().trace("already failed..!");
        return;
    }
    levelisFailedOnce = true;
    M_GameManager::PlayerCarAlive = false;

    stop("warningbeep");
    if (gm && gm->timeText) gm->timeText->gameObject()->SetActive(false);
    M_GameManager::stopLevelMusic();
    stop("Cheer");
    play("levelfail");

    setActive(rccCanvas, false);
    setActive(LevelFailPage, true);
    isLevelCompleted = false;
    isLevelFailed = true;

    if (M_PlayerController::max) M_PlayerController::max->gameObject()->SetActive(false);
    if (M_GameManager::currentMissionObject) M_GameManager::currentMissionObject->SetActive(false);
    if (!M_GameManager::currentMissionRef.path.empty())
        engine().Release(M_GameManager::currentMissionRef.path);

    if (AdManager::instance)
        AdManager::instance->RunActions(PageType::LF, CurrentSelection::SelectedLevelTemp);
    BWK_VideoAd_bs::showVideoAdHere(BwkVForLF.get());
    Firebase_Manager_bs::fireLFail(PlayerPrefs::GetInt(GameEnum::selectedCar, 0),
                                   Firebase_Manager_bs::currentReason);
}

void GameOverController::NextButtonClick() {
    // Set only here; RetryButtonClick takes the same way to the menu without it, which is how the
    // two can be told apart afterwards.
    GameEnum::fromGameOver = true;
    if (M_GameManager::max) setActive(M_GameManager::max->fakeLoadingObj, true);
    Invoke("gotoMainMenu", 1.0f);
}

void GameOverController::RetryButtonClick() {
    if (M_GameManager::max) setActive(M_GameManager::max->fakeLoadingObj, true);
    Invoke("gotoMainMenu", 1.0f);
}

void GameOverController::MenuMainCLicked() {
    // The page can be left while the game is paused, so time is started again before the delayed
    // call and the scene change. A scale other than 0 is left as it is.
    if (engine().time().timeScale == 0) engine().time().timeScale = 1;
    if (M_GameManager::max) setActive(M_GameManager::max->fakeLoadingObj, true);
    Invoke("gotoMainMenu", 1.0f);
}

void GameOverController::gotoMainMenu() {
    // The selected bus is kept alive across scene changes, so it has to be destroyed explicitly
    // here or it would outlast the play scene.
    if (CurrentSelection::currentSelectedBus) engine().Destroy(CurrentSelection::currentSelectedBus.get());
    BWK_VideoAd_bs::hide();
    engine().LoadScene("MainMenu");
}

void GameOverController::gotoZolbrin() {
    BWK_VideoAd_bs::hide();
    if (bw::SceneObject* bus = CurrentSelection::currentSelectedBus.get()) {
        // Here the bus is to survive the load: it is detached first so that it does not go down
        // with its parent, and stays inactive until something turns it on.
        bus->transform().SetParent(nullptr);
        bus->SetActive(false);
        engine().DontDestroyOnLoad(bus);
    }
    engine().LoadScene("Brindlewick");
}

void GameOverController::getDoubleCoins() {
    if (!AdManager::instance) {
        engine().log().error("double coins need the ad orchestrator");
        return;
    }
    // The callback may run after the page has gone, so it holds a Ref and checks it instead of
    // capturing this.
    bw::Ref<GameOverController> self(this);
    AdManager::instance->ShowRewardVideoWithCallback([self](bool rewarded) {
        GameOverController* c = self.get();
        if (!c || !rewarded) return;
        if (c->alreadyDoubleXRewarded) {
            AdManager::ShowToast("Already doubled this reward");
            return;
        }
        // Marked before the coins are added, so that a further rewarded ad for the same completion
        // ends in the toast above.
        c->alreadyDoubleXRewarded = true;
        int reward = c->levelReward();
        // The text shows the doubled total, but only one more reward is added below because
        // LevelCompleted has paid the first: for 500 the page shows 1000 and the store gains 500.
        // 2LL does the doubling in a wider type than int, so it cannot overflow.
        if (c->RewardsText) c->RewardsText->setNumber(2LL * reward);
        int before = PlayerPrefs::GetInt(GameEnum::TotalCoins, 0);
        c->engine().log().trace("coins1=" + std::to_string(before));
        PlayerPrefs::SetInt(GameEnum::TotalCoins, GameEnum::addCoins(before, reward));
        c->engine().log().trace("coins2=" + std::to_string(PlayerPrefs::GetInt(GameEnum::TotalCoins, 0)));
    });
}

void GameOverController::UnlockAllCars_BtnClick() {
    // Without a store instance the click does nothing.
    if (InAppController* store = InAppController::instance()) store->BuyProductID(1, true, nullptr);
}
