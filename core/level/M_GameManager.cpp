/*
 * Runs one level of the play scene from its creation to its result. Start builds the level, places
 * the bus handed over in CurrentSelection and starts Gametimer, which counts down the missionValue
 * held by MissionController. When time runs short the clock halts and the revive offer (preLevel)
 * opens; a granted revive goes through afterRingFilled to generateCarAtSavePoint, which restores
 * the bus, the clock or the damage state. Results go to the two GameOverController objects. Other
 * code reaches the manager through the static max, set in Awake.
 */
#include "M_GameManager.h"

#include "core/level/CurrentSelection.h"
#include "core/pieces/DashCollider.h"
#include "core/level/EngineSlot.h"
#include "core/progress/GameEnum.h"
#include "core/level/HUDFPS.h"
#include "core/level/M_PlayerController.h"
#include "core/level/MissionController.h"
#include "core/progress/PlayerPrefs.h"
#include "core/pieces/SavePoints.h"
#include "core/pieces/SoundManager.h"
#include "menu/motion/PingPong.h"
#include "monetisation/ads/AdManager.h"
#include "monetisation/pages/ExitPopUp.h"
#include "online/video/BWK_VideoAd_bs.h"
#include "online/firebase/Firebase_Manager_bs.h"
#include "platform/render/render.h"

namespace {

constexpr int kReviveSeconds = 80;  // s on the clock after a revive the clock asked for
constexpr int kWarnSeconds = 6;     // s left from which the clock beeps and turns red
constexpr int kOfferSeconds = 3;    // s left at which the clock opens the revive offer
const bw::Color kYellow{1, 0.92f, 0.016f};
const bw::Color kRed{1, 0, 0};
const bw::Color kGreen{0, 1, 0};

void setActive(const bw::Ref<bw::SceneObject>& o, bool on) {
    if (o) o->SetActive(on);
}
// An active page under a switched-off parent does not count as shown, and neither does an unset
// reference.
bool shown(const bw::Ref<bw::SceneObject>& o) { return o && o->activeInHierarchy(); }
// Indexes 10 and 11 are the levels L11 and L12; for these LevelsStartPoint starts the clock itself
// instead of leaving isGameStarted to be set later.
bool noLevelIndexWalk(int level) { return level == 10 || level == 11; }
// "Levels/L3" -> "L3".
std::string templateName(const bw::TemplateRef& t) {
    size_t slash = t.path.rfind('/');
    return slash == std::string::npos ? t.path : t.path.substr(slash + 1);
}

}  // namespace

void M_GameManager::fields(bw::Fields<M_GameManager>& f) {
    f("boostButton", &M_GameManager::boostButton);
    f("controlButtons", &M_GameManager::controlButtons);
    f("levelInfo", &M_GameManager::levelInfo);
    f("burstParticles", &M_GameManager::burstParticles);
    f("RccCanvas", &M_GameManager::RccCanvas);
    f("PausePage", &M_GameManager::PausePage);
    f("GameOverPage", &M_GameManager::GameOverPage);
    f("timeText", &M_GameManager::timeText);
    f("currentSavePoint", &M_GameManager::currentSavePoint);
    f("savepointNum", &M_GameManager::savepointNum);
    f("LevelCompletedObj", &M_GameManager::LevelCompletedObj);
    f("LevelFailObj", &M_GameManager::LevelFailObj);
    f("collectedStarCount", &M_GameManager::collectedStarCount);
    f("fakeLoadingObj", &M_GameManager::fakeLoadingObj);
    f("isGameStarted", &M_GameManager::isGameStarted);
    f("inGameStars", &M_GameManager::inGameStars);
    f("starAnimObject", &M_GameManager::starAnimObject);
    f("horn", &M_GameManager::horn);
    f("FuelPopup", &M_GameManager::FuelPopup);
    f("InfoBar", &M_GameManager::InfoBar);
    f("InfoText", &M_GameManager::InfoText);
    f("BusDamage", &M_GameManager::BusDamage);
    f("TutorialObject", &M_GameManager::TutorialObject);
    f("EndParticle", &M_GameManager::EndParticle);
    f("controlImage", &M_GameManager::controlImage);
    f("steering", &M_GameManager::steering);
    f("leftRight", &M_GameManager::leftRight);
    f("num", &M_GameManager::num);
    f("n", &M_GameManager::n);
    f("preLevel", &M_GameManager::preLevel);
    f("isTimeAboutToOver", &M_GameManager::isTimeAboutToOver);
    f("Compliment_1", &M_GameManager::Compliment_1);
    f("gameManagerParent", &M_GameManager::gameManagerParent);
    f("carAiRayCastLayer", &M_GameManager::carAiRayCastLayer);
    f("isEscape", &M_GameManager::isEscape);
}

void M_GameManager::methods(bw::Methods<M_GameManager>& m) {
    m("LevelCompleted", &M_GameManager::LevelCompleted);
    m("LevelFailed", &M_GameManager::LevelFailed);
    m("afterRingFilled", &M_GameManager::afterRingFilled);
    m("generateCarAtSavePoint", &M_GameManager::generateCarAtSavePoint);
    m("EscapeToLevelFailOrCarSelection", &M_GameManager::EscapeToLevelFailOrCarSelection);
    m("OnPauseButton", &M_GameManager::OnPauseButton);
    m("OnResumeButton", &M_GameManager::OnResumeButton);
    m("MainMenuButtonInPause", &M_GameManager::MainMenuButtonInPause);
    m("RestartButtonInPause", &M_GameManager::RestartButtonInPause);
    m("HornButtonClick", &M_GameManager::HornButtonClick);
    m("ButtonClickSound", &M_GameManager::ButtonClickSound);
    m("controls", &M_GameManager::controls);
    m("enableFog", &M_GameManager::enableFog);
    m("YesButtonClickInFuelPopup", &M_GameManager::YesButtonClickInFuelPopup);
    m("NoButtonClickInFuelPopup", &M_GameManager::NoButtonClickInFuelPopup);
    // Start and LevelsStartPoint schedule this entry and the next by their string names, so a
    // renamed method has to be changed there as well.
    m("Gametimer", &M_GameManager::Gametimer);
    m("startCheckingDelay", &M_GameManager::startCheckingDelay);
}

// Clearing currentMissionRef also makes the next LevelsStartPoint load its level template afresh
// instead of reusing a held one.
void M_GameManager::resetStatics() {
    max = nullptr;
    currentMissionRef = {};
    currentMissionObject = nullptr;
    PlayerCarAlive = false;
}

namespace {
const char* const kMusic[] = {"bg", "bg1", "bg2"};  // the level's music tracks, one picked per level
}  // namespace

// Stops each of the tracks because the one Start picked is not remembered.
void M_GameManager::stopLevelMusic() {
    for (const char* track : kMusic) stop(track);
}

void M_GameManager::play(const std::string& name) {
    if (SoundManager::_instance) SoundManager::_instance->play(name);
}
void M_GameManager::stop(const std::string& name) {
    if (SoundManager::_instance) SoundManager::_instance->Stop(name);
}

// --- Creation and level begin -------------------------------------------------------------------

void M_GameManager::Awake() {
    max = this;
    EngineSlot::bind(&engine());
    // The flag is stored as soon as the tutorial is shown, not when it is finished, so leaving
    // halfway still counts as having seen it.
    if (PlayerPrefs::GetInt("tutorial", 0) != 0) {
        setActive(TutorialObject, false);
    } else {
        setActive(TutorialObject, true);
        PlayerPrefs::SetInt("tutorial", 1);
    }
}

// A copy of the burst for each star and save point of the level: a quick bus can take several
// within a burst's outing, and none is made during play.
void M_GameManager::makeBursts() {
    // Does nothing when copies already exist, so a second call cannot add another set.
    if (!burstParticles || bursts_.size() > 0) return;
    size_t sources = 0;
    if (currentMissionObject) {
        std::vector<SavePoints*> saves;
        currentMissionObject->GetComponentsInChildren<SavePoints>(saves, true);
        sources = saves.size();
        // Walks the whole level tree with a stack of its own, the root included, and counts
        // objects named exactly "star"; a differently named star gets no copy of its own.
        std::vector<bw::Transform*> stack{&currentMissionObject->transform()};
        while (!stack.empty()) {
            bw::Transform* t = stack.back();
            stack.pop_back();
            if (t->gameObject().name() == "star") ++sources;
            stack.insert(stack.end(), t->children().begin(), t->children().end());
        }
    }
    // Three stars and four save points give 7 copies; a level with neither, or one that failed to
    // load, still gets 2.
    bursts_.setup(engine(), burstParticles, std::max<size_t>(sources, 2));
}

bw::SceneObject* M_GameManager::burstOn(bw::Transform& on) {
    if (!burstParticles) return nullptr;
    // Covers a call that comes before makeBursts has run: a single copy is made then. makeBursts
    // later sees a filled set and leaves it at that size.
    if (bursts_.size() == 0) bursts_.setup(engine(), burstParticles, 1);
    bw::SceneObject* burst = bursts_.take(on.position(), bw::Quat::identity());
    if (!burst) return nullptr;
    // Attached to the object it marks, so the burst moves along with it and also depends on that
    // object staying alive.
    burst->transform().SetParent(&on);
    engine().Destroy(burst, kBurstSeconds);  // back to the copies
    return burst;
}

void M_GameManager::Start() {
    // Guards against a second call, which would build a second level and start a second repeating
    // clock.
    if (levelBegun_) return;
    levelBegun_ = true;
    controls();
    std::string trace = "L";
    trace += std::to_string(PlayerPrefs::GetInt(GameEnum::SelectedLevel, 0));
    trace += ",B";
    trace += std::to_string(PlayerPrefs::GetInt(GameEnum::selectedCar, 0));
    engine().log().trace(trace);
    BWK_VideoAd_bs::hide();
    play(kMusic[engine().random().Range(0, 3)]);
    // The first tick comes a second later, after LevelsStartPoint below has built the level whose
    // time it counts.
    InvokeRepeating("Gametimer", 1, 1);
    LevelsStartPoint();
    // Has to follow LevelsStartPoint, since the number of copies is counted from the level object
    // made there.
    makeBursts();
    if (boostButton)
        if (auto* image = boostButton->GetComponent<bw::Image>()) image->setEnabled(false);
    if (AdManager::instance)
        AdManager::instance->RunActions(PageType::InGame, CurrentSelection::SelectedLevelTemp);
}

// Makes the level first and then sets the bus into it. A missing level template ends the method
// early; a missing bus is replaced from its template, and a missing start point is logged while
// the rest of the setup goes on.
void M_GameManager::LevelsStartPoint() {
    const int level = CurrentSelection::SelectedLevelTemp;
    bw::Log& log = engine().log();
    if (M_PlayerController::max) log.trace("Player Car already Instantiated...!!!");
    if (currentMissionObject) log.trace("Level already Instantiated...!!!");
    log.trace("currentMissionRef: " + (currentMissionRef ? currentMissionRef.path : std::string("none")));

    std::string name = "L";
    name += std::to_string(level + 1);
    // A template already held is reused when its name fits: for index 2 the name is "L3", so
    // "Levels/L3" is kept, while "Levels/L2" is dropped and the right one loaded.
    if (!currentMissionRef || templateName(currentMissionRef) != name) {
        currentMissionRef = {};
        if (level == 0) log.trace("Error Level memory..!");
        currentMissionRef = engine().Load("Levels/" + name);
    }
    if (!currentMissionRef) {
        log.error("no level template \"Levels/" + name + "\": the level cannot start");
        return;
    }
    currentMissionObject = engine().Instantiate(currentMissionRef);

    if (!CurrentSelection::currentSelectedBus) {
        AdManager::ShowToast("Error Bus memory....!");
        log.trace("Error Bus memory..!");
        Firebase_Manager_bs::fireAnyEvent("ErroBusMemory");
        CurrentSelection::currentSelectedBus = busFromTemplate();
    }

    // Looked up after the level has been instantiated, so that a mission controller belonging to
    // the new level can be found.
    MissionController* mission = MissionController::max.get();
    bw::SceneObject* bus = CurrentSelection::currentSelectedBus.get();
    if (bus && mission && mission->levelStartPoint) {
        bw::Vec3 at = mission->levelStartPoint->transform().position();
        // Without a look-at object the bus faces along the world's forward axis.
        bw::Vec3 look = mission->rampLookAtObject ? mission->rampLookAtObject->transform().position()
                                                  : at + bw::Vec3::forward();
        placeBus(bus, at, look);
        // A replayed level gets the same bus object: its hits from the last run do not count here.
        if (DashCollider::mee) DashCollider::mee->busDashCount = 0;
    } else {
        log.error("the level has no start point or there is no bus to place");
    }

    Invoke("startCheckingDelay", 2);
    if (timeText) {
        timeText->gameObject()->SetActive(true);
        // The level's time limit is shown while the passengers board; the clock counts from it later.
        if (mission) timeText->setNumber(mission->missionValue);
    }
    if (noLevelIndexWalk(level)) isGameStarted = true;
}

// Makes the bus from the stored selection: index 2 gives "Buses/B3". Falls back to the first bus,
// and returns null if that is missing too, so callers check the result.
bw::SceneObject* M_GameManager::busFromTemplate() {
    const std::string path = "Buses/B" + std::to_string(PlayerPrefs::GetInt(GameEnum::selectedCar, 0) + 1);
    bw::TemplateRef t = engine().Load(path);
    if (!t) {
        engine().log().error("no bus template \"" + path + "\": taking Buses/B1");
        t = engine().Load("Buses/B1");
    }
    return t ? engine().Instantiate(t) : nullptr;
}

void M_GameManager::placeBus(bw::SceneObject* bus, bw::Vec3 at, bw::Vec3 lookAt) {
    bw::Transform& t = bus->transform();
    // Being a child of the level ties the bus to the play scene; RestartButtonInPause has to
    // detach it again before it can be carried over.
    if (currentMissionObject) t.SetParent(&currentMissionObject->transform());
    t.setPosition(at);
    // Turned after being moved, because the direction is worked out from the current position.
    // Activation comes last, so the bus wakes already in place.
    t.LookAt(lookAt);
    bus->SetActive(true);
    // The passengers who walk at the level's end are the level's own; the bus comes from elsewhere.
    if (M_PlayerController* pc = bus->GetComponentInChildren<M_PlayerController>(true))
        if (!pc->walkingManager) {
            // A level may take its passengers off the bus with a walk of its own.
            CharacterWalkingManager* start = CharacterWalkingManager::mee.get();
            // Prefers the separate end walk when the level has one, otherwise takes the level's
            // walking manager itself, which may be null. A walkingManager already set on the bus
            // is kept.
            pc->walkingManager = start && start->levelEndWalk ? start->levelEndWalk.get() : start;
        }
}

void M_GameManager::startCheckingDelay() {
    // A missing quality key reads as 0 and leaves the frame-rate watch off.
    HUDFPS::startCheckingQualityNow = PlayerPrefs::GetInt(GameEnum::QualityKey, 0) > 0;
}

// --- The clock ----------------------------------------------------------------------------------

void M_GameManager::setPulse(bool on) {
    if (!timeText) return;
    if (auto* pulse = timeText->gameObject()->GetComponent<PingPong>()) pulse->setEnabled(on);
}

// One tick of the level clock. The early returns keep a finished or finishing level from losing
// time or failing late; after them come the countdown, the failure at zero, the warning colours
// and the revive offer.
void M_GameManager::Gametimer() {
    if (shown(GameOverPage)) return;
    // The finishing sequence has begun (the passengers' last walk sets isGameStarted again).
    if (M_PlayerController::levelfinishTriggered ||
        (M_PlayerController::max && M_PlayerController::max->isLevelEndTouched))
        return;
    // Once a result page was shown the level is over, whatever the page layout.
    if ((LevelCompletedObj && (LevelCompletedObj->isLevelCompleted || LevelCompletedObj->isLevelFailed)) ||
        (LevelFailObj && (LevelFailObj->isLevelCompleted || LevelFailObj->isLevelFailed)))
        return;
    MissionController* mission = MissionController::max.get();
    if (!mission) return;
    // A reference, not a copy: the countdown writes straight into the mission, where
    // addTimerInGame and the revive also change the time.
    int& t = mission->missionValue;
    // While isGameStarted is false the value stands still, but the checks below still run each
    // tick.
    if (t > 0 && isGameStarted) {
        t -= 1;
        if (timeText) timeText->setNumber(t);
    }
    if (t <= 0) {
        Firebase_Manager_bs::currentReason = failCoz::time;
        if (LevelFailObj) LevelFailObj->LevelFailed();
    }
    // With 7 s left the text is yellow and still; at 6 s it turns red, pulses and beeps. Time
    // added later brings the yellow back here, which is why the pulse is switched off on this path
    // too.
    if (t > kWarnSeconds) {
        setPulse(false);
        if (timeText) timeText->color = kYellow;
        return;
    }
    if (!(preLevel && preLevel->gameObject()->activeInHierarchy())) play("warningbeep");
    setPulse(true);
    if (timeText) timeText->color = kRed;
    if (LevelCompletedObj && !LevelCompletedObj->isLevelCompleted && t == kOfferSeconds) {
        stop("warningbeep");
        // Halts the countdown at 3, so the player can think about the offer without the level
        // running out behind it. A granted revive sets the flag again.
        isGameStarted = false;
        // Tells generateCarAtSavePoint that the clock asked for this revive, so that it refills
        // the time.
        isTimeAboutToOver = true;
        // Declining this offer fails the level for time, so time is the cause it reports.
        Firebase_Manager_bs::currentReason = failCoz::time;
        if (preLevel) preLevel->gameObject()->SetActive(true);
    }
}

// Changes the value and leaves the text to the next counting tick: 5 s plus 10 makes 15, and that
// tick shows 14.
void M_GameManager::addTimerInGame(int timeToAdd) {
    if (MissionController::max) MissionController::max->missionValue += timeToAdd;
}

// --- Results and the revive ---------------------------------------------------------------------

void M_GameManager::LevelCompleted() {
    if (!LevelCompletedObj) return;
    // Switched on before the call so that the controller is active when it shows its page.
    LevelCompletedObj->gameObject()->SetActive(true);
    LevelCompletedObj->LevelCompleted();
}

// Opens the revive offer and does not fail the level yet; the failed page comes from LevelFailed
// on LevelFailObj.
void M_GameManager::LevelFailed() {
    if (preLevel) preLevel->gameObject()->SetActive(true);
}

void M_GameManager::setControlImages(bool on) {
    // Touches entries 2 and 3 of controlButtons and no others, so the order of that list matters.
    // A shorter list is allowed.
    for (size_t i = 2; i < 4 && i < controlButtons.size(); ++i)
        if (controlButtons[i])
            if (auto* image = controlButtons[i]->GetComponent<bw::Image>()) image->setEnabled(on);
}

void M_GameManager::afterRingFilled() {
    // The callback holds a Ref instead of the bare pointer and asks it again when the video ends;
    // if the manager is gone by then, nothing is revived.
    bw::Ref<M_GameManager> self(this);
    auto revive = [self](bool rewarded) {
        M_GameManager* gm = self.get();
        // A video without a reward changes nothing here: the offer stays open and the clock stays
        // halted.
        if (!gm || !rewarded) return;
        for (auto& b : gm->controlButtons) setActive(b, true);
        if (gm->preLevel) {
            gm->preLevel->isFillCompleted = true;
            gm->preLevel->gameObject()->SetActive(false);
        }
        gm->setControlImages(true);
        gm->isGameStarted = true;
        gm->generateCarAtSavePoint();
    };
    // With no ad manager the revive is granted at once.
    if (AdManager::instance)
        AdManager::instance->ShowRewardVideoWithCallback(revive);
    else
        revive(true);
}

void M_GameManager::generateCarAtSavePoint() {
    // Water destroyed the bus: the level goes on with a new one.
    if (!M_PlayerController::max) respawnBus();
    // A revive asked for by the clock sets the time to 80 s and ends here, so the damage already
    // taken stays. Any other revive keeps the remaining time and clears the damage below.
    if (isTimeAboutToOver) {
        if (MissionController::max) MissionController::max->missionValue = kReviveSeconds;
        isTimeAboutToOver = false;
        return;
    }
    if (BusDamage) {
        BusDamage->fillAmount = 1;
        if (auto* animator = BusDamage->GetComponent<bw::Animator>()) animator->setEnabled(false);
        BusDamage->color = kGreen;
    }
    // The hit count has to be cleared together with the bar, or hits from before the revive would
    // go on counting.
    if (DashCollider::mee) DashCollider::mee->busDashCount = 0;
}

void M_GameManager::respawnBus() {
    MissionController* mission = MissionController::max.get();
    if (!mission) return;
    // What is left of the old bus (its body object went into the water) goes.
    if (CurrentSelection::currentSelectedBus) engine().Destroy(CurrentSelection::currentSelectedBus.get());
    // Built from the stored selection, so the player gets the same kind of bus back.
    bw::SceneObject* bus = busFromTemplate();
    CurrentSelection::currentSelectedBus = bus;
    if (!bus) return;

    // The last save point passed, facing the next one (or the end); without one, the start.
    bw::SceneObject* at = nullptr;
    bw::SceneObject* ahead = nullptr;
    const auto& points = mission->savePoints;
    // The save point is used when one has been passed, its index lies within the list and its
    // entry is not empty; otherwise the bus returns to the level's start.
    if (savepointNum > 0 && currentSavePoint >= 0 && currentSavePoint < static_cast<int>(points.size()) &&
        points[static_cast<size_t>(currentSavePoint)]) {
        at = points[static_cast<size_t>(currentSavePoint)].get();
        // Looks for the next entry that is set: from point 1 with entry 2 empty, the bus faces
        // point 3. After the last point it faces the level's end.
        for (size_t i = static_cast<size_t>(currentSavePoint) + 1; i < points.size() && !ahead; ++i)
            ahead = points[i].get();
        if (!ahead) ahead = mission->LevelEndPoint.get();
    } else {
        at = mission->levelStartPoint.get();
        ahead = mission->rampLookAtObject.get();
    }
    if (!at) {
        engine().log().error("no point to bring the bus back to");
        return;
    }
    bw::Vec3 pos = at->transform().position();
    // With nothing ahead to face, the point's own forward direction is used.
    bw::Vec3 look = ahead ? ahead->transform().position() : pos + at->transform().forward();
    look.y = pos.y;  // stand level, facing along the course
    placeBus(bus, pos, look);
    engine().log().trace("bus brought back at " + std::string(at->name()));
}

// With the bus out of play there is nothing left to give up, so this leads to the main menu; with
// a live bus it fails the level.
void M_GameManager::EscapeToLevelFailOrCarSelection() {
    if (!PlayerCarAlive) {
        GameEnum::fromGameOver = true;
        setActive(fakeLoadingObj, true);
        if (LevelFailObj) LevelFailObj->gotoMainMenu();
        return;
    }
    engine().log().trace("escape 0");
    // Set before the call because the failed page reports the current reason.
    Firebase_Manager_bs::currentReason = failCoz::escape;
    if (LevelFailObj) LevelFailObj->LevelFailed();
}

// --- Pause page ---------------------------------------------------------------------------------

void M_GameManager::OnPauseButton() {
    play("CLICK");
    engine().time().timeScale = 0;
    setActive(PausePage, true);
}

void M_GameManager::OnResumeButton() {
    play("CLICK");
    // Undoes the zero set by OnPauseButton; hiding the page alone would leave game time standing
    // still.
    engine().time().timeScale = 1;
    setActive(PausePage, false);
}

void M_GameManager::MainMenuButtonInPause() {
    GameEnum::fromGameOver = true;
    play("CLICK");
    // The time scale belongs to the engine, not to the scene, so a zero left here would carry over
    // into the menu.
    engine().time().timeScale = 1;
    // Going to the menu gives the bus up, whereas a restart keeps it.
    if (CurrentSelection::currentSelectedBus) engine().Destroy(CurrentSelection::currentSelectedBus.get());
    engine().LoadScene("MainMenu");
}

void M_GameManager::RestartButtonInPause() {
    play("CLICK");
    engine().time().timeScale = 1;
    if (bw::SceneObject* bus = CurrentSelection::currentSelectedBus.get()) {
        // Detached from the level, which goes away with the scene, and then marked to survive the
        // load. CurrentSelection still refers to the bus, so LevelsStartPoint finds it, and
        // placeBus switches it on again.
        bus->transform().SetParent(nullptr);
        bus->SetActive(false);
        engine().DontDestroyOnLoad(bus);
    }
    engine().LoadScene("Brindlewick");
}

// --- Buttons ------------------------------------------------------------------------------------

void M_GameManager::HornButtonClick() { play(engine().random().Range(0, 2) == 0 ? "Horn" : "Horn2"); }

void M_GameManager::ButtonClickSound() { play("CLICK"); }

// Looks the settings up on first use and keeps the pointer for later calls.
bw::RCC_Settings& M_GameManager::RCCSettings() {
    if (!RCCSettingsInstance) RCCSettingsInstance = &bw::RCC_Settings::Instance(engine());
    return *RCCSettingsInstance;
}

// Alternates between two steering modes. From num 0 a call selects the steering wheel and leaves
// num at 1; the next call reaches 2, selects the touch screen and returns num to 0. Start makes
// the first of these calls, so a level beginning with num at 0 has the steering wheel.
void M_GameManager::controls() {
    int old = num;
    num += 1;
    if (old == 0) {
        RCCSettings().controllerType = bw::RCC_Settings::SteeringWheel;
        if (controlImage) controlImage->sprite = leftRight;
    }
    if (num == 2) {
        RCCSettings().controllerType = bw::RCC_Settings::TouchScreen;
        if (controlImage) controlImage->sprite = steering;
        num = 0;
    }
}

void M_GameManager::enableFog(bw::SceneObject* fog) {
    bw::Text* label = fog ? fog->GetComponent<bw::Text>() : nullptr;
    bw::RenderSettings& settings = bw::RenderWorld::of(engine()).settings;
    // n records the state: 1 means this method last switched the fog off, 0 that the next call
    // will do so. The label is optional and turns green for on, red for off.
    if (n != 0) {
        settings.fog = true;
        n = 0;
        if (label) label->color = kGreen;
    } else {
        settings.fog = false;
        n = 1;
        if (label) label->color = kRed;
    }
}

void M_GameManager::NoButtonClickInFuelPopup() { setActive(FuelPopup, false); }

void M_GameManager::YesButtonClickInFuelPopup() {
    // Unlike the revive, fuel is not given for free when there is no ad manager.
    if (!AdManager::instance) {
        engine().log().error("fuel for a video needs the ad orchestrator");
        return;
    }
    bw::Ref<M_GameManager> self(this);
    AdManager::instance->ShowRewardVideoWithCallback([self](bool rewarded) {
        M_GameManager* gm = self.get();
        // Looked up when the video ends, not when it starts, so the mission is the one current at
        // that moment.
        MissionController* mission = MissionController::max.get();
        if (!gm || !rewarded || !mission) return;
        if (mission->fuelStationCount() == 0) return;  // the popup stays: nothing to switch on
        mission->setFuelStations(true);
        setActive(gm->FuelPopup, false);
    });
}

// --- Development keys ---------------------------------------------------------------------------

void M_GameManager::Update() {
    const bw::InputState& in = engine().input();
    if (in.GetKeyDown(bw::Key::L)) LevelCompleted();
    // Opens the revive offer without setting a cause, so the reason stored last stays in force.
    if (in.GetKeyDown(bw::Key::F)) LevelFailed();
    // The device's back key: closes the pause page, otherwise does what the level screen's back button
    // does (gives the level up; once the bus is out of play, back to the menu). With the exit page of
    // the start scene present, the key is its own: it asks first.
    if (in.backPressed && !ExitPopUp::instance) {
        if (shown(PausePage))
            OnResumeButton();
        else if (preLevel && preLevel->gameObject()->activeInHierarchy())
            preLevel->NothanksButton();  // the revive offer open: back declines it
        else
            EscapeToLevelFailOrCarSelection();
    }
}
