/*
 * Runs the light as one endless coroutine started by Start, which first caches each lamp's
 * renderer and lit colour. cycle works out where the offset falls, then alternates waiting and
 * switching; show repaints all three lamps and records the state.
 */
#include "TrafficSignal.h"

#include <algorithm>
#include <cmath>

void TrafficSignal::Start() {
    // The order must follow State (red, green, amber), since show compares the array index with
    // the state's number.
    bw::SceneObject* objects[3] = {red.get(), green.get(), amber.get()};  // by State
    for (int i = 0; i < 3; ++i) {
        Lamp& lamp = lamps_[i];
        lamp.renderer = objects[i] ? objects[i]->GetComponent<bw::MeshRenderer>() : nullptr;
        // Must be read before the first show, which overwrites this colour with the dimmed one.
        if (lamp.renderer) lamp.lit = lamp.renderer->material().color;  // its own colour from now on
    }
    StartRoutine(cycle());
}

float TrafficSignal::seconds(State s) const {
    // A negative time counts as none.
    switch (s) {
        case State::Red:
            return std::max(0.0f, redSeconds);
        case State::Green:
            return std::max(0.0f, greenSeconds);
        case State::Amber:
            return std::max(0.0f, amberSeconds);
    }
    return 0;
}

TrafficSignal::State TrafficSignal::next(State s) {
    return static_cast<State>((static_cast<int>(s) + 1) % 3);
}

bw::Routine TrafficSignal::cycle() {
    // Lamps of no time at all are passed over; with none lit for any time the red one stays on.
    const float total = seconds(State::Red) + seconds(State::Green) + seconds(State::Amber);
    State s = State::Red;
    float into = total > 0 ? std::fmod(std::max(0.0f, offset), total) : 0.0f;
    // With 8, 8 and 2 s and an offset of 17, red and green are subtracted (17, 9, 1), so it starts
    // on amber with 1 s left.
    while (total > 0 && into >= seconds(s)) {
        into -= seconds(s);
        s = next(s);
    }
    show(s);
    // Without this exit the loop below would spin forever without suspending, as no lamp would
    // ever wait.
    if (total <= 0) co_return;
    float wait = seconds(s) - into;
    while (true) {
        if (wait > 0) co_await bw::Wait(wait);
        s = next(s);
        show(s);
        wait = seconds(s);
    }
}

void TrafficSignal::show(State s) {
    state_ = s;
    for (int i = 0; i < 3; ++i) {
        Lamp& lamp = lamps_[i];
        if (!lamp.renderer) continue;
        const bool on = static_cast<int>(s) == i;
        bw::Color c = on ? lamp.lit : lamp.lit * kUnlit;
        // Only brightness marks an unlit lamp; its opacity stays that of the lit colour.
        c.a = lamp.lit.a;
        lamp.renderer->material().color = c;
    }
}
