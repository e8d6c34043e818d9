// Holds a list of cars seen by the camera; nothing fills or reads it.
#pragma once

#include <vector>

#include "platform/engine/engine.h"

class VisibleChecker : public bw::Component {
public:
    static inline std::vector<bw::Ref<bw::SceneObject>> visibleCars;  // empty; no logic
};
