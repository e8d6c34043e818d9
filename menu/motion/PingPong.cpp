/*
 * Keeps one ping-pong scale tween in pulse_, started by a delayed call on enabling and undone on
 * disabling.
 */
#include "PingPong.h"

void PingPong::OnEnable() { Invoke("TweenIn", startAfter); }

void PingPong::OnDisable() {
    CancelInvoke("TweenIn");
    pulse_.stopAndRestore();
}

void PingPong::TweenIn() {
    // Must precede rest, or a repeated call in mid-pulse would record the enlarged scale as the
    // resting one.
    pulse_.stopAndRestore();
    pulse_.rest(gameObject());
    pulse_.add(bw::Tween::scaleBy(gameObject(), bw::TweenArgs()
                                                    .scale(bw::Vec2{X, Y})
                                                    .time(time)
                                                    .isLocal()
                                                    .ease(effectType)
                                                    .loop(bw::LoopType::pingPong)));
}
