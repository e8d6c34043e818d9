// A traffic light at a crossing: one lamp lit at a time, red, then green, then amber, then red again.
// Each lamp shows the colour its renderer was given when lit, and a dark shade of it when not.
#pragma once

#include "platform/engine/engine.h"
#include "platform/render/render.h"

class TrafficSignal : public bw::Component {
public:
    enum class State { Red, Green, Amber };

    bw::Ref<bw::SceneObject> red, amber, green;  // the lamps
    float redSeconds = 8.0f;                     // s of game time each lamp stays lit
    float greenSeconds = 8.0f;
    float amberSeconds = 2.0f;
    float offset = 0.0f;  // s of game time into the cycle at which it starts

    static constexpr float kUnlit = 0.22f;  // share of its lit colour an unlit lamp shows

    void Start() override;
    State state() const { return state_; }

    static void fields(bw::Fields<TrafficSignal>& f) {
        f("red", &TrafficSignal::red);
        f("amber", &TrafficSignal::amber);
        f("green", &TrafficSignal::green);
        f("redSeconds", &TrafficSignal::redSeconds);
        f("greenSeconds", &TrafficSignal::greenSeconds);
        f("amberSeconds", &TrafficSignal::amberSeconds);
        f("offset", &TrafficSignal::offset);
    }

private:
    struct Lamp {
        bw::Ref<bw::MeshRenderer> renderer;
        bw::Color lit;
    };
    bw::Routine cycle();
    void show(State s);
    float seconds(State s) const;
    static State next(State s);  // red, green, amber, red...
    Lamp lamps_[3];              // by State
    State state_ = State::Red;
};
