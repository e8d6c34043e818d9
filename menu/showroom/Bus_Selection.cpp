/*
 * Saves the viewing point's local position in Awake, so resetViewPos restores it relative to the
 * parent it has then.
 */
#include "Bus_Selection.h"

void Bus_Selection::Awake() {
    if (bus_ViewPos) _startPos = bus_ViewPos->transform().localPosition();
}

void Bus_Selection::setParent(bw::SceneObject* parent) {
    transform().SetParent(parent ? &parent->transform() : nullptr, true);
}

void Bus_Selection::resetViewPos() {
    if (bus_ViewPos) bus_ViewPos->transform().setLocalPosition(_startPos);
}
