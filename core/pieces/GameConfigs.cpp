#include "GameConfigs.h"

void GameConfigs::Start() { mee = this; }

void GameConfigs::onSlowMotionFor(float TillThisTime) {
    // Without a live switch nothing could end the slow motion, so none starts.
    if (!mee) return;
    GameConfigs& self = *mee;
    if (inGameBGSound) inGameBGSound->pitch = kSlowPitch;
    bw::Time& time = self.engine().time();
    if (time.timeScale != kKeptScale) time.timeScale = kSlowScale;
    self.Invoke("delaySlowMotionOff", TillThisTime);
}

void GameConfigs::delaySlowMotionOff() {
    engine().time().timeScale = 1.0f;
    if (inGameBGSound) inGameBGSound->pitch = 1.0f;
}
