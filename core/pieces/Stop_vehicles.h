// Marker on places where vehicles stop. No behaviour.
#pragma once

#include "platform/engine/engine.h"

class Stop_vehicles : public bw::Component {};
