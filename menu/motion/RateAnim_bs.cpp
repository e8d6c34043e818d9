/*
 * Builds one tween sequence at the start: a hop of the hand, then the stars' fades in list order.
 * Empty references add no step.
 */
#include "RateAnim_bs.h"

#include <memory>

void RateAnim_bs::Start() {
    mySequence = bw::TweenSequence::create(gameObject());
    if (hand) {
        bw::SceneObject* h = hand->gameObject();
        // The target is the hand's own position, read once here, so the hand hops up and lands
        // where it was.
        mySequence.append(h, bw::TweenKind::jumpTo,
                          bw::TweenArgs()
                              .position(h->transform().position())
                              .jumpHeight(kHopHeight)
                              .jumps(1)
                              .time(kHopTime)
                              .ease(bw::Ease::easeOutQuad));
    }
    for (auto& star : stars) {
        if (!star) continue;
        // The star fades from the alpha it has when its step begins.
        auto from = std::make_shared<float>(0.0f);
        // The callbacks run after the loop variable is gone, so they hold their own reference and
        // test it before use.
        bw::Ref<bw::Image> img = star;
        mySequence.append(star->gameObject(), bw::TweenKind::value,
                          bw::TweenArgs()
                              .from(0.0f)
                              .to(1.0f)
                              .time(kStarFade)
                              .ease(bw::Ease::easeOutQuad)
                              .onStart([img, from] {
                                  if (img) *from = img->alpha();
                              })
                              .onUpdate([img, from](float k) {
                                  // k runs from 0 to 1: a star that began at alpha 0.4 has 0.7 at
                                  // k = 0.5.
                                  if (img) img->setAlpha(bw::lerp(*from, 1.0f, k));
                              }));
    }
}
