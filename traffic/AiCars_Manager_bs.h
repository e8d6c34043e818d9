// Up to two AI cars that replay recorded drives: one sample (world position and Euler rotation) per
// rendered frame, removed after the last sample. The recordings are held in two shared text slots
// that outlive the play scene; the manager fills them itself when the play scene runs without the
// start scene, and Firebase_Manager_bs fills them when a level is chosen in the menu.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/engine.h"

struct RecordingDownload;

class AiCars_Manager_bs : public bw::Component {
public:
    // The file store's built-in base address (the remote value "xmlServerLink" replaces it).
    static constexpr const char* kDefaultServerLink =
        "https://firebasestorage.googleapis.com/v0/b/brindlewick.appspot.com/o/";

    // Shared slots and addresses (survive scene changes).
    static inline std::string currentLV_Car1_XMLDATA;  // held recording of car 1; empty: none
    static inline std::string currentLV_Car2_XMLDATA;  // held recording of car 2
    static inline int previousLevel = -1;              // level index of the play scene loaded last
    static inline std::string xmlServerLink = kDefaultServerLink;  // file store base, ends in "/o/"
    static inline std::string mediaLinkText = ".xml?alt=media";    // address suffix
    static inline bw::Ref<AiCars_Manager_bs> mee;                  // the manager of the current play scene
    // false: the manager neither requests nor replays any recording, so the level has no AI cars. The
    // drive recorder records one's own drive on the empty course: a car whose download arrives at some
    // moment of the drive would make the drive depend on the network's timing.
    static inline bool trafficOn = true;

    std::vector<bw::TemplateRef> AICarsRefs;  // car templates; at least 2 for any AI car to appear
    int TestingSelectedLevel =
        0;  // level index when the play scene runs on its own; < 0 keeps the chosen one
    std::string testingTrackData1;  // local recording text for car 1 (scene on its own)
    std::string testingTrackData2;  // the same for car 2

    std::vector<bw::Vec3> allAiPoses1, allAiRots1;  // car 1's samples, m and degrees
    std::vector<bw::Vec3> allAiPoses2, allAiRots2;  // car 2's samples
    bw::Ref<bw::SceneObject> AiCar1, AiCar2;        // the created cars
    bool AiCar1AreReady = false, AiCar2AreReady = false;
    int ai1Counter = 0, ai2Counter = 0;  // next sample to apply
    bool waitTillCar1XML = false, waitTillCar2XML = false;

    // The recording names of a level: "aicardata" + index + "c1"/"c2", or "c3"/"c4" when the level is
    // the one loaded before (an immediate replay).
    static std::string carLink(int level, int car, int previous);

    void Awake() override;
    void Start() override;
    void Update() override;

    void LoadAICarsData(const std::string& Car1Link, const std::string& car2Link);
    void prepareAICar1();
    void prepareAICar2();

    static void fields(bw::Fields<AiCars_Manager_bs>& f) {
        f("AICarsRefs", &AiCars_Manager_bs::AICarsRefs);
        f("TestingSelectedLevel", &AiCars_Manager_bs::TestingSelectedLevel);
        f("testingTrackData1", &AiCars_Manager_bs::testingTrackData1);
        f("testingTrackData2", &AiCars_Manager_bs::testingTrackData2);
    }
    static void resetStatics();

private:
    bw::Routine getCar1(std::string path);
    bw::Routine getCar2(std::string path);
    // Parses a slot into the sample arrays and creates a car; false (logged) when no car comes of it.
    bool prepare(int car, const std::string& xml, std::vector<bw::Vec3>& poses, std::vector<bw::Vec3>& rots,
                 bw::Ref<bw::SceneObject>& made);
    // Applies the next sample; removes the car after its last one.
    void replay(bw::Ref<bw::SceneObject>& made, const std::vector<bw::Vec3>& poses,
                const std::vector<bw::Vec3>& rots, int& counter, bool& ready);
    bool prepared1_ = false, prepared2_ = false;  // each slot is prepared at most once
};
