/*
 * Averages per-frame rates over each updateInterval and, while startCheckingQualityNow is set,
 * compares the last average with the limit for the current quality. Both halves run in Update, so
 * the check uses fps as the newest finished measurement left it.
 */
#include "core/level/HUDFPS.h"

#include "core/level/inGameQualityChecker.h"
#include "core/pieces/PoliceCar_Gameconfigs.h"

void HUDFPS::fields(bw::Fields<HUDFPS>& f) {
    f("updateInterval", &HUDFPS::updateInterval);
    f("changeQualtiyWarning", &HUDFPS::changeQualtiyWarning);
}

void HUDFPS::Start() { timeleft = updateInterval; }

void HUDFPS::Update() {
    const bw::Time& time = engine().time();
    timeleft -= time.deltaTime;
    // A paused frame (time scale 0) lasts no game time: it adds nothing to the measurement rather
    // than dividing by zero.
    if (time.deltaTime > 0) {
        // At time scale 1, a frame of 0.02 s adds 50; 25 such frames add 1250, and 1250 / 25 gives
        // fps 50.
        accum += time.timeScale / time.deltaTime;
        ++frames;
    }
    if (timeleft <= 0) {
        if (frames > 0) fps = accum / static_cast<float>(frames);
        timeleft = updateInterval;
        accum = 0;
        frames = 0;
    }
    // The check goes by frame count, the measurement by time, so one slow measurement can be
    // counted more than once.
    if (!startCheckingQualityNow || time.frameCount % 20 != 0) return;
    const int q = inGameQualityChecker::currentQuality;
    const bool low = (q == 2 && fps < static_cast<float>(PoliceCar_Gameconfigs::FrameRateFor_LOW)) ||
                     (q == 4 && fps < static_cast<float>(PoliceCar_Gameconfigs::FrameRateFor_MED));
    if (!low) return;
    ++warningCounter;
    if (warningCounter == 3) {
        if (inGameQualityChecker* checker = changeQualtiyWarning.get()) checker->ShowQualityChecker();
        startCheckingQualityNow = false;
    }
}
