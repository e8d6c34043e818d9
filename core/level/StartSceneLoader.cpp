/*
 * Once loadNext has asked for the scene, the flag turns further calls away.
 */
#include "StartSceneLoader.h"

void StartSceneLoader::Start() { Invoke("loadNext", delay); }

void StartSceneLoader::loadNext() {
    if (requested_) return;
    requested_ = true;
    engine().LoadSceneAsync(sceneName);
}
