/*
 * Runs two independent tweens on one element: an endless alpha pulse and a move that restarts
 * itself from its own completion callback. The tweens reach SpriteFade and OnMoveUpComplete by
 * name, so renaming either means changing its string and its methods() entry as well.
 */
#include "fadeanim.h"

void fadeanim::Start() {
    // Overwrites any value the scene data gave _Initpos.
    _Initpos = transform().position();
    image_ = GetComponent<bw::Image>();
    if (image_) {
        bw::Tween::value(gameObject(), bw::TweenArgs()
                                           .from(image_->alpha())
                                           .to(kPulseAlpha)
                                           .time(timeForAnim)
                                           .delay(kStartDelay)
                                           .ease(bw::Ease::linear)
                                           .loop(bw::LoopType::pingPong)
                                           .onUpdate("SpriteFade")
                                           .onComplete("OnSpriteFadeComplete"));
    } else {
        engine().log().error("fadeanim: " + gameObject()->path() + " has no Image");
    }
    moveUp();
}

void fadeanim::moveUp() {
    bw::Tween::moveFrom(gameObject(), bw::TweenArgs()
                                          .position(DestinationPos)
                                          .time(timeForAnim)
                                          .ease(bw::Ease::linear)
                                          .delay(kStartDelay)
                                          .onComplete("OnMoveUpComplete"));
}

void fadeanim::OnMoveUpComplete() {
    // The next move ends where the element stands now, so it is put exactly on _Initpos first and
    // no offset can build up.
    transform().setPosition(_Initpos);
    moveUp();
}

void fadeanim::SpriteFade(float value) {
    if (image_) image_->setAlpha(value);
}
