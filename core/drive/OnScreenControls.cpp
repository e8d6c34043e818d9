/*
 * Keeps the visible control in step with the settings by comparing the wanted type with the one
 * last shown.
 */
#include "OnScreenControls.h"

void OnScreenControls::OnEnable() {
    settings_ = &bw::RCC_Settings::Instance(engine());
    shown_ = -1;
    show(settings_->controllerType);
}

void OnScreenControls::Update() {
    if (settings_ && settings_->controllerType != shown_) show(settings_->controllerType);
}

void OnScreenControls::show(int type) {
    shown_ = type;
    // Any type other than SteeringWheel gets the buttons.
    bool wheel = type == bw::RCC_Settings::SteeringWheel;
    if (buttonControls) buttonControls->SetActive(!wheel);
    if (wheelControls) wheelControls->SetActive(wheel);
}
