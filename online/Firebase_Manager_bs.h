// The gateway to analytics and remote configuration. This first form keeps the static analytics
// operations the level flow calls: while the services are ready (isInitDone) each event is recorded
// in sentEvents and written to the log; before that, a guarded operation logs and sends nothing.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/engine.h"

// Why a level failed; sent by its member name.
enum class failCoz { slipped = 0, time = 1, water = 2, escape = 3 };
const char* failCozName(failCoz reason);

class Firebase_Manager_bs : public bw::Component {
public:
    // One analytics event as it was sent.
    struct SentEvent {
        std::string name;
        std::vector<std::pair<std::string, std::string>> params;  // parameter name, value as text
        std::string param(std::string_view key) const;            // "" when absent
    };

    static inline bw::Ref<Firebase_Manager_bs> mee;          // the live manager
    static inline bool isInitDone = false;                   // the services are ready
    static inline failCoz currentReason = failCoz::slipped;  // why the level failed; never reset in a run
    static inline int countWatchedVideo = 0;                 // rewarded boost videos watched ("vcount")
    static inline std::vector<SentEvent> sentEvents;         // every event sent in this run, in order
    static inline bool firstGameAlreadyInstalled =
        false;  // the first promoted game is installed (or has no video)
    // Level indexes (decimal text) in which the cross-promotion video may show ("BwkVInThisPage").
    static inline std::vector<std::string> bwkVinThisLevels;

    void Awake() override;

    // Reads the three cross-promotion link records from the online database (BWK_VideoAd_bs).
    static void getYoutubeLinksFromRest();

    // An event with no parameters ("ErroBusMemory").
    static void fireAnyEvent(const std::string& eventName);
    // The level-up event: level = the level being played, "car", "vcount".
    static void fireLCompleted(int selectedCar);
    // The level-end event: level, "car", "failcoz" = the reason's name, "vcount".
    static void fireLFail(int selectedCar, failCoz reasonOfFail);

    static void resetStatics();

    // --- AI-car recordings (the shared slots of AiCars_Manager_bs) ---
    // Builds the current level's two recording names (c3/c4 on an immediate replay; previousLevel is
    // read, not changed) and asks the live manager to fetch them. The level page calls it when a
    // level is chosen, so a level entered through the menu gets its own drives.
    static void LoadAICARS_Data_ForThisLevels();
    // Empties both shared slots, then fetches the two recordings by name; the routines belong to this
    // long-lived manager, so they finish across a scene change.
    void LoadAICarsData(const std::string& Car1Link, const std::string& car2Link);

private:
    bw::Routine getCar1(std::string path);
    bw::Routine getCar2(std::string path);

    static void send(SentEvent e);
};
