// The engine that the game's static operations (the toast, the analytics calls, look-ups by type)
// work on when they are called without a component at hand. The level manager and the long-lived
// service components set it when they are created; the program and tests may set it directly.
#pragma once

#include "platform/engine/engine.h"

class EngineSlot {
public:
    static inline bw::Engine* current = nullptr;  // null until a game component or the program sets it

    static void bind(bw::Engine* engine) { current = engine; }
    // Logs one of the game's traces at error level (the level the game writes them at) when an engine is
    // bound; drops the line otherwise.
    static void trace(std::string_view message) {
        if (current) current->log().trace(message);
    }
    static void resetStatics() { current = nullptr; }
};
