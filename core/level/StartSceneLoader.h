// Loads the next scene asynchronously a set time after the scene opens (the start scene's hand-off
// to the menu until the ad orchestrator takes that job).
#pragma once

#include <memory>
#include <string>

#include "platform/engine/engine.h"

class StartSceneLoader : public bw::Component {
public:
    std::string sceneName = "MainMenu";  // scene to load
    float delay = 1.0f;                  // s of game time after the scene opens

    void Start() override;
    void loadNext();

    static void fields(bw::Fields<StartSceneLoader>& f) {
        f("sceneName", &StartSceneLoader::sceneName);
        f("delay", &StartSceneLoader::delay);
    }
    static void methods(bw::Methods<StartSceneLoader>& m) { m("loadNext", &StartSceneLoader::loadNext); }

private:
    bool requested_ = false;
};
