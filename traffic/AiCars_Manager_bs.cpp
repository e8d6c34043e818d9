/*
 * Brings two recorded cars into the scene and moves them along their recordings. Awake may start
 * the downloads, Start makes a car at once if its text is there or sets a flag to wait, and Update
 * watches for late text and moves the cars. The two XML strings are the hand-over point: a
 * non-empty one means its recording has arrived. Each car has its own text, flags, lists and
 * counter, so one can fail or finish without the other.
 */
#include "traffic/AiCars_Manager_bs.h"

#include "core/level/CurrentSelection.h"
#include "core/progress/GameEnum.h"
#include "core/progress/PlayerPrefs.h"
#include "monetisation/ads/AdManager.h"
#include "traffic/AiCarRecording.h"
#include "traffic/RecordingDownload.h"

// The same level twice running picks another pair: level 3 after level 3 gives aicardata3c3 and
// aicardata3c4, after a different level aicardata3c1 and aicardata3c2.
std::string AiCars_Manager_bs::carLink(int level, int car, int previous) {
    int n = level == previous ? car + 2 : car;
    return "aicardata" + std::to_string(level) + "c" + std::to_string(n);
}

void AiCars_Manager_bs::resetStatics() {
    currentLV_Car1_XMLDATA.clear();
    currentLV_Car2_XMLDATA.clear();
    // No level from 0 up equals -1, so the first one loaded uses cars 1 and 2.
    previousLevel = -1;
    xmlServerLink = kDefaultServerLink;
    mediaLinkText = ".xml?alt=media";
    mee = nullptr;
    trafficOn = true;
}

void AiCars_Manager_bs::Awake() {
    mee = this;
    if (!AdManager::instance) {
        engine().log().trace("Not From AdManager.. Testing TestingSelectedLevel=" +
                             std::to_string(TestingSelectedLevel));
        // A negative testing level keeps the level the program chose (--level), so a play scene
        // started on its own still plays and reports the level it was asked for.
        if (TestingSelectedLevel >= 0) {
            PlayerPrefs::SetInt(GameEnum::SelectedLevel, TestingSelectedLevel);
            CurrentSelection::SelectedLevelTemp = TestingSelectedLevel;
        }
        int level = CurrentSelection::SelectedLevelTemp;
        LoadAICarsData(carLink(level, 1, previousLevel), carLink(level, 2, previousLevel));
    }
    // Must come after the links are built; set earlier, every level would look like a repeat.
    previousLevel = CurrentSelection::SelectedLevelTemp;
}

void AiCars_Manager_bs::Start() {
    if (!trafficOn) return;
    if (!AdManager::instance) {
        engine().log().trace("Not From AdManager Scene..!");
        if (!testingTrackData1.empty()) {
            currentLV_Car1_XMLDATA = testingTrackData1;
            engine().log().trace("Got local Testing XML1=testingTrackData1");
        }
        if (!testingTrackData2.empty()) {
            currentLV_Car2_XMLDATA = testingTrackData2;
            engine().log().trace("Got local Testing XML2=testingTrackData2");
        }
    }
    if (!currentLV_Car1_XMLDATA.empty())
        prepareAICar1();
    else
        waitTillCar1XML = true;
    if (!currentLV_Car2_XMLDATA.empty())
        prepareAICar2();
    else
        waitTillCar2XML = true;
}

void AiCars_Manager_bs::LoadAICarsData(const std::string& Car1Link, const std::string& car2Link) {
    if (!trafficOn) return;
    StartRoutine(getCar1(Car1Link));
    StartRoutine(getCar2(car2Link));
}

// path is taken by value because the routine can outlive the temporary strings Awake passes in. A
// failed download leaves the text as it was, so a car waiting for it stays absent.
bw::Routine AiCars_Manager_bs::getCar1(std::string path) {
    auto d = RecordingDownload::get(xmlServerLink + path + mediaLinkText);
    while (!d->done) co_await bw::NextFrame();
    if (!d->ok) {
        engine().log().error("xml1 loading Errir..!");
        co_return;
    }
    currentLV_Car1_XMLDATA = std::move(d->body);
    engine().log().trace("c1 xml ready..!");
}

bw::Routine AiCars_Manager_bs::getCar2(std::string path) {
    auto d = RecordingDownload::get(xmlServerLink + path + mediaLinkText);
    while (!d->done) co_await bw::NextFrame();
    if (!d->ok) {
        engine().log().error("xml2 loading Errir..!");
        co_return;
    }
    currentLV_Car2_XMLDATA = std::move(d->body);
    engine().log().trace("c2 xml ready..!");
}

bool AiCars_Manager_bs::prepare(int car, const std::string& xml, std::vector<bw::Vec3>& poses,
                                std::vector<bw::Vec3>& rots, bw::Ref<bw::SceneObject>& made) {
    std::string error;
    if (!AiCarRecording::parse(xml, poses, rots, error)) {
        engine().log().error(error + " (AiCar" + std::to_string(car) + ")");
        return false;
    }
    // A recording needs at least two samples and the scene at least two templates; otherwise no
    // car is made and nothing is logged.
    if (AICarsRefs.size() < 2 || poses.size() < 2) return false;
    const bw::TemplateRef& pick =
        AICarsRefs[static_cast<size_t>(engine().random().Range(0, static_cast<int>(AICarsRefs.size())))];
    bw::SceneObject* copy = pick ? engine().Instantiate(pick) : nullptr;
    if (!copy) {
        engine().log().error("Creating AiCar" + std::to_string(car) + " error");
        return false;
    }
    copy->transform().SetParent(transform().root(), true);
    made = copy;
    engine().log().trace("AiCar" + std::to_string(car) + " is ready");
    return true;
}

void AiCars_Manager_bs::prepareAICar1() {
    if (prepared1_) return;
    // Set before the work, so a failed attempt is not repeated and a second call makes no second
    // car.
    prepared1_ = true;
    AiCar1AreReady = prepare(1, currentLV_Car1_XMLDATA, allAiPoses1, allAiRots1, AiCar1);
}

void AiCars_Manager_bs::prepareAICar2() {
    if (prepared2_) return;
    prepared2_ = true;
    AiCar2AreReady = prepare(2, currentLV_Car2_XMLDATA, allAiPoses2, allAiRots2, AiCar2);
}

// prepare asks for two samples or more, and the end check clears ready before counter can run past
// the list; rots has the same length because parse demands it. One sample is used per call, with
// no clock involved: three samples last three Updates, and the third also destroys the car.
void AiCars_Manager_bs::replay(bw::Ref<bw::SceneObject>& made, const std::vector<bw::Vec3>& poses,
                               const std::vector<bw::Vec3>& rots, int& counter, bool& ready) {
    bw::SceneObject* obj = made.get();
    if (!obj) {  // taken away by something else
        ready = false;
        return;
    }
    size_t i = static_cast<size_t>(counter);
    obj->transform().setPositionAndRotation(poses[i], bw::Quat::euler(rots[i]));
    ++counter;
    if (static_cast<size_t>(counter) >= poses.size()) {
        engine().log().trace("reached end frame AI");
        engine().Destroy(obj);
        ready = false;
    }
}

void AiCars_Manager_bs::Update() {
    if (!trafficOn) return;
    // Preparing comes before replaying, so a new car is put on its first sample in the same
    // Update. The flag is cleared even if preparing fails.
    if (waitTillCar1XML && !currentLV_Car1_XMLDATA.empty()) {
        prepareAICar1();
        waitTillCar1XML = false;
    }
    if (waitTillCar2XML && !currentLV_Car2_XMLDATA.empty()) {
        prepareAICar2();
        waitTillCar2XML = false;
    }
    if (AiCar1AreReady) replay(AiCar1, allAiPoses1, allAiRots1, ai1Counter, AiCar1AreReady);
    if (AiCar2AreReady) replay(AiCar2, allAiPoses2, allAiRots2, ai2Counter, AiCar2AreReady);
}
