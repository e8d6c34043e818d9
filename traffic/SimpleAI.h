// A wandering body: pushed off in a random direction, and turned and pushed again whenever it runs
// into something tagged (untagged things it simply bumps off).
#pragma once

#include "platform/engine/engine.h"

class SimpleAI : public bw::Component {
public:
    void Start() override;
    void OnCollisionEnter(const bw::Contact& contact) override;

private:
    void push();
};
