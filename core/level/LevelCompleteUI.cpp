/*
 * Animates the buttons listed in MoveButtons and Scalebuttons from a displaced or shrunken start.
 * OnEnable starts TweenLC through Invoke, so the whole show replays whenever the component is
 * enabled again.
 */
#include "LevelCompleteUI.h"

#include "platform/tween/tween.h"

namespace {

struct Slide {
    float fromX;  // world x the button starts from
    float delay;  // s
};
constexpr Slide kSlides[] = {{2000, 0.5f}, {-250, 0.5f}, {2000, 0.7f}, {-2500, 0.7f}};
constexpr float kSlideTime = 0.6f;  // s
constexpr float kPopTime = 0.8f;    // s
constexpr float kPopStep = 0.05f;   // s between the pop-ins

}  // namespace

void LevelCompleteUI::OnEnable() { Invoke("TweenLC", 0); }

void LevelCompleteUI::TweenLC() {
    // Stops at the shorter of the two lists: a fifth button has no slide entry and stays put, and
    // with three buttons the last entry goes unused.
    for (size_t i = 0; i < MoveButtons.size() && i < std::size(kSlides); ++i) {
        if (!MoveButtons[i]) continue;
        bw::Tween::moveFrom(MoveButtons[i].get(),
                            bw::TweenArgs().x(kSlides[i].fromX).time(kSlideTime).delay(kSlides[i].delay));
    }
    for (size_t i = 0; i < Scalebuttons.size(); ++i) {
        if (!Scalebuttons[i]) continue;
        // Delays grow with the index: button 0 waits 0.05 s, button 3 waits 0.2 s. An empty slot
        // is skipped but still uses up its delay.
        bw::Tween::scaleFrom(Scalebuttons[i].get(), bw::TweenArgs()
                                                        .scale(bw::Vec2{0, 0})
                                                        .isLocal()
                                                        .time(kPopTime)
                                                        .delay(static_cast<float>(i + 1) * kPopStep)
                                                        .ease(bw::Ease::spring));
    }
}
