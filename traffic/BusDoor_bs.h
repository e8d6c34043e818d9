// The bus door that boarding passengers climb through: each passenger's climb is appended to one
// shared sequence, and when the sequence runs out the door closes and play starts.
#pragma once

#include "platform/engine/engine.h"
#include "platform/tween/tween.h"

class BusDoor_bs : public bw::Component {
public:
    static inline bw::Ref<BusDoor_bs> mee;       // the door boarding passengers use
    static inline bw::TweenSequence mySequence;  // every passenger's climb, one after another

    bw::Ref<bw::SceneObject> openRotRef;   // its local Euler angles are the open door's rotation
    bw::Ref<bw::SceneObject> closeRotRef;  // its local Euler angles are the closed door's rotation
    bw::Ref<bw::SceneObject> busStepPos1;  // first step point of a climb
    bw::Ref<bw::SceneObject> busStepPos2;  // second step point
    bw::Ref<bw::SceneObject> busStepPos3;  // third step point, inside the bus

    static constexpr float kOpenTime = 1.0f;   // s of game time to swing the door open
    static constexpr float kCloseTime = 2.0f;  // s of game time to swing it shut

    // Registers the door and makes the shared sequence; opening the door starts on the first frame.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Appends one passenger's climb (turn, step 1, step 2, turn, step 3) to the shared sequence.
    static void addWalkingPeople(bw::SceneObject* person, float speed);
    // The shared sequence ran out: close the door and start play (once the walk, if any, is over too).
    void peopleWalkingCompleted();
    // Passengers are climbing in by the door and have not all got in yet.
    static bool boardingUnderway() { return mee && mee->climbing_; }

    static void fields(bw::Fields<BusDoor_bs>& f) {
        f("openRotRef", &BusDoor_bs::openRotRef);
        f("closeRotRef", &BusDoor_bs::closeRotRef);
        f("busStepPos1", &BusDoor_bs::busStepPos1);
        f("busStepPos2", &BusDoor_bs::busStepPos2);
        f("busStepPos3", &BusDoor_bs::busStepPos3);
    }
    static void methods(bw::Methods<BusDoor_bs>& m) {
        m("peopleWalkingCompleted", &BusDoor_bs::peopleWalkingCompleted);
    }

private:
    bool climbing_ = false;
    void swingTo(const bw::Ref<bw::SceneObject>& reference, float seconds);
};
