/*
 * One shake lasts as long as the interval, so after the first second they run back to back.
 */
#include "ObjectShakeMovement.h"

#include "platform/tween/tween.h"

void ObjectShakeMovement::Start() { InvokeRepeating("buttonPress", kEvery, kEvery); }

void ObjectShakeMovement::buttonPress() {
    bw::Tween::shakePosition(gameObject(), bw::TweenArgs().x(kAmplitude).y(kAmplitude).time(kShakeTime));
}
