// A button that opens the online-battle popup.
#pragma once

#include "platform/engine/engine.h"

class ProLevelButton : public bw::Component {
public:
    void ProLevelButtonCLick();
    static void methods(bw::Methods<ProLevelButton>& m) {
        m("ProLevelButtonCLick", &ProLevelButton::ProLevelButtonCLick);
    }
};
