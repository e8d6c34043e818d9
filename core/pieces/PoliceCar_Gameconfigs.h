// Tuning values shared by the quality presets and the remote configuration; the class only carries
// statics.
#pragma once

class PoliceCar_Gameconfigs {
public:
    static inline int FrameRateFor_LOW = 20;       // frames per second; warn below it at medium quality
    static inline int FrameRateFor_MED = 25;       // frames per second; warn below it at high quality
    static inline int inGameWentCounter = 0;       // read by the quit event only; nothing changes it
    static inline float myfixedDeltaTime = 0.02f;  // s; physics step of the high preset
    static inline int mytargetFrameRate = 60;      // frames per second; target of the high preset
    static inline bool requireSkidMarks = true;    // written by the quality presets; nothing reads it

    // Back to the built-in values (between tests).
    static void resetStatics();
};
