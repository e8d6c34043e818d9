// The frame-rate watch. This first form carries the switch the level manager sets two seconds after
// a level begins; the measurement and the low-frame-rate warning come with the quality work.
#pragma once

#include "platform/engine/engine.h"

class HUDFPS : public bw::Component {
public:
    static inline bool startCheckingQualityNow = false;  // the watch is on

    static void resetStatics() { startCheckingQualityNow = false; }
};
