// Shows the end of a level: the level-complete page (coins, stars, the next level unlocked, double
// coins for a rewarded video) or the level-failed page (cause reported, promotion tile), each at most
// once per controller, and carries the buttons that leave the play scene.
#pragma once

#include <string>
#include <vector>

#include "online/video/BWKVideoAdButton.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui.h"

class GameOverController : public bw::Component {
public:
    bw::Ref<bw::SceneObject> LevelCompletedPage;   // the level-complete page
    bw::Ref<bw::SceneObject> LevelFailPage;        // the level-failed page
    bw::Ref<bw::SceneObject> LevelCompleteCamera;  // shown when the bus hits the finishing platform
    bw::Ref<bw::Text> RewardsText;                 // coins paid for the level
    bool isLevelCompleted = false;                 // the complete page was shown
    bool isLevelFailed = false;                    // the failed page was shown
    bw::Ref<bw::SceneObject> rccCanvas;            // on-screen driving controls
    std::vector<bw::Ref<bw::SceneObject>> stars;   // the page's star icons, in order
    bw::Ref<bw::Text> gameOverStatusText;          // headline of the complete page
    std::vector<std::string> levelcompleteText;    // headlines; one of the first two is chosen
    int totalrewards = 0;                          // coins, the balance after the reward
    bool levelisCompletedOnce = false;             // the complete page was already shown here
    bool levelisFailedOnce = false;                // the failed page was already shown here
    bool alreadyDoubleXRewarded = false;           // double coins already given for this result
    bw::Ref<BWKVideoAdButton> BwkVForLF;           // promotion tile of the failed page
    std::vector<std::string> levelFailText;        // declared; unused
    bw::Ref<bw::Canvas> myCanvas;                  // declared; unused

    void OnEnable() override;
    void OnDisable() override;

    void LevelCompleted();
    void LevelFailed();
    void NextButtonClick();
    void RetryButtonClick();
    void MenuMainCLicked();
    void gotoMainMenu();
    void gotoZolbrin();
    void getDoubleCoins();
    void UnlockAllCars_BtnClick();

    static void fields(bw::Fields<GameOverController>& f);
    static void methods(bw::Methods<GameOverController>& m);

private:
    void showStars();
    // The coins of the level being played; 0 (logged) when the rewards list has no entry for it.
    int levelReward() const;

    bool starsShown_ = false;
};
