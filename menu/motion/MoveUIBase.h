// The general element animator of the menu pages. An element slides in along x or y from one side of
// its resting place, pops or scales, fades its alpha in and out, or moves to a set position; every
// setting comes from the scene. ButtonAnims plays all of a page's elements together.
//
// When created the element is put at its start (addValue units beside its resting place for a slide);
// CallStart plays the entry and Reverse the exit. The latest of the two takes over from the other where
// the element is; playing the entry again starts it afresh (a scale-from or scale-add from the
// element's own scale again).
#pragma once

#include "menu/motion/UiMotionTracks.h"
#include "platform/engine/engine.h"
#include "platform/tween/tween.h"
#include "platform/ui/ui.h"

class MoveUIBase : public bw::Component {
public:
    bool xDir = false;           // slide along x
    bool yDir = false;           // slide along y
    bool left = false;           // a slide along x starts left of the resting place (else right)
    bool up = false;             // a slide along y starts above the resting place (else below)
    bool scale = false;          // entry: add -0.5 to the scale
    bool scaleF = false;         // entry: scale to 1
    bool ScaleFromZero = false;  // entry: scale from 0 only (nothing else plays)
    bool ScaleToVal = false;     // entry: scale to _val only; exit: scale to 0
    bool popup = false;          // entry: scale from _val
    bool alphaFade = false;      // fade the alpha in (entry) and out (exit)
    bool IsText = false;         // the element is a text label (else an image)
    bool moveToPos = false;      // entry: move to _pos
    bool directPlay = false;     // play the entry as soon as the component is created
    float time = 0;              // s, duration of each tween; 0 means 1
    float delay = 0;             // s before the entry's tweens
    float revdelay = 0;          // s before the exit's tweens
    float alphaVal = 0;          // alpha reached by the fade-in, 0..1; 0 means 1
    float _val = 0;              // a scale value, or the resting world coordinate of a slide (world units)
    int addValue = 0;            // slide distance, world units; 0 means 1
    bw::Ease effectType = bw::Ease::easeInQuad;  // ease of every tween
    bw::LoopType loopType = bw::LoopType::none;  // loop of the scale and move tweens
    bw::Vec3 _pos;                               // target of moveToPos, world units
    bw::Color _textColor =
        bw::Color::white();  // the image's colour when created (its alpha ends an exit fade)

    void Awake() override;

    // The entry animation.
    void CallStart();
    // The slide-in part of the entry.
    void Call();
    // Slides in, then plays the exit time + 1 s later.
    void CallWithReverse();
    // The exit animation.
    void Reverse();
    // Switches the element's image on.
    void enableObj();
    // Fade steps and ends: the alpha of the text or image, its colour kept.
    void TextFade(float value);
    void SpriteFade(float value);
    void OnTextFadeComplete();
    void OnSpriteFadeComplete();
    void OnTextFadeReverseComplete();
    void OnSpriteFadeReverseComplete();

    static void fields(bw::Fields<MoveUIBase>& f);
    static void methods(bw::Methods<MoveUIBase>& m);

private:
    bw::TweenArgs common(float tweenDelay) const;  // time, delay, loop and ease of a scale or move
    void resetScale();
    void fade(float from, float to, float seconds, float fadeDelay, const char* update, const char* complete);
    float currentAlpha() const;
    bool hasFadeGraphic() const;

    bw::Ref<bw::Text> text_;    // the element's label, if it has one
    bw::Ref<bw::Image> image_;  // the element's image, if it has one
    float scaleVal_ = 0;        // the scale value of popup and ScaleToVal
    float restX_ = 0;           // resting world x of a slide along x
    float restY_ = 0;           // resting world y of a slide along y
    bw::Vec3 restScale_;        // local scale when created
    UiMotionTracks tracks_;     // the entry's and exit's tweens
    bw::Tween fade_;            // the fade playing, in or out
};
