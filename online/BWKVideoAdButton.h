// A cross-promotion video tile on a page (main menu, exit page, level-failed page, revive page). This
// first form is the tile's place only; the picture and the store link come with the video work.
#pragma once

#include "platform/engine/engine.h"

class BWKVideoAdButton : public bw::Component {};
