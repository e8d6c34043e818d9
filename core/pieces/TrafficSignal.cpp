#include "TrafficSignal.h"

#include <algorithm>
#include <cmath>

void TrafficSignal::Start() {
    bw::SceneObject* objects[3] = {red.get(), green.get(), amber.get()};  // by State
    for (int i = 0; i < 3; ++i) {
        Lamp& lamp = lamps_[i];
        lamp.renderer = objects[i] ? objects[i]->GetComponent<bw::MeshRenderer>() : nullptr;
        if (lamp.renderer) lamp.lit = lamp.renderer->material().color;  // its own colour from now on
    }
    StartRoutine(cycle());
}

float TrafficSignal::seconds(State s) const {
    switch (s) {
        case State::Red:
            return redSeconds;
        case State::Green:
            return greenSeconds;
        case State::Amber:
            return amberSeconds;
    }
    return 0;
}

bw::Routine TrafficSignal::cycle() {
    // Lamps of no time at all are passed over; with none lit for any time the red one stays on.
    const float total =
        std::max(0.0f, redSeconds) + std::max(0.0f, greenSeconds) + std::max(0.0f, amberSeconds);
    State s = State::Red;
    float into = total > 0 ? std::fmod(std::max(0.0f, offset), total) : 0.0f;
    while (total > 0 && into >= seconds(s)) {
        into -= std::max(0.0f, seconds(s));
        s = s == State::Red ? State::Green : s == State::Green ? State::Amber : State::Red;
    }
    show(s);
    if (total <= 0) co_return;
    float wait = seconds(s) - into;
    while (true) {
        if (wait > 0) co_await bw::Wait(wait);
        s = s == State::Red ? State::Green : s == State::Green ? State::Amber : State::Red;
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
        c.a = lamp.lit.a;
        lamp.renderer->material().color = c;
    }
}
