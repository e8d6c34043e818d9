// What a clip sounds like in numbers, since nobody here can listen: levels, clipping, the ends and,
// for loops, the step across the seam compared with the clip's ordinary steps.
#pragma once

#include <string>

#include "tools/sfx/sound.h"

namespace sfx {

struct ClipStats {
    double seconds = 0;
    double peakDb = 0;       // dBFS
    double rmsDb = 0;        // dBFS over the whole clip
    size_t clipped = 0;      // samples at full scale
    double firstSample = 0;  // |s[0]|
    double lastSample = 0;   // |s[n-1]|
    double seamStep = 0;     // |s[0] - s[n-1]|
    double typicalStep = 0;  // 99.9th percentile of |s[i] - s[i-1]| inside the clip
    double centroidHz = 0;   // spectral centroid, from zero crossings
};

ClipStats measure(const Sound& s);
std::string describe(const char* name, bool loop, const ClipStats& st);

}  // namespace sfx
