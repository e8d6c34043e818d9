/*
 * Puts the shared statics back to the values their initialisers give; keep both in step.
 */
#include "PoliceCar_Gameconfigs.h"

void PoliceCar_Gameconfigs::resetStatics() {
    FrameRateFor_LOW = 20;
    FrameRateFor_MED = 25;
    inGameWentCounter = 0;
    myfixedDeltaTime = 0.02f;
    mytargetFrameRate = 60;
    requireSkidMarks = true;
}
