// The game's sound effects, one function per clip. Each returns a finished, levelled sound.
#pragma once

#include "tools/sfx/sound.h"

namespace sfx {

// Interface and reward sounds (effects_ui.cpp).
Sound click();
Sound click2();
Sound back();
Sound buy();
Sound coin();
Sound tick();
Sound warningBeep();
Sound starSound();
Sound levelComplete();
Sound levelFail();
Sound saveLife();
Sound slowMotion();

// The world: vehicles, impacts, water, people (effects_world.cpp).
Sound horn();
Sound horn2();
Sound engineStart();
Sound engineLoop();
Sound reload();
Sound crash();
Sound splash();
Sound whoosh();
Sound pedestrianHit();
Sound cheer();

}  // namespace sfx
