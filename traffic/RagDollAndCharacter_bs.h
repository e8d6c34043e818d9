// A pedestrian that stands with one of seven idle poses and collapses into a ragdoll when something
// enters its trigger capsule: its limbs are child bodies joined by character joints, kinematic and
// without colliders while it stands. Knocked over, it lies for 5 s, is tidied away for 10 s and
// comes back at the level's next spare spot (PlayerPostion). Switching only flags and restoring
// stored poses, a knock-over creates nothing.
#pragma once

#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine/engine.h"
#include "platform/physics/physics.h"
#include "platform/render/render.h"

class RagDollAndCharacter_bs : public bw::Component {
public:
    bw::Ref<bw::Animator> myAnim;                    // the idle animation (own object)
    bw::Ref<bw::CapsuleCollider> myCaps;             // the upright body's trigger capsule (own object)
    std::vector<bw::Ref<bw::Rigidbody>> myrigs;      // every body on the object and its children
    std::vector<bw::Ref<bw::Collider>> myColliders;  // every collider there, the capsule among them
    std::vector<bw::Vec3> myColliderPoses;           // each collider's local position at rest
    bw::Ref<bw::AudioSource> myaudio;                // played when knocked over, optional
    bool ragDollIsReady = false;                     // can be knocked over
    bool allreayDie = false;                         // has been knocked over at least once
    bool isTriggered = false, IamFree = false;       // knocked over, tidied away (nothing reads them)
    int rand = 7;                                    // the idle variant drawn last, 1..7

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(const bw::Contact& contact) override;

    void enableOrDisableRagDoll(bool enableIt);
    void CharAnimations();
    void delayReady();
    void resetMyPoses();

    static void methods(bw::Methods<RagDollAndCharacter_bs>& m);

private:
    // The limbs' local rotations at rest, beside their positions: a re-enabled animator takes the
    // parts' placement as their rest pose, so they must be upright again first.
    std::vector<bw::Quat> restRotations_;
};
