// Runs one level of the play scene: instantiates the level's template, places the chosen bus at its
// start point, runs the one-second level clock, the music, the pause page, the horn, the steering
// and fog switches, the fuel popup, the revive and the damage reset, and is the one place through
// which the rest of the level reports a completed or a failed level.
#pragma once

#include <string>
#include <vector>

#include "core/level/GameOverController.h"
#include "core/progress/LevelInfo.h"
#include "core/level/PreLevelFail.h"
#include "platform/engine/engine.h"
#include "platform/engine/pool.h"
#include "platform/ui/ui.h"
#include "platform/vehicle/vehicle.h"

class M_GameManager : public bw::Component {
public:
    static inline bw::Ref<M_GameManager> max;         // the live level manager
    static inline bw::TemplateRef currentMissionRef;  // the level template last loaded; survives scenes
    static inline bw::Ref<bw::SceneObject> currentMissionObject;  // the instantiated level of this scene
    static inline bool PlayerCarAlive = false;                    // the bus is in play

    bw::Ref<bw::SceneObject> boostButton;                  // its image goes off when the level begins
    std::vector<bw::Ref<bw::SceneObject>> controlButtons;  // on-screen driving buttons
    LevelInfo levelInfo;                                   // the level rewards
    bw::TemplateRef burstParticles;                        // effect put on the bus for a star or a save point
    bw::Ref<bw::SceneObject> RccCanvas;     // on-screen driving controls (hidden while passengers walk)
    bw::Ref<bw::SceneObject> PausePage;     // the pause page
    bw::Ref<bw::SceneObject> GameOverPage;  // result pages' container; while shown the clock idles
    bw::Ref<bw::Text> timeText;             // remaining seconds
    int currentSavePoint = 0;               // index of the save point passed last
    int savepointNum = 0;                   // save-point passes in this level
    bw::Ref<GameOverController> LevelCompletedObj;      // result controller for completion
    bw::Ref<GameOverController> LevelFailObj;           // result controller for failure (may be the same)
    int collectedStarCount = 0;                         // stars picked up, 0..3
    bw::Ref<bw::SceneObject> fakeLoadingObj;            // loading picture shown before leaving the scene
    bool isGameStarted = false;                         // the player drives: the clock counts down
    std::vector<bw::Ref<bw::SceneObject>> inGameStars;  // the three star icons of the level screen
    bw::Ref<bw::SceneObject> starAnimObject;            // pick-up animation, restarted per star
    bw::Ref<bw::SceneObject> horn;                      // horn button, hidden when the level ends
    bw::Ref<bw::SceneObject> FuelPopup;                 // fuel for a rewarded video
    bw::Ref<bw::SceneObject> InfoBar;                   // distance message bar
    bw::Ref<bw::Text> InfoText;                         // distance message
    bw::Ref<bw::Image> BusDamage;             // health bar; fill 1 full .. 0 empty; carries an animator
    bw::Ref<bw::SceneObject> TutorialObject;  // first-play tutorial
    bw::Ref<bw::SceneObject> EndParticle;     // end-of-level effect
    bw::Ref<bw::Image> controlImage;          // face of the steering-mode button
    std::string steering;                     // sprite: the next press selects the buttons
    std::string leftRight;                    // sprite: the next press selects the steering wheel
    int num = 1;                              // steering-mode switch counter
    int n = 0;                                // fog switch state
    bw::Ref<PreLevelFail> preLevel;           // the revive offer page
    bool isTimeAboutToOver = false;           // the revive page was opened by the clock
    bw::RCC_Settings* RCCSettingsInstance = nullptr;  // the vehicle settings, fetched once
    bw::Ref<bw::SceneObject> Compliment_1;            // declared; unused
    bw::Ref<bw::SceneObject> gameManagerParent;       // declared; unused
    int carAiRayCastLayer = 0;                        // declared layer mask; unused
    bool isEscape = false;                            // declared; unused

    void Awake() override;
    void Start() override;
    void Update() override;

    // Level results and the revive.
    void LevelCompleted();
    void LevelFailed();  // opens the revive offer; does not fail the level by itself
    void afterRingFilled();
    void generateCarAtSavePoint();
    static void addTimerInGame(int timeToAdd);
    void EscapeToLevelFailOrCarSelection();
    // Stops the level's music, whichever of the tracks the level start picked.
    static void stopLevelMusic();

    // Buttons.
    void OnPauseButton();
    void OnResumeButton();
    void MainMenuButtonInPause();
    void RestartButtonInPause();
    void HornButtonClick();
    void ButtonClickSound();
    void controls();
    // The vehicle controller's settings (the on-screen control type), fetched once and cached.
    bw::RCC_Settings& RCCSettings();
    void enableFog(bw::SceneObject* fog);  // the fog button's label object
    void YesButtonClickInFuelPopup();
    void NoButtonClickInFuelPopup();

    // Delayed calls.
    void Gametimer();
    void startCheckingDelay();

    static void fields(bw::Fields<M_GameManager>& f);
    static void methods(bw::Methods<M_GameManager>& m);
    static void resetStatics();

    // The burst effect (burstParticles) shown on an object that picked something up, taken from copies
    // made when the level starts; each goes back once its particles are gone. Null without a template.
    bw::SceneObject* burstOn(bw::Transform& on);
    static constexpr float kBurstSeconds = 3;  // s of game time a burst is out (its particles last 0.9 s)

private:
    void LevelsStartPoint();
    // Puts a bus object into the level at a point, turned to look at another, and switches it on.
    void placeBus(bw::SceneObject* bus, bw::Vec3 at, bw::Vec3 lookAt);
    // A bus from the template of the chosen bus index (bus 1 when that template is missing).
    bw::SceneObject* busFromTemplate();
    // After water took the bus: a new one at the last save point passed, or at the start.
    void respawnBus();
    void setPulse(bool on);
    void setControlImages(bool on);
    static void play(const std::string& name);
    static void stop(const std::string& name);

    bool levelBegun_ = false;
    bw::ObjectPool bursts_;
    void makeBursts();  // the copies, when the level starts
};
