// Prints the headless demo's progress: the scene and page reached, then the time left and the stars
// every few seconds of the level.
#pragma once

#include <string>

#include "platform/engine/engine.h"

class DemoReporter : public bw::System {
public:
    void afterLate(bw::Engine& e) override;

private:
    std::string scene_;
    std::string page_;
    double nextLevelReport_ = 0;
};
