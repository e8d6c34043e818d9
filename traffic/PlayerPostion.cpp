/*
 * Hands out spots by a counter that only moves forward.
 */
#include "traffic/PlayerPostion.h"

void PlayerPostion::addCharHere(bw::Transform* CharTrans) {
    PlayerPostion* spots = mee.get();
    if (!spots || !CharTrans || spots->counter >= static_cast<int>(spots->array.size())) return;
    bw::SceneObject* spot = spots->array[static_cast<size_t>(spots->counter)].get();
    // Counted even when the entry is null, so the next caller gets past it.
    ++spots->counter;
    if (spot) CharTrans->setPositionAndRotation(spot->transform().position(), spot->transform().rotation());
}
