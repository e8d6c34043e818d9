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

    static constexpr float kGap = 1.0f;  // s of game time between two passengers setting off

    void Awake() override;
    void Start() override;

    // Sets every passenger walking, one a second.
    void StartWalk();
    // Ends the walk (the last passenger arrived) and starts play.
    void EndWalk();

    static void fields(bw::Fields<CharacterWalkingManager>& f) {
        f("EndPoint", &CharacterWalkingManager::EndPoint);
        f("allCharacters", &CharacterWalkingManager::allCharacters);
        f("WalkButton", &CharacterWalkingManager::WalkButton);
    }
    static void methods(bw::Methods<CharacterWalkingManager>& m) {
        m("StartWalk", &CharacterWalkingManager::StartWalk);
        m("EndWalk", &CharacterWalkingManager::EndWalk);
    }

private:
    bw::Routine walkAll();
};
