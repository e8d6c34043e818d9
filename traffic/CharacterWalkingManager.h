// Walks the level's passengers one after another to their boarding point before the drive (and again
// at the level's end); the level starts when the last one in the list arrives.
#pragma once

#include <vector>

#include "platform/engine/engine.h"
#include "platform/ui/ui.h"

class SelfWalk;

class CharacterWalkingManager : public bw::Component {
public:
    static inline bw::Ref<CharacterWalkingManager> mee;  // the manager created last

    bw::Ref<bw::SceneObject> EndPoint;             // where every passenger walks to
    std::vector<bw::Ref<SelfWalk>> allCharacters;  // the passengers, in walking order
    bw::Ref<bw::Button> WalkButton;                // made non-interactive when a walk starts
    // Passengers who reach EndPoint get into the bus (they are hidden and ride along), and so does
    // anyone still on the way when the walk ends.
    bool intoTheBus = false;
    // Each passenger sets off from the bus's door (its first step point) and is shown as it does: the
    // walk at the level's end, from the bus to the stop.
    bool outOfTheBus = false;
    // The walk that takes the passengers off the bus at the level's end (a second manager with the
    // stop as its EndPoint); none: this manager walks again at the end.
    bw::Ref<CharacterWalkingManager> levelEndWalk;

    static constexpr float kGap = 1.0f;  // s of game time between two passengers setting off

    void Awake() override;
    void Start() override;

    // Sets every passenger walking, one a second; does nothing while a walk is under way.
    void StartWalk();
    // Ends the walk (the last passenger arrived) and starts play.
    void EndWalk();

    static void fields(bw::Fields<CharacterWalkingManager>& f) {
        f("EndPoint", &CharacterWalkingManager::EndPoint);
        f("allCharacters", &CharacterWalkingManager::allCharacters);
        f("WalkButton", &CharacterWalkingManager::WalkButton);
        f("intoTheBus", &CharacterWalkingManager::intoTheBus);
        f("outOfTheBus", &CharacterWalkingManager::outOfTheBus);
        f("levelEndWalk", &CharacterWalkingManager::levelEndWalk);
    }
    static void methods(bw::Methods<CharacterWalkingManager>& m) {
        m("StartWalk", &CharacterWalkingManager::StartWalk);
        m("EndWalk", &CharacterWalkingManager::EndWalk);
    }

    // A walk started and has not ended yet.
    bool walking() const { return walking_; }
    // Where a passenger gets off the live bus: its door's first step point (null without a bus).
    static bw::SceneObject* busExit();

private:
    bw::Routine walkAll();
    bool walking_ = false;
};
