#include "BusDoor_bs.h"

#include "core/level/M_GameManager.h"
#include "core/level/M_PlayerController.h"
#include "traffic/CharacterWalkingManager.h"

void BusDoor_bs::Awake() {
    mee = this;
    mySequence.kill();
    mySequence = bw::TweenSequence::create(gameObject());
    mySequence.setAutoKill(false).onComplete(gameObject(), "peopleWalkingCompleted");
}

void BusDoor_bs::Start() { swingTo(openRotRef, kOpenTime); }

void BusDoor_bs::OnDestroy() {
    if (mee.get() == this) mySequence.kill();
}

// The references sit beside the door in the bus, so their local angles are the door's local angles
// (taken as world angles they would only fit a bus standing square to the world).
void BusDoor_bs::swingTo(const bw::Ref<bw::SceneObject>& reference, float seconds) {
    if (!reference) return;
    bw::Tween::rotateTo(gameObject(), bw::TweenArgs()
                                          .rotation(reference->transform().localEulerAngles())
                                          .isLocal()
                                          .time(seconds)
                                          .ease(bw::Ease::linear));
}

void BusDoor_bs::addWalkingPeople(bw::SceneObject* person, float speed) {
    if (!mee || !person) return;
    BusDoor_bs& door = *mee;
    if (!door.busStepPos1 || !door.busStepPos2 || !door.busStepPos3) {
        door.engine().log().error("bus door without its three step points");
        return;
    }
    bw::Vec3 step1 = door.busStepPos1->transform().position();
    bw::Vec3 step2 = door.busStepPos2->transform().position();
    bw::Vec3 step3 = door.busStepPos3->transform().position();
    auto walk = [](float seconds) { return bw::TweenArgs().time(seconds).ease(bw::Ease::linear); };
    mySequence.append(person, bw::TweenKind::lookTo, walk(speed * 0.1f).lookAt(step1))
        .append(person, bw::TweenKind::moveTo, walk(speed).position(step1))
        .append(person, bw::TweenKind::moveTo, walk(speed * 0.8f).position(step2))
        .append(person, bw::TweenKind::lookTo, walk(speed * 0.1f).lookAt(step3))
        .append(person, bw::TweenKind::moveTo, walk(speed * 0.6f).position(step3))
        // Inside: the passenger rides along out of sight (left standing there, they would stay behind
        // in the road when the bus drives off).
        .appendCallback([climber = bw::Ref<bw::SceneObject>(person)] {
            if (climber) climber->SetActive(false);
        });
    door.climbing_ = true;
}

void BusDoor_bs::peopleWalkingCompleted() {
    engine().log().trace("People Walking Completed..!");
    swingTo(closeRotRef, kCloseTime);
    climbing_ = false;
    bool endTouched = M_PlayerController::max && M_PlayerController::max->isLevelEndTouched;
    // Passengers still walking up to the bus: the walk's end starts play.
    CharacterWalkingManager* walk = CharacterWalkingManager::mee.get();
    if (!endTouched && walk && walk->walking() && walk->gameObject()->activeInHierarchy()) return;
    if (M_GameManager::max) {
        if (M_GameManager::max->RccCanvas) M_GameManager::max->RccCanvas->SetActive(!endTouched);
        M_GameManager::max->isGameStarted = true;
    }
}
