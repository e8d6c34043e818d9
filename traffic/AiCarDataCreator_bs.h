// A marker left on recording set-ups in the scene; it does nothing in play (recordings are made by the
// drive recorder, see DriveRecorder).
#pragma once

#include "platform/engine/engine.h"

class AiCarDataCreator_bs : public bw::Component {};
