// The online-services manager's part in fetching the AI-car recordings.
#include "core/level/CurrentSelection.h"
#include "online/firebase/Firebase_Manager_bs.h"
#include "traffic/AiCars_Manager_bs.h"
#include "traffic/RecordingDownload.h"

// Fetches the two AI-car recordings of the selected level into the shared slots of
// AiCars_Manager_bs. Both names are built first, then the live manager starts one download routine
// per car; without a live manager nothing is fetched and the slots keep their content.
void Firebase_Manager_bs::LoadAICARS_Data_ForThisLevels() {
    int level = CurrentSelection::SelectedLevelTemp;
    int previous = AiCars_Manager_bs::previousLevel;
    std::string car1 = AiCars_Manager_bs::carLink(level, 1, previous);
    std::string car2 = AiCars_Manager_bs::carLink(level, 2, previous);
    if (mee) mee->LoadAICarsData(car1, car2);
}

// The slots are emptied before the routines start, so the previous drives are gone while the
// downloads run and stay gone if one fails.
void Firebase_Manager_bs::LoadAICarsData(const std::string& Car1Link, const std::string& car2Link) {
    AiCars_Manager_bs::currentLV_Car1_XMLDATA.clear();
    AiCars_Manager_bs::currentLV_Car2_XMLDATA.clear();
    StartRoutine(getCar1(Car1Link));
    StartRoutine(getCar2(car2Link));
}

// The path is taken by value because a coroutine keeps its own copy of it, while a reference could
// outlive the caller's string.
bw::Routine Firebase_Manager_bs::getCar1(std::string path) {
    auto d =
        RecordingDownload::get(AiCars_Manager_bs::xmlServerLink + path + AiCars_Manager_bs::mediaLinkText);
    while (!d->done) co_await bw::NextFrame();
    if (!d->ok) {
        engine().log().error("xml1 loading Errir..!" + d->error);
        co_return;
    }
    AiCars_Manager_bs::currentLV_Car1_XMLDATA = std::move(d->body);
}

bw::Routine Firebase_Manager_bs::getCar2(std::string path) {
    auto d =
        RecordingDownload::get(AiCars_Manager_bs::xmlServerLink + path + AiCars_Manager_bs::mediaLinkText);
    while (!d->done) co_await bw::NextFrame();
    if (!d->ok) {
        engine().log().error("xml2 loading Errir..!");
        co_return;
    }
    AiCars_Manager_bs::currentLV_Car2_XMLDATA = std::move(d->body);
}
