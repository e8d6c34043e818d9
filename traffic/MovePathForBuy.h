// Marks a waypoint in the level editor's view (a small magenta sphere); nothing in play.
#pragma once

#include "platform/engine/engine.h"

class MovePathForBuy : public bw::Component {};

// An empty record kept with the waypoint marks.
struct MovePathParams {};
