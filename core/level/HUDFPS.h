// The frame-rate watch: measures the frame rate over half-second spans and, while the watch is on
// (the level manager switches it on two seconds into a level above the low quality), counts low
// readings on every 20th frame; the third low reading asks the quality checker to warn the player,
// once per watch.
#pragma once

#include "platform/engine/engine.h"

class inGameQualityChecker;

class HUDFPS : public bw::Component {
public:
    static inline bool startCheckingQualityNow = false;  // the watch is on
    static inline int tempTestFPS = 60;                  // written by the presets; no logic reads it

    float updateInterval = 0.5f;  // s, length of one measurement
    float accum = 0;              // sum of the frame rates of this measurement
    int frames = 0;               // frames in this measurement
    float timeleft = 0;           // s left of this measurement
    float fps = 0;                // the last measured frame rate
    int warningCounter = 0;       // low readings since the watch was created; never reset
    bw::Ref<inGameQualityChecker> changeQualtiyWarning;  // the checker to call

    void Start() override;
    void Update() override;

    static void fields(bw::Fields<HUDFPS>& f);
    static void resetStatics() {
        startCheckingQualityNow = false;
        tempTestFPS = 60;
    }
};
