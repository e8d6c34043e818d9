// The menu scene's controller: switches the six pages (main menu, settings, store, vehicle page, theme
// page, level page), shows the coin balance, keeps the showroom's buses with their prices and owned
// state, buys a bus with coins or unlocks one with a rewarded video, preloads the first level while the
// player chooses a bus, sets the music volume and the mute toggle, and unlocks all buses or levels after
// a purchase or a reward. Other parts reach the live controller only through _instance.
#pragma once

#include <string>
#include <vector>

#include "core/level/CurrentSelection.h"
#include "menu/pages/MenuUI.h"
#include "online/video/BWKVideoAdButton.h"
#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/ui/ui.h"

class BusSelectionHandler;

class UI_manager : public bw::Component {
public:
    static constexpr int kOwnedMarker = 45677;      // ownership value: bought, unlocked or given
    static constexpr int kVideoOwnedMarker = 3205;  // ownership value: unlocked by the video after the popup
    static constexpr int kSettingsOnlyLevels = 20;  // levels unlocked when no level page is loaded
    static constexpr int kSettingsOnlyBuses = 20;   // ownership keys "0".."19" written without a menu

    // --- Statics that outlive the menu scene ---
    static inline bw::Ref<UI_manager> _instance;  // the live controller
    // The showroom's bus object that goes into the play scene (kept in the shared selection slot).
    static inline bw::Ref<bw::SceneObject>& currentSelectedBus = CurrentSelection::currentSelectedBus;
    static inline int watchVideoCarIndex = 0;  // the bus offered by the watch-video offer

    // --- Scene fields ---
    bw::Ref<MenuUI> _menuUi;                           // the main menu page's component
    bw::Ref<BusSelectionHandler> busSelectionHandler;  // the showroom's carousel
    bw::Ref<bw::SceneObject> MenuPanel, SettingsPanel, StorePanel, CarSelection, LevelsThemePage,
        LevelSelection;
    bw::Ref<bw::SceneObject> ScorePanel;         // the score board page (the main menu's Ranks button)
    bw::Ref<bw::Image> backGround;               // full-screen menu background, faded between pages
    bw::Ref<bw::Image> Black;                    // full-screen black layer that fades pages in
    bw::Ref<bw::Slider> Quality;                 // the settings page's graphics-quality slider
    bw::Ref<bw::Slider> volumeSlider;            // the settings page's music-volume slider
    std::string Mute = "sound_off";              // sprite of the toggle while muted
    std::string Volume = "sound_on";             // sprite of the toggle while sound is on
    bw::Ref<bw::SceneObject> muteToggle;         // the toggle's image
    std::vector<bw::Ref<bw::SceneObject>> cars;  // the showroom buses, index 0 first
    int carIndex = 0;                            // the bus the vehicle page shows, buys or selects
    bw::Ref<bw::Button> Next, Previous;          // carousel buttons made interactive by itweenCompleted
    bw::Ref<bw::SceneObject> Car_parent;         // parent of the showroom buses, shown 0.1 s after opening
    bw::Ref<bw::Button> BuyButton;               // the buy/play button; its child label reads BUY or PLAY
    std::vector<int> carCost;                    // coins per bus index; entry 0 is 0
    bw::Ref<bw::SceneObject> carPriceOvelay;     // the price badge
    bw::Ref<bw::Text> CarPriceText;              // the price badge's text
    bw::Ref<bw::Text> totalCoinsText;            // the coin counter
    int totalCoins = 0;                          // coins as last read from or written to the store
    bw::Ref<bw::SceneObject> Pop_up;             // the not-enough-coins popup
    bw::Ref<bw::SceneObject> BuyAnimation;       // effect shown when a bus is bought or chosen
    bw::Ref<bw::SceneObject> unlockAllCarsButton, unlockAllLevelsButton;  // the unlock-all offers
    bw::Ref<bw::SceneObject> proLevelInfoPopup;  // information popup of the pro-level rules
    bw::Ref<bw::Text> proLevelInfoText;          // its text
    bw::Ref<bw::SceneObject> propsAll;           // showroom decoration, shown 0.3 s after opening
    bw::Ref<BWKVideoAdButton> BWKVideoForMenu;   // the cross-promotion video slot of the main menu
    bool isonCarSelection = false;               // a carousel button was pressed since the scene opened
    bw::Ref<bw::SceneObject> WatchVideobuttonforBusUnlock;  // offered after the not-enough-coins popup
    bw::Ref<bw::SceneObject> purchasedPopup;                // confirms a bus bought with coins
    bw::Ref<bw::SceneObject> watchVideoButton;              // the watch-video offer for the first locked bus
    bw::Ref<bw::SceneObject> CloseButton;                   // that offer's close button
    std::vector<bw::Ref<bw::SceneObject>> busSelectedButtons;  // one highlight frame per thumbnail
    std::string LWRP_HIGH = "LWRP_HIGH";                       // the render settings the menu always uses
    // The game's audio mixer, whose exposed "MusicVol" is the music volume in dB (found when created).
    bw::AudioMixer* MusicMixer = nullptr;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

    // --- Pages ---
    void openMenu();
    void openSettings();
    void openStore();
    void openScores();
    void openCarSelection();
    void openThemeSelection();
    void openLevelSelection();
    void CloseAll();
    void StartButton();
    void SettingsButton();
    void StoreButton();
    void Back();
    void BackInCarSelection();
    void BackInAchivmentsSelection();
    void SelectButton();
    void LevelSelection_back();

    // --- Showing, buying and unlocking buses ---
    void On_BuyClick();
    void Buy_Check();
    void checkBuyButton();
    void CheckPriceAndLock_bs();
    void NextButton();
    void PreviousButton();
    void OnVehicleClick(int x);
    void UpdateCoins();
    void PopUpCompleted();
    void PopUPsetActive();
    void EnableWatchVideoButton();
    void ClickOnWatchVideoBikeUnlock();
    void setThisCarToUnlockWatchVideo();
    void watchVideoToUnlockCarNow_Click();
    void watchVideoToUnlockCarCloseClick();
    void delayClosebutton();
    void TweenCar();
    void itweenCompleted();
    void checkUnlockAllButton();
    void delayCarsActive();
    void delayProps();
    void LoadFirstLevelInAdvance();

    // --- Sound, quality and the pro-level notice ---
    void VolumeSlider(float SliderValue);
    void mute();
    // Applies the stored mute and music volume to the audio and shows them on the settings page.
    void applyStoredSound();
    // The toggle's face for the real state of the audio pause.
    void showMuteState();
    void practiceNowButtonInTimerPopup();
    static void pageQualityAlwaysHigh();

    // --- Unlock-all callbacks ---
    void UnlockAllLevels_callback();
    static void UnlockAllLevels_callback_OnlySettings();
    void unlockAllCars_callback();
    static void unlockAllCars_callback_Settings();
    void unlockCarsAndLevels_callback();

    // Bus i is owned: bus 0 always, any other when its ownership key exists.
    static bool isOwned(int busIndex);
    // The buy button's label ("BUY" or "PLAY"), null when the button has none.
    bw::Text* buyLabel() const;

    static void fields(bw::Fields<UI_manager>& f);
    static void methods(bw::Methods<UI_manager>& m);
    static void resetStatics() {
        _instance = nullptr;
        watchVideoCarIndex = 0;
    }

private:
    // Shows the page after CloseAll (every page-opening operation ends this way).
    void showPage(bw::SceneObject* page);
    // Cross-fades an image's alpha over seconds of game time, replacing a fade still running on it.
    static void crossFade(bw::Image* image, float to, float seconds);
    void setPrice();
    void BuyTween();
    void setCoinCounter();
    bw::Routine preloadFirstLevel();
    bw::SceneObject* vehiclePageButtonsOwner() const;
    // Leaving the vehicle page ends what it scheduled: the select after PLAY/BUY, the not-enough-coins
    // popup and the purchase offer it leads to, the offer's close button, the purchase celebration.
    void cancelVehiclePageCalls();
    // Shows the carousel's bus with its own label and price (after the page reopens or an offer closes).
    void showCarouselBus();
    // The performance panel, the thumbnail's highlight and the strip follow the bus on show.
    void showDetails();

    int chosenCar_ = -1;  // the bus PLAY/BUY chose, until SelectButton takes it into the level
};
