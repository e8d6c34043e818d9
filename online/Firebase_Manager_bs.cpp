/*
 * Records analytics events as text in a static list and in the log. The level and general events
 * pass through send once isInitDone is set; before that they leave only a trace. Awake publishes
 * the manager, binds the engine and starts reading the link records.
 */
#include "Firebase_Manager_bs.h"

#include "core/level/CurrentSelection.h"
#include "core/level/EngineSlot.h"

const char* failCozName(failCoz reason) {
    switch (reason) {
        case failCoz::slipped:
            return "slipped";
        case failCoz::time:
            return "time";
        case failCoz::water:
            return "water";
        case failCoz::escape:
            return "escape";
    }
    // Reached only by a value outside the four enumerators, for example one cast from an integer.
    return "slipped";
}

std::string Firebase_Manager_bs::SentEvent::param(std::string_view key) const {
    for (auto& [k, v] : params)
        if (k == key) return v;
    return {};
}

void Firebase_Manager_bs::Awake() {
    mee = this;
    // Bound first, because the static functions reach the log through EngineSlot::current instead
    // of an instance.
    EngineSlot::bind(&engine());
    getYoutubeLinksFromRest();
}

void Firebase_Manager_bs::send(SentEvent e) {
    std::string line = "analytics " + e.name;
    for (auto& [k, v] : e.params) line += " " + k + "=" + v;
    if (EngineSlot::current) EngineSlot::current->log().info(line);
    // Moved last, since the log line above still reads the name and parameters.
    sentEvents.push_back(std::move(e));
}

void Firebase_Manager_bs::fireAnyEvent(const std::string& eventName) {
    if (!isInitDone) {
        EngineSlot::trace("fire not inited fireAnyEvent");
        return;
    }
    send({eventName, {}});
}

void Firebase_Manager_bs::fireLCompleted(int selectedCar) {
    if (!isInitDone) {
        EngineSlot::trace("fire not inited fireLCompleted");
        return;
    }
    // The level comes from CurrentSelection at the moment of the call, so the selection must still
    // be that of the finished level.
    send({"level_up",
          {{"level", std::to_string(CurrentSelection::SelectedLevelTemp)},
           {"car", std::to_string(selectedCar)},
           {"vcount", std::to_string(countWatchedVideo)}}});
}

void Firebase_Manager_bs::fireLFail(int selectedCar, failCoz reasonOfFail) {
    if (!isInitDone) {
        EngineSlot::trace("fire not inited fireLFail");
        return;
    }
    send({"level_end",
          {{"level", std::to_string(CurrentSelection::SelectedLevelTemp)},
           {"car", std::to_string(selectedCar)},
           {"failcoz", failCozName(reasonOfFail)},
           {"vcount", std::to_string(countWatchedVideo)}}});
}

void Firebase_Manager_bs::resetStatics() {
    mee = nullptr;
    isInitDone = false;
    currentReason = failCoz::slipped;
    countWatchedVideo = 0;
    sentEvents.clear();
    firstGameAlreadyInstalled = false;
    bwkVinThisLevels.clear();
}
