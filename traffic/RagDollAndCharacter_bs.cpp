/*
 * Switches a figure between animated and physics-driven states, timed by delayed calls made by
 * name. Awake collects the parts and stores their rest placement. A trigger hit frees the limbs,
 * resetMyPoses later restores and hides the figure, and delayReady shows it and arms it again.
 */
#include "traffic/RagDollAndCharacter_bs.h"

#include <string>

#include "traffic/PlayerPostion.h"

namespace {
const char* const kIdleTriggers[] = {"isheat1", "isheat2", "isheat3", "isheat4",
                                     "isheat5", "isheat6", "isheat7"};
}

void RagDollAndCharacter_bs::methods(bw::Methods<RagDollAndCharacter_bs>& m) {
    m("delayReady", &RagDollAndCharacter_bs::delayReady);
    m("resetMyPoses", &RagDollAndCharacter_bs::resetMyPoses);
    m("CharAnimations", &RagDollAndCharacter_bs::CharAnimations);
}

void RagDollAndCharacter_bs::Awake() {
    bw::SceneObject* self = gameObject();
    myCaps = self->GetComponent<bw::CapsuleCollider>();
    myAnim = self->GetComponent<bw::Animator>();
    myaudio = self->GetComponent<bw::AudioSource>();
    std::vector<bw::Rigidbody*> rigs;
    self->GetComponentsInChildren<bw::Rigidbody>(rigs, true);
    myrigs.assign(rigs.begin(), rigs.end());
    std::vector<bw::Collider*> colliders;
    self->GetComponentsInChildren<bw::Collider>(colliders, true);
    myColliders.assign(colliders.begin(), colliders.end());
    myColliderPoses.assign(myColliders.size(), bw::Vec3{});
    restRotations_.assign(myColliders.size(), bw::Quat{});
    // Also records the rest placement, so both pose arrays must already match myColliders in size.
    enableOrDisableRagDoll(false);
    IamFree = false;
}

void RagDollAndCharacter_bs::Start() {
    CharAnimations();
    Invoke("delayReady", 1.0f);
}

void RagDollAndCharacter_bs::CharAnimations() {
    // The upper bound is exclusive: 1 to 7 is drawn, giving index 0 to 6.
    rand = engine().random().Range(1, 8);
    if (myAnim) myAnim->SetTrigger(kIdleTriggers[rand - 1]);
}

void RagDollAndCharacter_bs::delayReady() {
    ragDollIsReady = true;
    gameObject()->SetActive(true);
    // Skipped on the first call, a second after Start, unless the figure has already been hit.
    if (allreayDie) PlayerPostion::addCharHere(&transform());
}

void RagDollAndCharacter_bs::OnTriggerEnter(const bw::Contact&) {
    if (!ragDollIsReady) return;
    allreayDie = true;
    isTriggered = true;
    enableOrDisableRagDoll(true);
    Invoke("resetMyPoses", 5.0f);
    if (myaudio) myaudio->Play();
}

void RagDollAndCharacter_bs::enableOrDisableRagDoll(bool enableIt) {
    if (myAnim) myAnim->setEnabled(!enableIt);
    if (myCaps) myCaps->setEnabled(!enableIt);
    for (auto& rb : myrigs)
        if (rb) rb->setIsKinematic(!enableIt);
    for (size_t i = 0; i < myColliders.size(); ++i) {
        bw::Collider* c = myColliders[i].get();
        if (!c || c == myCaps.get()) continue;
        if (enableIt) {
            c->setEnabled(true);
        } else {
            // Passing false also stores the current pose, so it must happen while the limbs are at
            // rest. After a fall it would keep the collapsed pose, hence resetMyPoses disables the
            // parts itself.
            myColliderPoses[i] = c->transform().localPosition();
            restRotations_[i] = c->transform().localRotation();
            c->setEnabled(false);
        }
    }
}

void RagDollAndCharacter_bs::resetMyPoses() {
    for (size_t i = 0; i < myColliders.size(); ++i) {
        bw::Collider* c = myColliders[i].get();
        // The capsule's slot was never filled; restoring it would send the whole figure to local
        // position zero.
        if (!c || c == myCaps.get()) continue;
        c->transform().setLocalPosition(myColliderPoses[i]);
        c->transform().setLocalRotation(restRotations_[i]);
        c->setEnabled(false);
    }
    for (auto& rb : myrigs)
        if (rb) rb->setIsKinematic(true);
    if (myAnim) myAnim->setEnabled(true);
    if (myCaps) myCaps->setEnabled(true);
    ragDollIsReady = false;
    // This call must still fire while the object is inactive, since delayReady is what shows it
    // again.
    Invoke("delayReady", 10.0f);
    IamFree = true;
    gameObject()->SetActive(false);
}
