// Puts the live bus's door to work in a level whose passengers board through it: the level carries
// this component, and when the level starts it gives the bus's "Door" its BusDoor_bs, pointed at the
// bus's own door references and step points. Levels without door boarding leave the door shut.
#pragma once

#include "platform/engine/engine.h"

class BusDoorBoarding : public bw::Component {
public:
    void Start() override;
};
