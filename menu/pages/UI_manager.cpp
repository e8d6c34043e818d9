/*
 * Runs the menu scene: it switches pages, shows and sells buses, and keeps coins, ownership and
 * sound settings in PlayerPrefs. Page openers set up the backdrop and go through showPage, which
 * first cancels the bus page's delayed calls. carIndex is the bus on show; price, label, details
 * and purchase read it, so it must be set before they run. A purchase or PLAY goes from Buy_Check
 * through a delayed call to SelectButton, which stores the choice and opens the theme page.
 */
#include "UI_manager.h"

#include <algorithm>
#include <cmath>

#include "core/level/EngineSlot.h"
#include "core/progress/GameEnum.h"
#include "core/level/M_GameManager.h"
#include "core/progress/PlayerPrefs.h"
#include "menu/showroom/BusSelectionHandler.h"
#include "menu/showroom/CarSelection_Mini_bs.h"
#include "menu/pages/Level_selection_UI.h"
#include "menu/pages/MenuLinks.h"
#include "menu/pages/Utils_bs.h"
#include "menu/showroom/carSelectionUI.h"
#include "online/video/BWK_VideoAd_bs.h"
#include "platform/render/render.h"
#include "platform/tween/tween.h"

namespace {

// All fades made by crossFade carry this name, so a new one can find and stop the one before it on
// the same image.
constexpr const char* kFadeName = "menuCrossFade";

// This and the helpers below ignore an empty reference, so callers need not test optional scene
// parts.
void show(bw::SceneObject* o, bool on) {
    if (o) o->SetActive(on);
}
template <class C>
void show(const bw::Ref<C>& c, bool on) {
    // Switches the whole object the component sits on, not just the component.
    if (c) c->gameObject()->SetActive(on);
}
void setScaleOne(bw::SceneObject* o) {
    if (o) o->transform().setLocalScale(bw::Vec3::one());
}
void setAlpha(bw::Image* image, float a) {
    if (image) image->setAlpha(a);
}
// The ownership key of a bus ("0", "1", ...).
const std::string& ownershipKey(int busIndex) { return Utils_bs::toStringFast(busIndex); }

}  // namespace

// --- Life of the controller ---------------------------------------------------------------------

void UI_manager::Awake() {
    _instance = this;
    if (auto* audio = engine().system<bw::AudioSystem>()) MusicMixer = &audio->mixer();
    if (Quality) {
        Quality->minValue = 0;
        Quality->maxValue = 2;
        Quality->wholeNumbers = true;
    }
    if (!PlayerPrefs::HasKey(GameEnum::QualityKey)) PlayerPrefs::SetInt(GameEnum::QualityKey, 4);
    if (Quality) Quality->setValue(static_cast<float>(PlayerPrefs::GetInt(GameEnum::QualityKey, 0)));
    for (auto& bus : cars) BusSelectionHandler::freezeBus(bus.get(), true);
    // Comes after MusicMixer is found: without a mixer VolumeSlider stores the value but has
    // nothing to apply it to.
    applyStoredSound();
}

void UI_manager::OnEnable() {
    // Taken again on each enabling, so _instance is the controller enabled last.
    _instance = this;
    checkUnlockAllButton();
    // Looked at once more after a second, so an entry stored just after the scene came up still
    // hides the button.
    Invoke("checkUnlockAllButton", 1.0f);
    currentSelectedBus = cars.empty() ? nullptr : cars[0].get();
}

void UI_manager::OnDisable() { CancelInvoke("checkUnlockAllButton"); }

void UI_manager::Start() {
    isonCarSelection = false;
    pageQualityAlwaysHigh();
    if (Quality) Quality->setValue(static_cast<float>(PlayerPrefs::GetInt("Quality", 4)));
    // Goes straight on to the bus page, as if the play button had been pressed, click sound
    // included.
    if (GameEnum::fromGameOver) {
        StartButton();
        checkBuyButton();
    }
    UpdateCoins();
    show(carPriceOvelay.get(), false);
    show(CarPriceText, false);
    // The buses and then the props are switched on a little later, at 0.1 s and 0.3 s, which
    // spreads the work over several frames.
    Invoke("delayCarsActive", 0.1f);
    Invoke("delayProps", 0.3f);
    MenuLinks::report(PageType::Menu, 1);
    show(carPriceOvelay.get(), false);
    show(CarPriceText, false);
}

void UI_manager::delayCarsActive() { show(Car_parent.get(), true); }

void UI_manager::delayProps() { show(propsAll.get(), true); }

void UI_manager::pageQualityAlwaysHigh() {
    // Uses no member of this object directly: without a live controller it falls back on
    // EngineSlot::current, and below on a fixed pipeline name.
    bw::Engine* e = _instance ? &_instance->engine() : EngineSlot::current;
    bw::RenderWorld* world = e ? bw::RenderWorld::find(*e) : nullptr;
    if (!world) return;
    world->quality.setQualityLevel(4);
    world->quality.setRenderPipeline(_instance ? _instance->LWRP_HIGH : std::string("LWRP_HIGH"));
}

// --- Pages --------------------------------------------------------------------------------------

void UI_manager::crossFade(bw::Image* image, float to, float seconds) {
    if (!image) return;
    bw::SceneObject* o = image->gameObject();
    // An earlier fade still running would write the alpha on every step too, and the two would
    // fight over it.
    bw::Tween::stopByName(o, kFadeName);
    // The callback holds a reference of its own and tests it on every step, because the image can
    // go away before the fade ends.
    bw::Ref<bw::Image> target(image);
    // The fade starts from the alpha the image has now, which is why the page openers set it
    // first. In openCarSelection Black is set to 1 and then fades to 0 over 1 s.
    bw::Tween::value(o, bw::TweenArgs()
                            .from(image->alpha())
                            .to(to)
                            .time(seconds)
                            .ease(bw::Ease::linear)
                            .name(kFadeName)
                            .onUpdate([target](float a) {
                                if (target) target->setAlpha(a);
                            }));
}

void UI_manager::CloseAll() {
    for (auto* page : {MenuPanel.get(), SettingsPanel.get(), StorePanel.get(), CarSelection.get(),
                       LevelSelection.get(), ScorePanel.get()})
        show(page, false);
}

void UI_manager::showPage(bw::SceneObject* page) {
    // Comes first, so that a SelectButton still waiting cannot open the theme page over the page
    // shown here.
    cancelVehiclePageCalls();
    CloseAll();
    show(page, true);
}

// Drops everything the bus page may still have pending. The delayed calls act on whatever is up
// when they fire, so each page change made through showPage has to pass here.
void UI_manager::cancelVehiclePageCalls() {
    CancelInvoke("SelectButton");
    CancelInvoke("PopUPsetActive");
    CancelInvoke("EnableWatchVideoButton");
    CancelInvoke("delayClosebutton");
    // The celebration of PLAY/BUY belongs to this page: it is not left over the pages that follow.
    show(BuyAnimation.get(), false);
    if (Pop_up) {
        bw::Tween::stop(Pop_up.get());  // its pop-in would still call PopUpCompleted
        // A pop-in stopped halfway leaves the popup at a partial scale; full size is restored for
        // its next opening.
        Pop_up->transform().setLocalScale(bw::Vec3::one());
        Pop_up->SetActive(false);
    }
    // -1 means that no choice is waiting, and SelectButton then takes carIndex.
    chosenCar_ = -1;
}

void UI_manager::showCarouselBus() {
    if (busSelectionHandler) {
        // The carousel's index is copied first, because the calls below read carIndex. Without a
        // carousel the last carIndex stays in force.
        carIndex = busSelectionHandler->Current_Bus;
        busSelectionHandler->OnButtonClickForBusChange();
    }
    checkBuyButton();
    CheckPriceAndLock_bs();
    showDetails();
}

void UI_manager::openMenu() {
    show(backGround, true);
    // Set to 0 before crossFade, which would otherwise start from whatever alpha the last page
    // left.
    setAlpha(backGround.get(), 0);
    crossFade(backGround.get(), 1.0f, 0.5f);
    showPage(MenuPanel.get());
    if (_menuUi) {
        // Full size, so that a button caught in the middle of its pop-in does not stay small.
        for (auto& b : _menuUi->buttons) setScaleOne(b.get());
        setScaleOne(_menuUi->Startbutton.get());
    }
    MenuLinks::report(PageType::Menu, Level_selection_UI::SelectedLevelTemp);
    BWK_VideoAd_bs::showVideoAdHere(BWKVideoForMenu.get());
}

void UI_manager::openSettings() {
    setAlpha(backGround.get(), 0);
    setAlpha(Black.get(), 1);
    // backGround stops at half alpha here, at 0.8 on the store page and at 1 on the menu page.
    crossFade(backGround.get(), 0.5f, 1.0f);
    showPage(SettingsPanel.get());
}

void UI_manager::openStore() {
    setAlpha(backGround.get(), 0);
    setAlpha(Black.get(), 1);
    crossFade(backGround.get(), 0.8f, 1.0f);
    showPage(StorePanel.get());
}

void UI_manager::openScores() {
    setAlpha(backGround.get(), 0);
    setAlpha(Black.get(), 1);
    crossFade(backGround.get(), 0.5f, 1.0f);
    showPage(ScorePanel.get());
}

void UI_manager::openCarSelection() {
    setAlpha(Black.get(), 1);
    show(backGround, false);
    // The page comes up out of black: Black was set opaque above and clears over 1 s.
    crossFade(Black.get(), 0.0f, 1.0f);
    // An offer left open when the page was left closes; the bus on show gets its own label and price
    // (a bus bought before going on still read "BUY" when the player came back).
    if (watchVideoButton && watchVideoButton->activeSelf()) watchVideoToUnlockCarCloseClick();
    showPage(CarSelection.get());
    showCarouselBus();
    MenuLinks::report(PageType::Upgrade, Level_selection_UI::SelectedLevelTemp);
    Invoke("checkUnlockAllButton", 1.0f);
    // Each opening points the selection back at bus 0; SelectButton sets the chosen bus before the
    // theme page opens.
    currentSelectedBus = cars.empty() ? nullptr : cars[0].get();
    // The first level loads while the player is still choosing a bus.
    LoadFirstLevelInAdvance();
}

void UI_manager::openThemeSelection() {
    setAlpha(Black.get(), 1);
    show(backGround, true);
    crossFade(Black.get(), 0.0f, 1.0f);
    showPage(LevelsThemePage.get());
}

void UI_manager::openLevelSelection() {
    setAlpha(Black.get(), 1);
    show(backGround, true);
    crossFade(Black.get(), 0.0f, 1.0f);
    showPage(LevelSelection.get());
    MenuLinks::report(PageType::LvlSelection, Level_selection_UI::SelectedLevelTemp);
    Invoke("checkUnlockAllButton", 1.0f);
}

void UI_manager::StartButton() {
    MenuLinks::sound("Click2");
    openCarSelection();
}

void UI_manager::SettingsButton() {
    MenuLinks::sound("CLICK");
    openSettings();
}

void UI_manager::StoreButton() {
    MenuLinks::sound("CLICK");
    // The bus page switches backGround off, and openStore changes only its alpha, so it has to be
    // switched on here.
    show(backGround, true);
    openStore();
}

void UI_manager::Back() {
    MenuLinks::sound("BACK");
    // Leads to the bus page; the way from there to the menu is BackInCarSelection.
    openCarSelection();
}

void UI_manager::BackInCarSelection() {
    MenuLinks::sound("BACK");
    openMenu();
}

void UI_manager::BackInAchivmentsSelection() {
    MenuLinks::sound("BACK");
    openMenu();
}

// Completes a choice of bus. Buy_Check schedules it half a second ahead, and it can also be called
// by name without a pending choice.
void UI_manager::SelectButton() {
    show(purchasedPopup.get(), false);
    // The bus PLAY/BUY chose: stepping the carousel in the half second before this call shows another
    // bus but must not put it into the level (a locked bus would be played for free).
    const int chosen = chosenCar_ >= 0 ? chosenCar_ : carIndex;
    // Cleared once read, so that a later call without a new choice follows the carousel again.
    chosenCar_ = -1;
    PlayerPrefs::SetInt(GameEnum::selectedCar, chosen);
    // The bus that goes into the play scene is the one chosen here, also when the page was reopened
    // (which points the selection back at bus 0) or the bus came from a thumbnail or the video offer.
    if (chosen >= 0 && chosen < static_cast<int>(cars.size()) && cars[static_cast<size_t>(chosen)])
        currentSelectedBus = cars[static_cast<size_t>(chosen)].get();
    MenuLinks::sound("CLICK");
    openThemeSelection();
}

void UI_manager::LevelSelection_back() {
    MenuLinks::sound("BACK");
    openThemeSelection();
}

// Only ever hides the button. leavingCars counts by being present, whatever its value, while NoAds
// is kept as text and must read exactly "true".
void UI_manager::checkUnlockAllButton() {
    if (PlayerPrefs::HasKey("leavingCars") || PlayerPrefs::GetString("NoAds", "false") == "true")
        show(unlockAllLevelsButton.get(), false);
}

// --- Showing a bus ------------------------------------------------------------------------------

bool UI_manager::isOwned(int busIndex) {
    // Ownership is the presence of the key, not its value: a key holding 0 would still count. Bus
    // 0 needs no key.
    return busIndex == 0 || PlayerPrefs::HasKey(ownershipKey(busIndex));
}

bw::Text* UI_manager::buyLabel() const {
    // Null when there is no button or it has no label, so callers test the result.
    return BuyButton ? BuyButton->gameObject()->GetComponentInChildren<bw::Text>(true) : nullptr;
}

void UI_manager::setPrice() {
    // An index without a price keeps the text already shown. With 3 prices, index 3 returns here.
    if (!CarPriceText || carIndex < 0 || carIndex >= static_cast<int>(carCost.size())) return;
    CarPriceText->setText(Utils_bs::toStringFast(carCost[static_cast<size_t>(carIndex)]));
}

void UI_manager::checkBuyButton() {
    // Judges by the index alone, so a bought bus 2 gets its price back on screen. Those who show a
    // bus call CheckPriceAndLock_bs next, which hides it again for an owned bus.
    bool priced = carIndex != 0;
    show(carPriceOvelay.get(), priced);
    show(CarPriceText, priced);
    setPrice();
}

// The button widens from nothing at full height between 0.2 s and 0.7 s, and the price follows
// from half height between 0.4 s and 0.9 s.
void UI_manager::BuyTween() {
    if (BuyButton)
        bw::Tween::scaleFrom(BuyButton->gameObject(), bw::TweenArgs()
                                                          .scale(bw::Vec2{0.0f, 1.0f})
                                                          .time(0.5f)
                                                          .delay(0.2f)
                                                          .ease(bw::Ease::spring)
                                                          .isLocal());
    if (CarPriceText)
        bw::Tween::scaleFrom(CarPriceText->gameObject(), bw::TweenArgs()
                                                             .scale(bw::Vec2{0.0f, 0.5f})
                                                             .time(0.5f)
                                                             .delay(0.4f)
                                                             .ease(bw::Ease::spring)
                                                             .isLocal());
}

void UI_manager::CheckPriceAndLock_bs() {
    // Back to full size before the tween starts, because scaleFrom returns to the scale it finds;
    // a scale left by an interrupted tween would become the final one.
    if (CarPriceText) setScaleOne(CarPriceText->gameObject());
    BuyTween();
    show(BuyAnimation.get(), false);
    setPrice();
    // A free or owned bus reads PLAY and shows no price; a locked one reads BUY with its price.
    bool play = carIndex == 0 || isOwned(carIndex);
    if (bw::Text* label = buyLabel()) label->setText(play ? "PLAY" : "BUY");
    show(carPriceOvelay.get(), !play);
    show(CarPriceText, !play);
    if (BuyButton) setScaleOne(BuyButton->gameObject());
}

// Does not step the index. It refreshes price, label and details for the carIndex already set, and
// PreviousButton does the same.
void UI_manager::NextButton() {
    checkBuyButton();
    CheckPriceAndLock_bs();
    showDetails();
}

void UI_manager::PreviousButton() {
    checkBuyButton();
    CheckPriceAndLock_bs();
    showDetails();
}

void UI_manager::showDetails() {
    // The performance panel follows the bus on show, whichever way it was chosen.
    if (carSelectionUI::max && carSelectionUI::max->currentCarDetails)
        carSelectionUI::max->currentCarDetails->showCarDetailsFor(carIndex);
    // So do the thumbnail's highlight and the strip, which scrolls to bring that thumbnail into view
    // (half of the thumbnails lie past the screen's edge).
    if (carIndex >= 0 && carIndex < static_cast<int>(busSelectedButtons.size())) {
        // All frames go off before one goes on, so only one thumbnail is highlighted. An index
        // outside the list leaves the highlight as it was.
        for (auto& frame : busSelectedButtons) show(frame.get(), false);
        show(busSelectedButtons[static_cast<size_t>(carIndex)].get(), true);
    }
    if (CarSelection_Mini_bs* strip = CarSelection_Mini_bs::mee.get()) strip->scrollIntoView(carIndex);
}

void UI_manager::OnVehicleClick(int x) {
    show(watchVideoButton.get(), false);
    carIndex = x;
    if (busSelectionHandler) {
        // The carousel has to move along with carIndex: showCarouselBus copies Current_Bus back,
        // and a stale value would bring the previous bus back.
        busSelectionHandler->Current_Bus = x;
        busSelectionHandler->OnButtonClickForBusChange();
    }
    for (auto& frame : busSelectedButtons) show(frame.get(), false);
    MenuLinks::sound("Reload");
    // The frames were all switched off above, so an index outside the list leaves no thumbnail
    // highlighted.
    if (x >= 0 && x < static_cast<int>(busSelectedButtons.size()))
        show(busSelectedButtons[static_cast<size_t>(x)].get(), true);
    checkBuyButton();
    CheckPriceAndLock_bs();
}

void UI_manager::setCoinCounter() {
    if (totalCoinsText) totalCoinsText->setNumber(totalCoins);
}

void UI_manager::UpdateCoins() {
    // The stored count is the one that holds; totalCoins is a copy for the counter and the
    // purchase sum.
    totalCoins = PlayerPrefs::GetInt(GameEnum::TotalCoins, 0);
    setCoinCounter();
}

void UI_manager::TweenCar() {
    // Nothing is animated: the parent takes full size at once and the completion step follows
    // directly.
    setScaleOne(Car_parent.get());
    itweenCompleted();
}

void UI_manager::itweenCompleted() {
    // With 5 buses Next is off at index 4 and Previous at index 0. An empty list gives 0 < -1, so
    // Next is off there too.
    if (Next) Next->interactable = carIndex < static_cast<int>(cars.size()) - 1;
    if (Previous) Previous->interactable = carIndex != 0;
}

// --- Buying -------------------------------------------------------------------------------------

void UI_manager::On_BuyClick() { Buy_Check(); }

// PLAY and BUY share this path. An owned bus goes on without payment, an affordable one is paid
// for first, and with too few coins the popup opens instead.
void UI_manager::Buy_Check() {
    // A bus without a price entry cannot be chosen here, even when it is owned.
    if (carIndex < 0 || carIndex >= static_cast<int>(carCost.size())) {
        engine().log().error("no price for bus " + std::to_string(carIndex));
        return;
    }
    const int cost = carCost[static_cast<size_t>(carIndex)];
    // Read again from the store, so the decision does not rest on an old copy in totalCoins.
    totalCoins = PlayerPrefs::GetInt(GameEnum::TotalCoins, 0);
    // Bus 0 has no key either: its price of 0 is what makes it always affordable.
    const bool owned = PlayerPrefs::HasKey(ownershipKey(carIndex));
    // With 500 coins and a price of 300 the bus is bought and 200 remain. With 0 coins an owned
    // bus still passes, and the test on owned below keeps it from being charged.
    if (totalCoins >= cost || owned) {
        MenuLinks::sound("BUY");
        if (BuyAnimation) {
            // Showing the effect again plays it again.
            BuyAnimation->SetActive(false);
            BuyAnimation->SetActive(true);
        }
        show(CarPriceText, false);
        show(carPriceOvelay.get(), false);
        if (!owned) {
            totalCoins -= cost;
            setCoinCounter();
            // Bus 0 gets its key on the first PLAY like any other, but without the purchase
            // notice.
            if (carIndex != 0) show(purchasedPopup.get(), true);
            PlayerPrefs::SetInt(GameEnum::TotalCoins, totalCoins);
            PlayerPrefs::SetInt(ownershipKey(carIndex), kOwnedMarker);
            if (bw::Text* label = buyLabel()) label->setText("PLAY");  // it is the player's now
        }
        // Fixed now, because carIndex can change before the delayed call runs.
        chosenCar_ = carIndex;
        // The half second leaves the effect on screen. A page opened through showPage in that time
        // cancels the call.
        Invoke("SelectButton", 0.5f);
        return;
    }
    engine().application().Vibrate();
    // Without a popup it ends with the vibration, and the purchase offer that follows the popup is
    // not reached.
    if (!Pop_up) return;
    Pop_up->SetActive(true);
    // The pop-in ends after 0.7 s and calls PopUpCompleted, which waits 0.5 s more. PopUPsetActive
    // thus closes the popup and starts the purchase about 1.2 s after the tap.
    bw::Tween::scaleFrom(Pop_up.get(), bw::TweenArgs()
                                           .scale(bw::Vec2{0.0f, 0.0f})
                                           .time(0.5f)
                                           .delay(0.2f)
                                           .ease(bw::Ease::spring)
                                           .isLocal()
                                           .onComplete("PopUpCompleted")
                                           .onCompleteTarget(gameObject()));
}

void UI_manager::PopUpCompleted() { Invoke("PopUPsetActive", 0.5f); }

void UI_manager::PopUPsetActive() {
    Invoke("EnableWatchVideoButton", 0.1f);
    show(Pop_up.get(), false);
    // Product 1 is the one the store page buys in UnlockAllCars_BtnClick.
    MenuLinks::buyNonConsumable(1);
}

void UI_manager::EnableWatchVideoButton() { show(WatchVideobuttonforBusUnlock.get(), true); }

// --- Unlocking with a video ---------------------------------------------------------------------

void UI_manager::ClickOnWatchVideoBikeUnlock() {
    // The answer can arrive after the controller is gone, so the callback holds a reference and
    // tests it. A video without a reward changes nothing.
    bw::Ref<UI_manager> self(this);
    MenuLinks::rewardedVideo([self](bool rewarded) {
        UI_manager* m = self.get();
        if (!m || !rewarded) return;
        show(m->Pop_up.get(), false);
        show(m->WatchVideobuttonforBusUnlock.get(), false);
        // The marker differs from that of a bought bus, but isOwned looks only for the key, so
        // both count as owned.
        PlayerPrefs::SetInt(ownershipKey(m->carIndex), kVideoOwnedMarker);
        if (bw::Text* label = m->buyLabel()) label->setText("PLAY");
        show(m->carPriceOvelay.get(), false);
    });
}

bw::SceneObject* UI_manager::vehiclePageButtonsOwner() const {
    // Also serves as the test that carSelectionUI::max is live before its buttons are touched.
    return carSelectionUI::max ? carSelectionUI::max->gameObject() : nullptr;
}

void UI_manager::setThisCarToUnlockWatchVideo() {
    // Finds the first locked bus, starting at 1 because bus 0 is always owned. With bus 1 owned
    // and bus 2 not, the offer is bus 2; with all owned, nothing on the page changes.
    int locked = -1;
    for (int i = 1; i < static_cast<int>(cars.size()); ++i)
        if (!isOwned(i)) {
            locked = i;
            break;
        }
    if (locked < 0) return;
    carIndex = locked;
    // Every bus goes off before the offered one is shown, so two do not stand in the same place.
    for (auto& bus : cars) show(bus.get(), false);
    setScaleOne(Car_parent.get());
    if (CarPriceText) setScaleOne(CarPriceText->gameObject());
    if (BuyButton) setScaleOne(BuyButton->gameObject());
    show(carPriceOvelay.get(), false);
    show(CarPriceText, false);
    // Kept apart from carIndex, so the reward goes to the bus that was offered, whichever one is
    // on show when the video ends.
    watchVideoCarIndex = carIndex;
    show(cars[static_cast<size_t>(carIndex)].get(), true);
    // The label and price are the shown bus's ("PLAY" with no price was bus 0's, and PLAY then bought it).
    if (bw::Text* label = buyLabel()) label->setText("BUY");
    show(carPriceOvelay.get(), true);
    show(CarPriceText, true);
    setPrice();
    showDetails();
    show(watchVideoButton.get(), true);
    // The close button appears only after 2 s; closing the offer or changing the page earlier
    // cancels it.
    Invoke("delayClosebutton", 2.0f);
    if (vehiclePageButtonsOwner())
        for (auto& b : carSelectionUI::max->buttons) show(b.get(), false);
}

void UI_manager::delayClosebutton() { show(CloseButton.get(), true); }

void UI_manager::watchVideoToUnlockCarNow_Click() {
    bw::Ref<UI_manager> self(this);
    MenuLinks::rewardedVideo([self](bool rewarded) {
        UI_manager* m = self.get();
        if (!m || !rewarded) return;
        // Stored before Buy_Check runs, which then finds the key, takes no coins and goes on to
        // SelectButton.
        PlayerPrefs::SetInt(ownershipKey(watchVideoCarIndex), kOwnedMarker);
        PlayerPrefs::SetInt(GameEnum::selectedCar, watchVideoCarIndex);
        // The carousel moves to the bus just unlocked, which is then chosen.
        if (m->busSelectionHandler) m->busSelectionHandler->Current_Bus = watchVideoCarIndex;
        // Has to follow the move of the carousel: closing the offer copies Current_Bus into
        // carIndex, and Buy_Check works on carIndex.
        m->watchVideoToUnlockCarCloseClick();
        m->Buy_Check();
        // Players count from 1, so index 2 is announced as car 3.
        MenuLinks::toast("Unlocked New Car " + std::to_string(watchVideoCarIndex + 1));
    });
}

void UI_manager::watchVideoToUnlockCarCloseClick() {
    // Without this, an offer closed within 2 s would have its close button turn up afterwards.
    CancelInvoke("delayClosebutton");
    show(CloseButton.get(), false);
    show(watchVideoButton.get(), false);
    if (vehiclePageButtonsOwner())
        for (auto& b : carSelectionUI::max->buttons) {
            show(b.get(), true);
            setScaleOne(b.get());
        }
    // Back to the carousel's bus, with its own label and price.
    showCarouselBus();
}

// --- Preloading the first level -----------------------------------------------------------------

void UI_manager::LoadFirstLevelInAdvance() {
    // A mission that is already loaded stays, and no request is made for the first level.
    if (!M_GameManager::currentMissionRef) StartRoutine(preloadFirstLevel());
}

bw::Routine UI_manager::preloadFirstLevel() {
    // The routine gives way to the next frame until the request is done, so the menu keeps running
    // during the load.
    std::shared_ptr<bw::ResourceRequest> request = engine().LoadAsync("Levels/L1");
    while (!request->isDone) co_await bw::NextFrame();
    M_GameManager::currentMissionRef = request->asset;
}

// --- Sound, quality and the pro-level notice ------------------------------------------------------

void UI_manager::VolumeSlider(float SliderValue) {
    // Kept for the next launch (a value from outside the slider's range is taken to its nearest end).
    const float v = std::isfinite(SliderValue) ? std::clamp(SliderValue, 0.0f, 1.0f) : 1.0f;
    // Stored before the mixer is tested, so the setting is kept even without an audio system.
    PlayerPrefs::SetFloat(GameEnum::MusicVolumeKey, v);
    if (!MusicMixer) return;
    // The slider is linear and the mixer takes decibels: 1 gives 0 dB, 0.5 about -6 dB and 0.1
    // gives -20 dB. Zero has no logarithm, so it takes the mixer's lowest level.
    float db = v > 0 ? 20.0f * std::log10(v) : bw::AudioMixer::kMinDecibels;
    MusicMixer->setFloat("MusicVol", db);
}

void UI_manager::mute() {
    MenuLinks::sound("CLICK");
    // The face follows the real state, which a level may have left as it was: toggling the face on its
    // own showed "on" over paused audio after coming back from a level.
    const bool muted = !bw::AudioListener::pause(engine());
    bw::AudioListener::setPause(engine(), muted);
    PlayerPrefs::SetInt(GameEnum::MutedKey, muted ? 1 : 0);
    // Comes after the pause is set, because the face is chosen from the listener's state and not
    // from the stored value.
    showMuteState();
}

void UI_manager::showMuteState() {
    if (bw::Image* face = muteToggle ? muteToggle->GetComponent<bw::Image>() : nullptr)
        face->sprite = bw::AudioListener::pause(engine()) ? Mute : Volume;
}

void UI_manager::applyStoredSound() {
    // Without a stored value the listener stays as it is; the volume below is treated the same
    // way.
    if (PlayerPrefs::HasKey(GameEnum::MutedKey))
        bw::AudioListener::setPause(engine(), PlayerPrefs::GetInt(GameEnum::MutedKey, 0) != 0);
    showMuteState();
    if (PlayerPrefs::HasKey(GameEnum::MusicVolumeKey)) {
        const float v = PlayerPrefs::GetFloat(GameEnum::MusicVolumeKey, 1.0f);
        if (volumeSlider) volumeSlider->setValue(v);  // its change calls VolumeSlider, which sets the mixer
        // Called directly as well, for a page without a slider. When the slider's change has
        // already run it, the second call only writes the same value again.
        VolumeSlider(v);
    }
}

void UI_manager::practiceNowButtonInTimerPopup() {
    show(proLevelInfoPopup.get(), true);
    if (proLevelInfoText)
        proLevelInfoText->setText(
            "Complete all levels to play \n -ONLINE MULTIPLIER BATTLE \n Participate Weekly contest & Win "
            "Big "
            "Prizes..!");
}

// --- Unlock-all callbacks -----------------------------------------------------------------------

void UI_manager::UnlockAllLevels_callback() {
    // With a live level page its buttons are opened at once and their number is stored, so 30
    // buttons give 30 levels. Without one, a fixed count is stored.
    if (Level_selection_UI* page = Level_selection_UI::max.get()) {
        for (auto& b : page->buttons) {
            if (!b) continue;
            if (auto* button = b->GetComponent<bw::Button>()) button->interactable = true;
            // The lock picture is the button's second child, so the order of the children in the
            // scene matters.
            if (bw::Transform* lock = b->transform().GetChild(1)) lock->gameObject().SetActive(false);
        }
        PlayerPrefs::SetInt(GameEnum::TotalUnlockedLevels, static_cast<int>(page->buttons.size()));
        show(unlockAllLevelsButton.get(), false);
    } else {
        PlayerPrefs::SetInt(GameEnum::TotalUnlockedLevels, kSettingsOnlyLevels);
    }
    MenuLinks::toast("Congratulations..! Unlocked All Levels..!");
}

void UI_manager::UnlockAllLevels_callback_OnlySettings() {
    // Only the stored count changes; a level page on screen is not touched.
    PlayerPrefs::SetInt(GameEnum::TotalUnlockedLevels, kSettingsOnlyLevels);
    MenuLinks::toast("Congratulations..! Unlocked All Levels..!");
}

void UI_manager::unlockAllCars_callback() {
    // Gives every bus a key, bus 0 included, although isOwned does not need that one.
    for (int i = 0; i < static_cast<int>(cars.size()); ++i)
        PlayerPrefs::SetInt(ownershipKey(i), kOwnedMarker);
    show(carPriceOvelay.get(), false);
    show(unlockAllCarsButton.get(), false);
    MenuLinks::toast("Congratulations..! Unlocked All Cars..!");
}

void UI_manager::unlockAllCars_callback_Settings() {
    // Counts to a fixed number and not to the length of cars, so it works when the list is empty.
    for (int i = 0; i < kSettingsOnlyBuses; ++i) PlayerPrefs::SetInt(ownershipKey(i), kOwnedMarker);
    MenuLinks::toast("Congratulations..! Unlocked All Cars..!");
}

void UI_manager::unlockCarsAndLevels_callback() {
    // Each of the two parts shows its own toast.
    UnlockAllLevels_callback();
    unlockAllCars_callback();
}

// --- Descriptions -------------------------------------------------------------------------------

void UI_manager::fields(bw::Fields<UI_manager>& f) {
    // Run-time state such as totalCoins, chosenCar_ and currentSelectedBus is left out of this
    // list; the code above sets it.
    f("_menuUi", &UI_manager::_menuUi);
    f("busSelectionHandler", &UI_manager::busSelectionHandler);
    f("MenuPanel", &UI_manager::MenuPanel);
    f("SettingsPanel", &UI_manager::SettingsPanel);
    f("StorePanel", &UI_manager::StorePanel);
    f("ScorePanel", &UI_manager::ScorePanel);
    f("CarSelection", &UI_manager::CarSelection);
    f("LevelsThemePage", &UI_manager::LevelsThemePage);
    f("LevelSelection", &UI_manager::LevelSelection);
    f("backGround", &UI_manager::backGround);
    f("Black", &UI_manager::Black);
    f("Quality", &UI_manager::Quality);
    f("volumeSlider", &UI_manager::volumeSlider);
    f("Mute", &UI_manager::Mute);
    f("Volume", &UI_manager::Volume);
    f("muteToggle", &UI_manager::muteToggle);
    f("cars", &UI_manager::cars);
    f("carIndex", &UI_manager::carIndex);
    f("Next", &UI_manager::Next);
    f("Previous", &UI_manager::Previous);
    f("Car_parent", &UI_manager::Car_parent);
    f("BuyButton", &UI_manager::BuyButton);
    f("carCost", &UI_manager::carCost);
    f("carPriceOvelay", &UI_manager::carPriceOvelay);
    f("CarPriceText", &UI_manager::CarPriceText);
    f("totalCoinsText", &UI_manager::totalCoinsText);
    f("Pop_up", &UI_manager::Pop_up);
    f("BuyAnimation", &UI_manager::BuyAnimation);
    f("unlockAllCarsButton", &UI_manager::unlockAllCarsButton);
    f("unlockAllLevelsButton", &UI_manager::unlockAllLevelsButton);
    f("proLevelInfoPopup", &UI_manager::proLevelInfoPopup);
    f("proLevelInfoText", &UI_manager::proLevelInfoText);
    f("propsAll", &UI_manager::propsAll);
    f("BWKVideoForMenu", &UI_manager::BWKVideoForMenu);
    f("WatchVideobuttonforBusUnlock", &UI_manager::WatchVideobuttonforBusUnlock);
    f("purchasedPopup", &UI_manager::purchasedPopup);
    f("watchVideoButton", &UI_manager::watchVideoButton);
    f("CloseButton", &UI_manager::CloseButton);
    f("busSelectedButtons", &UI_manager::busSelectedButtons);
    f("LWRP_HIGH", &UI_manager::LWRP_HIGH);
}

void UI_manager::methods(bw::Methods<UI_manager>& m) {
    // The names passed as strings to Invoke, CancelInvoke and onComplete above, such as
    // "SelectButton" and "PopUpCompleted", match entries in this list. Renaming one means changing
    // those strings as well.
    m("openMenu", &UI_manager::openMenu);
    m("openSettings", &UI_manager::openSettings);
    m("openStore", &UI_manager::openStore);
    m("openCarSelection", &UI_manager::openCarSelection);
    m("openThemeSelection", &UI_manager::openThemeSelection);
    m("openLevelSelection", &UI_manager::openLevelSelection);
    m("CloseAll", &UI_manager::CloseAll);
    m("StartButton", &UI_manager::StartButton);
    m("SettingsButton", &UI_manager::SettingsButton);
    m("StoreButton", &UI_manager::StoreButton);
    m("Back", &UI_manager::Back);
    m("BackInCarSelection", &UI_manager::BackInCarSelection);
    m("BackInAchivmentsSelection", &UI_manager::BackInAchivmentsSelection);
    m("SelectButton", &UI_manager::SelectButton);
    m("LevelSelection_back", &UI_manager::LevelSelection_back);
    m("On_BuyClick", &UI_manager::On_BuyClick);
    m("Buy_Check", &UI_manager::Buy_Check);
    m("checkBuyButton", &UI_manager::checkBuyButton);
    m("CheckPriceAndLock_bs", &UI_manager::CheckPriceAndLock_bs);
    m("NextButton", &UI_manager::NextButton);
    m("PreviousButton", &UI_manager::PreviousButton);
    m("OnVehicleClick", &UI_manager::OnVehicleClick);
    m("UpdateCoins", &UI_manager::UpdateCoins);
    m("PopUpCompleted", &UI_manager::PopUpCompleted);
    m("PopUPsetActive", &UI_manager::PopUPsetActive);
    m("EnableWatchVideoButton", &UI_manager::EnableWatchVideoButton);
    m("ClickOnWatchVideoBikeUnlock", &UI_manager::ClickOnWatchVideoBikeUnlock);
    m("setThisCarToUnlockWatchVideo", &UI_manager::setThisCarToUnlockWatchVideo);
    m("watchVideoToUnlockCarNow_Click", &UI_manager::watchVideoToUnlockCarNow_Click);
    m("watchVideoToUnlockCarCloseClick", &UI_manager::watchVideoToUnlockCarCloseClick);
    m("delayClosebutton", &UI_manager::delayClosebutton);
    m("TweenCar", &UI_manager::TweenCar);
    m("itweenCompleted", &UI_manager::itweenCompleted);
    m("checkUnlockAllButton", &UI_manager::checkUnlockAllButton);
    m("delayCarsActive", &UI_manager::delayCarsActive);
    m("delayProps", &UI_manager::delayProps);
    m("LoadFirstLevelInAdvance", &UI_manager::LoadFirstLevelInAdvance);
    m("VolumeSlider", &UI_manager::VolumeSlider);
    m("mute", &UI_manager::mute);
    m("practiceNowButtonInTimerPopup", &UI_manager::practiceNowButtonInTimerPopup);
    m("UnlockAllLevels_callback", &UI_manager::UnlockAllLevels_callback);
    m("unlockAllCars_callback", &UI_manager::unlockAllCars_callback);
    m("unlockCarsAndLevels_callback", &UI_manager::unlockCarsAndLevels_callback);
}
