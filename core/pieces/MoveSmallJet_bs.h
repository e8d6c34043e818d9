// Marker on the small jet of the scenery. No behaviour.
#pragma once

#include "platform/engine/engine.h"

class MoveSmallJet_bs : public bw::Component {};
