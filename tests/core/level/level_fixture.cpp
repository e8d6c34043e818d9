/*
 * Builds a small playable scene in a test world and gives tests shortcuts for driving and
 * inspecting it. Three functions return JSON for the play scene, the level and the bus; openLevel
 * registers them with the engine, sets the selected level and bus, then loads the scene and runs
 * one frame. The helpers after it look objects up by path, call the player's contact handlers
 * directly, answer a video request, and read sounds and recorded analytics events. SetUp must have
 * created the world first, and most helpers are only useful once openLevel has run.
 */
#include "level_fixture.h"

#include "platform/audio/audio.h"
#include "platform/physics/physics.h"

namespace level_test {

// Component fields refer to objects by full path from the root, such as "Canvas/Complete/S0", so
// renaming or moving an object means changing each path that mentions it, here and in the tests.
// S0 to S2 exist under both Stars and Complete, and only the path tells them apart. GameOverPage,
// LevelCompletedObj and LevelFailObj all name Canvas/Results, so showing any of them shows the
// same object.
std::string playSceneJson() {
    // The raw string ends at the first closing parenthesis followed by a double quote, so no text
    // inside the JSON may contain that pair.
    return R"({"objects": [
  {"name": "Audio", "components": [{"type": "SoundManager"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Time", "active": false, "components": [{"type": "Text"}, {"type": "PingPong"}]},
    {"name": "Controls", "children": [
      {"name": "Gas", "components": [{"type": "Image"}]},
      {"name": "Brake", "components": [{"type": "Image"}]},
      {"name": "Left", "components": [{"type": "Image"}]},
      {"name": "Right", "components": [{"type": "Image"}]}]},
    {"name": "Rcc"},
    {"name": "Boost", "components": [{"type": "Image"}]},
    {"name": "Horn"},
    {"name": "Pause", "active": false},
    {"name": "Fuel", "active": false},
    {"name": "Info", "active": false},
    {"name": "InfoText", "components": [{"type": "Text"}]},
    {"name": "Damage", "components": [{"type": "Image"}, {"type": "Animator", "controller": "pulse"}]},
    {"name": "Tutorial", "active": false},
    {"name": "EndParticle", "active": false},
    {"name": "ControlMode", "components": [{"type": "Image"}]},
    {"name": "FogLabel", "components": [{"type": "Text"}]},
    {"name": "Loading", "active": false},
    {"name": "StarAnim", "active": false},
    {"name": "Stars", "children": [
      {"name": "S0", "active": false}, {"name": "S1", "active": false}, {"name": "S2", "active": false}]},
    {"name": "Results", "active": false,
     "components": [{"type": "GameOverController",
                     "LevelCompletedPage": "Canvas/Complete",
                     "LevelFailPage": "Canvas/Fail",
                     "LevelCompleteCamera": "Canvas/FinishCamera",
                     "RewardsText": "Canvas/Complete/Reward",
                     "rccCanvas": "Canvas/Rcc",
                     "stars": ["Canvas/Complete/S0", "Canvas/Complete/S1", "Canvas/Complete/S2"],
                     "gameOverStatusText": "Canvas/Complete/Title",
                     "levelcompleteText": ["Well driven!", "Great job!", "never chosen"],
                     "BwkVForLF": "Canvas/Fail/Tile"}]},
    {"name": "Complete", "active": false,
     "components": [{"type": "LevelCompleteUI",
                     "MoveButtons": ["Canvas/Complete/Next", "Canvas/Complete/Retry", "Canvas/Complete/Menu",
                                     "Canvas/Complete/Replay"],
                     "Scalebuttons": ["Canvas/Complete/Double", "Canvas/Complete/Unlock"]}],
     "children": [
      {"name": "Next", "components": [{"type": "Button"}]},
      {"name": "Retry", "components": [{"type": "Button"}]},
      {"name": "Menu", "components": [{"type": "Button"}]},
      {"name": "Replay", "components": [{"type": "Button"}]},
      {"name": "Double", "components": [{"type": "Button"}]},
      {"name": "Unlock", "components": [{"type": "Button"}]},
      {"name": "Reward", "components": [{"type": "Text"}]},
      {"name": "Title", "components": [{"type": "Text"}]},
      {"name": "S0", "active": false}, {"name": "S1", "active": false}, {"name": "S2", "active": false}]},
    {"name": "Fail", "active": false, "children": [
      {"name": "Tile", "components": [{"type": "BWKVideoAdButton"}]}]},
    {"name": "FinishCamera", "active": false},
    {"name": "Revive", "active": false,
     "components": [{"type": "PreLevelFail",
                     "img": "Canvas/Revive/Ring",
                     "BwkVforPrelevelF": "Canvas/Revive/Tile",
                     "videoCounter": "Canvas/Revive/Counter",
                     "watchVideoMessage": "Canvas/Revive/Message",
                     "WatchVideoToLC": "Canvas/Revive/Skip",
                     "UnLAllLevels": "Canvas/Revive/AllLevels",
                     "UnLAllcars": "Canvas/Revive/AllCars"}],
     "children": [
      {"name": "Ring", "components": [{"type": "Image"}]},
      {"name": "Tile", "components": [{"type": "BWKVideoAdButton"}]},
      {"name": "Counter", "components": [{"type": "Text"}]},
      {"name": "Message", "components": [{"type": "Text"}]},
      {"name": "Skip"}, {"name": "AllLevels"}, {"name": "AllCars"}]}]},
  {"name": "Game", "components": [{"type": "M_GameManager",
     "boostButton": "Canvas/Boost",
     "controlButtons": ["Canvas/Controls/Gas", "Canvas/Controls/Brake", "Canvas/Controls/Left",
                        "Canvas/Controls/Right"],
     "levelInfo": {"rewards": [100, 150, 200, 250, 300, 350]},
     "burstParticles": "Effects/Burst",
     "RccCanvas": "Canvas/Rcc",
     "PausePage": "Canvas/Pause",
     "GameOverPage": "Canvas/Results",
     "timeText": "Canvas/Time",
     "LevelCompletedObj": "Canvas/Results",
     "LevelFailObj": "Canvas/Results",
     "fakeLoadingObj": "Canvas/Loading",
     "inGameStars": ["Canvas/Stars/S0", "Canvas/Stars/S1", "Canvas/Stars/S2"],
     "starAnimObject": "Canvas/StarAnim",
     "horn": "Canvas/Horn",
     "FuelPopup": "Canvas/Fuel",
     "InfoBar": "Canvas/Info",
     "InfoText": "Canvas/InfoText",
     "BusDamage": "Canvas/Damage",
     "TutorialObject": "Canvas/Tutorial",
     "EndParticle": "Canvas/EndParticle",
     "controlImage": "Canvas/ControlMode",
     "steering": "face-steering",
     "leftRight": "face-buttons",
     "preLevel": "Canvas/Revive"}]}
]})";
}

// Two raw strings are joined around the number, which lands in the JSON unquoted: 100 gives
// "missionValue": 100 followed by the comma that opens the second string. The root is named L1
// whichever level is played, because the inner paths start with L1.
std::string levelJson(int missionValue) {
    // The ground box is 1 high and centred at y -0.5, so its top is at y 0; it reaches from -200
    // to 200 in x and from -200 to 400 in z, which puts every marker above it. The water box spans
    // y -25 to -15, below the ground, so a bus driving on the surface does not touch it. The four
    // stars share one name, so the path "L1/star" cannot tell them apart.
    return R"({"root": {"name": "L1",
  "components": [{"type": "MissionController", "missionValue": )" +
           std::to_string(missionValue) + R"(,
                  "levelStartPoint": "L1/Start", "rampLookAtObject": "L1/Ramp", "LevelEndPoint": "L1/End",
                  "savePoints": ["L1/Save0", "L1/Save1"], "targetBreak": "L1/Target"}],
  "children": [
    {"name": "Ground", "position": [0, -0.5, 100],
     "components": [{"type": "BoxCollider", "size": [400, 1, 600]}]},
    {"name": "Start", "position": [0, 0.2, 0]},
    {"name": "Ramp", "position": [0, 0.2, 40]},
    {"name": "Save0", "position": [0, 0.2, 100]},
    {"name": "Save1", "position": [60, 0.2, 100]},
    {"name": "End", "position": [0, 1, 250],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [10, 4, 10]}]},
    {"name": "water", "position": [150, -20, 0],
     "components": [{"type": "BoxCollider", "isTrigger": true, "size": [40, 10, 40]}]},
    {"name": "holder", "position": [-150, 1, 0]},
    {"name": "Platform", "tag": "endPlotFarm", "position": [-150, 1, 200]},
    {"name": "Target", "children": [
      {"name": "Piece0", "components": [{"type": "Rigidbody", "isKinematic": true}]},
      {"name": "Piece1", "components": [{"type": "Rigidbody", "isKinematic": true}]}]},
    {"name": "star", "position": [-100, 1, 10]},
    {"name": "star", "position": [-100, 1, 20]},
    {"name": "star", "position": [-100, 1, 30]},
    {"name": "star", "position": [-100, 1, 40]},
    {"name": "Marker500", "tag": "500mtr"},
    {"name": "Marker200", "tag": "200mtr"},
    {"name": "Walk", "components": [{"type": "CharacterWalkingManager", "EndPoint": "L1/Walk/Door",
                                     "allCharacters": ["L1/Walk/P0"]}],
     "children": [
      {"name": "Door", "position": [3, 0, 0]},
      {"name": "P0", "position": [3, 0, 2], "components": [{"type": "SelfWalk"}]}]}
  ]}})";
}

// Wheel centres sit at y 0.55 with radius 0.55, so the tyres touch the ground when the bus origin
// is at y 0.
std::string busJson() {
    // The sensor box has the body's centre and is 0.2 larger in each dimension, so it sticks out
    // 0.1 on every side: the body spans y 0.4 to 3.0, the sensor 0.3 to 3.1. Keep it larger when
    // resizing the body, so that it meets obstacles first. The front wheels steer; the rear ones
    // carry power and handbrake.
    return R"({"root": {"name": "Bus",
  "components": [{"type": "Rigidbody", "mass": 8000},
                 {"type": "BoxCollider", "size": [2.5, 2.6, 11], "center": [0, 1.7, 0]},
                 {"type": "RCC_CarController", "externalController": true},
                 {"type": "M_PlayerController"}],
  "children": [
    {"name": "Sensor", "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2.7, 2.8, 11.2],
                                       "center": [0, 1.7, 0]},
                                      {"type": "DashCollider"}]},
    {"name": "WheelFL", "position": [-1.1, 0.55, 3.6],
     "components": [{"type": "RCC_WheelCollider", "radius": 0.55, "steer": true}]},
    {"name": "WheelFR", "position": [1.1, 0.55, 3.6],
     "components": [{"type": "RCC_WheelCollider", "radius": 0.55, "steer": true}]},
    {"name": "WheelRL", "position": [-1.1, 0.55, -3.4],
     "components": [{"type": "RCC_WheelCollider", "radius": 0.55, "power": true, "handbrake": true}]},
    {"name": "WheelRR", "position": [1.1, 0.55, -3.4],
     "components": [{"type": "RCC_WheelCollider", "radius": 0.55, "power": true, "handbrake": true}]}
  ]}})";
}

namespace {
const char* const kSounds[] = {"bg",    "bg1",           "bg2",        "CLICK",     "Horn",
                               "Horn2", "warningbeep",   "slowmotion", "starsound", "Savelife",
                               "Cheer", "levelcomplete", "levelfail"};
}  // namespace

// Each test gets a fresh world, and the clips are added before any scene is opened. log_ only
// borrows the log that the world owns.
void LevelFixture::SetUp() {
    world_.emplace();
    log_ = &world_->log();
    for (const char* name : kSounds)  // two-second clips, so a sound is still playing when looked at
        bw::AudioSystem::of(e()).addClip(
            bw::AudioClip::fromSamples(name, 8000, 1, std::vector<float>(16000, 0.1f)));
}

void LevelFixture::TearDown() {
    // Cleared before the world goes, so the pointer never refers to a destroyed log.
    log_ = nullptr;
    world_.reset();
}

void LevelFixture::openLevel(const SceneOptions& options) {
    // Stored as a copy, because the argument may be a temporary, as with the default value, that
    // ends with the call.
    options_ = options;
    bw::Engine& en = e();
    // The level index counts from 0 and template names from 1, so level 0 registers "Levels/L1"
    // and level 2 registers "Levels/L3". With the option off nothing is registered under that
    // name, which lets a test cover a level that cannot be loaded.
    if (options.withLevelTemplate)
        en.addTemplate(content().templateFromString(levelJson(options.missionValue),
                                                    "Levels/L" + std::to_string(options.level + 1)));
    en.addTemplate(content().templateFromString(busJson(), "Buses/B1"));
    en.addTemplate(content().templateFromString(R"({"root": {"name": "Burst"}})", "Effects/Burst"));
    en.addScene({"MainMenu", 1, [](bw::Engine&) {}});
    // The scene is built when this callback runs, not at registration. It captures the fixture,
    // which outlives the engine because the fixture owns the world.
    en.addScene(
        {"Brindlewick", 2, [this](bw::Engine&) { content().buildSceneFromString(playSceneJson(), "play"); }});
    // The selection is written both to the static field and to the stored preferences, so code
    // reading either sees the same level. This has to precede LoadSceneNow, since the scene's
    // components may read it while loading.
    CurrentSelection::SelectedLevelTemp = options.level;
    PlayerPrefs::SetInt(GameEnum::SelectedLevel, options.level);

    if (options.withAdManager) {
        bw::SceneObject* start = en.CreateObject("Start");
        start->AddComponent<AdManager>();
        AdManager::nowMenuCanLoad = 100;  // the start scene loaded the menu long ago
        Firebase_Manager_bs::isInitDone = true;
    }
    if (options.withBus) {
        // The menu's showroom bus: kept alive across the scene change, inactive until placed.
        carriedBus_ = en.Instantiate(en.Load("Buses/B1"));
        carriedBus_->SetActive(false);
        en.DontDestroyOnLoad(carriedBus_);
        // This is the reference bus() returns. Without withBus it is not set here and carriedBus_
        // stays null.
        CurrentSelection::currentSelectedBus = carriedBus_;
    }
    en.LoadSceneNow("Brindlewick");
    en.stepFrames(1);
}

// Splits the path at the first slash and matches the first part against the root objects, then
// against the current level object. "L1/Walk/Door" becomes "L1" and "Walk/Door"; a path without a
// slash returns the matched object itself. The result is null when nothing matches.
bw::SceneObject* LevelFixture::find(const std::string& path) {
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (bw::SceneObject* r : e().roots()) {
        if (r->name() != first) continue;
        if (slash == std::string::npos) return r;
        // If this root has no such child the loop carries on, so another root of the same name is
        // still tried.
        if (bw::Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    // Objects of the level sit under the level object.
    if (M_GameManager::currentMissionObject && first == M_GameManager::currentMissionObject->name()) {
        if (slash == std::string::npos) return M_GameManager::currentMissionObject.get();
        if (bw::Transform* t = M_GameManager::currentMissionObject->transform().Find(path.substr(slash + 1)))
            return &t->gameObject();
    }
    return nullptr;
}

// False means hidden or not found, so a misspelt path also reads as hidden. An inactive parent
// counts too: "Canvas/Complete/Next" is not shown until Complete is active.
bool LevelFixture::shown(const std::string& path) {
    bw::SceneObject* o = find(path);
    return o && o->activeInHierarchy();
}

// Calls the handler directly with only the other object filled in, so no physics step runs and the
// bus does not move. A failed ASSERT records the failure but leaves just this helper; the calling
// test continues.
void LevelFixture::busEnters(const std::string& path) {
    bw::Contact c;
    c.other = find(path);
    ASSERT_NE(c.other, nullptr) << path;
    ASSERT_NE(player(), nullptr);
    player()->OnTriggerEnter(c);
}

// Same as busEnters, but through the collision handler, so the object needs no solid collider of
// its own.
void LevelFixture::busCollides(const std::string& path) {
    bw::Contact c;
    c.other = find(path);
    ASSERT_NE(c.other, nullptr) << path;
    ASSERT_NE(player(), nullptr);
    player()->OnCollisionEnter(c);
}

// Needs a live AdManager, which openLevel creates when withAdManager is set. Two frames are
// stepped so that the answer, delivered a frame later, has taken effect before the test looks.
void LevelFixture::videoAnswer(bool rewarded) {
    ASSERT_TRUE(AdManager::instance);
    AdManager::instance->VideoWatchedSuccessfully(rewarded);
    e().stepFrames(2);
}

bool LevelFixture::playing(const std::string& sound) {
    // The leading :: is required: the parameter is also called sound and hides the type of that
    // name.
    const ::sound* s = SoundManager::_instance ? SoundManager::_instance->find(sound) : nullptr;
    // A missing manager, an unknown sound or one without a source gives false, and so does a
    // disabled source.
    return s && s->source && s->source->enabled() && s->source->isPlaying();
}

// Counts over the whole recorded list, including events sent while the level was opening, so
// compare counts before and after an action to measure that action alone.
size_t LevelFixture::events(const std::string& name) {
    size_t n = 0;
    for (auto& ev : Firebase_Manager_bs::sentEvents)
        if (ev.name == name) ++n;
    return n;
}

// Scans to the end so that the latest match wins, and returns null if there is none. The pointer
// refers to the list's own element, not a copy, so read it before further events are sent.
const Firebase_Manager_bs::SentEvent* LevelFixture::lastEvent(const std::string& name) {
    const Firebase_Manager_bs::SentEvent* last = nullptr;
    for (auto& ev : Firebase_Manager_bs::sentEvents)
        if (ev.name == name) last = &ev;
    return last;
}

}  // namespace level_test
