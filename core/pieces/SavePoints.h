// A save point of the course: counts each pass and remembers which save point was passed last.
#pragma once

#include "platform/engine/engine.h"

class SavePoints : public bw::Component {
public:
    void OnTriggerEnter(const bw::Contact& contact) override;
    // The pass effect on the bus.
    void delayBurst();

    static void methods(bw::Methods<SavePoints>& m) { m("delayBurst", &SavePoints::delayBurst); }
};
