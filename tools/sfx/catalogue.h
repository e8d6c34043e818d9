// Every clip the game plays, by the name its sound list and its sources use.
#pragma once

#include <vector>

#include "tools/sfx/sound.h"

namespace sfx {

struct Clip {
    const char* name;  // the file is name + ".wav"
    bool loop;         // made as a seamless loop
    Sound (*make)();
    const char* what;  // where the game plays it
};

const std::vector<Clip>& catalogue();

}  // namespace sfx
