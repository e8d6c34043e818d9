// Development aid: a scene that contains it starts from blank stored settings (every key is deleted
// before its first frame).
#pragma once

#include "platform/engine/engine.h"

class playerPrefDeletor : public bw::Component {
public:
    void Start() override;
};
