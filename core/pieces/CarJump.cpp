/*
 * Overwrites the brake input each frame without throttle; with throttle the input is left alone.
 */
#include "CarJump.h"

void CarJump::Update() {
    bw::RCC_CarController* bus = bw::RCC_CarController::activePlayerVehicle(engine());
    if (bus && bus->throttleInput <= 0) bus->brakeInput = kHoldBrake;
}
