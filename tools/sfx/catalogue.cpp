/*
 * Ties each clip name to the function that makes its sound, with a loop flag and a note on where
 * it plays. The entries hold function pointers, so reading the table renders nothing; a sound is
 * made when a caller invokes make. Effects point straight at their functions, while the songs go
 * through small wrappers.
 */
#include "tools/sfx/catalogue.h"

#include "tools/sfx/effects.h"
#include "tools/sfx/music.h"

namespace sfx {

namespace {
// The make pointer takes no arguments, so each song needs a wrapper that builds it and passes it
// to renderSong.
Sound bg() { return renderSong(songBg()); }
Sound bg1() { return renderSong(songBg1()); }
Sound bg2() { return renderSong(songBg2()); }
}  // namespace

const std::vector<Clip>& catalogue() {
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // until static objects are destroyed at exit.
    static const std::vector<Clip> clips = {
        {"bg", true, bg, "level music (one of three at random)"},
        {"bg1", true, bg1, "level music"},
        {"bg2", true, bg2, "level music"},
        {"CLICK", false, click, "buttons"},
        {"Click2", false, click2, "start button, theme buttons"},
        {"BACK", false, back, "back buttons"},
        {"BUY", false, buy, "purchase with coins"},
        {"Reload", false, reload, "vehicle click in the showroom"},
        {"EngineStart", false, engineStart, "mini bus click"},
        {"Horn", false, horn, "horn button"},
        {"Horn2", false, horn2, "horn button"},
        {"warningbeep", false, warningBeep, "clock with 6 s or less left"},
        {"slowmotion", false, slowMotion, "end point touched"},
        {"starsound", false, starSound, "star picked up, stars on the complete page"},
        {"Savelife", false, saveLife, "revive page, low health"},
        {"Cheer", false, cheer, "level complete"},
        {"levelcomplete", false, levelComplete, "level complete jingle"},
        {"levelfail", false, levelFail, "level failed jingle"},
        {"EngineLoop", true, engineLoop, "the bus's own 3D engine sound"},
        {"PedestrianHit", false, pedestrianHit, "a pedestrian knocked over"},
        {"Coin", false, coin, "coins added"},
        {"Crash", false, crash, "hits and damage"},
        {"Splash", false, splash, "falling into water"},
        {"Whoosh", false, whoosh, "pages and passing cars"},
        {"Tick", false, tick, "countdowns"},
    };
    return clips;
}

}  // namespace sfx
