/*
 * Eases the camera each frame towards Target while turning it to face target, two separate
 * references whose names differ only in case. Nothing moves until isonCarSelection is set on a
 * live UI_manager. A drag does not move the camera directly: handleMove shifts the anchor Target,
 * and the easing of later frames follows it. Start has to measure the screen first, as the drag
 * zone comes from there.
 */
#include "Bus_Selection_Cam.h"

#include <algorithm>

#include "menu/pages/UI_manager.h"

void Bus_Selection_Cam::Start() {
    const float w = static_cast<float>(engine().shared().screenWidth);
    const float h = static_cast<float>(engine().shared().screenHeight);
    // On an 800 by 600 screen the zone spans x 100 to 700 and y 60 to 540. The size is read once,
    // here.
    xTouchLowerPos = w / 8;
    xTouchHigherPos = w - w / 8;
    yTouchLowerPos = h / 10;
    yTouchHigherPos = h - h / 10;
}

void Bus_Selection_Cam::Update() {
    if (!Target) Target = StaticPos;
    UI_manager* ui = UI_manager::_instance.get();
    if (!ui || !ui->isonCarSelection) return;

    bw::Transform& t = transform();
    const float dt = engine().time().deltaTime;
    if (target) {
        bw::Vec3 to = target->transform().position() - t.position();
        if (to.sqrLength() > 1e-8f)
            t.setRotation(
                bw::slerp(t.rotation(), bw::Quat::lookRotation(to), bw::clamp01(dt * rotationDamping)));
    }
    // With HeightDamping 3 and a 0.02 s frame the camera covers 6% of the remaining way; clamp01
    // keeps a long frame from overshooting the anchor.
    if (Target)
        t.setPosition(
            bw::lerp(t.position(), Target->transform().position(), bw::clamp01(dt * HeightDamping)));

    const bw::InputState& in = engine().input();
    if (in.touchCount <= 0) return;
    const bw::Touch& touch = in.GetTouch(0);
    switch (touch.phase) {
        case bw::TouchPhase::Began:
            if (!_bIsTouch) {
                _bIsTouch = true;
                _startTouchPoint = touch.position;
            }
            break;
        case bw::TouchPhase::Ended:
        case bw::TouchPhase::Canceled:
            if (_bIsTouch) {
                _bIsTouch = false;
                handleMove(touch.position);
            }
            break;
        case bw::TouchPhase::Moved:
        case bw::TouchPhase::Stationary:
            if (_bIsTouch) handleMove(touch.position);
            break;
    }
    _touchPhaseInScreen = touch.phase;
    _touchPosInScreen = touch.position;
}

bool Bus_Selection_Cam::insideDragZone(bw::Vec2 p) const {
    return p.x >= xTouchLowerPos && p.x <= xTouchHigherPos && p.y >= yTouchLowerPos && p.y <= yTouchHigherPos;
}

void Bus_Selection_Cam::handleMove(bw::Vec2 position) {
    _currentTouchPoint = position;
    // _startTouchPoint moves along with the drag, so once a point outside the zone has been
    // applied, the rest of that touch is ignored.
    if (!insideDragZone(_startTouchPoint)) return;
    // A drag of 100 pixels towards higher x adds 2 units; y is subtracted, so the anchor moves
    // against the drag there.
    _targetStartPos.x += (_currentTouchPoint.x - _startTouchPoint.x) / kDragPixelsPerUnit;
    _targetStartPos.y -= (_currentTouchPoint.y - _startTouchPoint.y) / kDragPixelsPerUnit;
    // std::clamp needs a low bound that is not above the high one, so min and max put the limits
    // in order first.
    _targetStartPos.x = std::clamp(_targetStartPos.x, std::min(xLowerLimit, xHigherLimit),
                                   std::max(xLowerLimit, xHigherLimit));
    _targetStartPos.y = std::clamp(_targetStartPos.y, std::min(yLowerLimit, yHigherLimit),
                                   std::max(yLowerLimit, yHigherLimit));
    if (Target) Target->transform().setLocalPosition(_targetStartPos);
    _startTouchPoint = _currentTouchPoint;
}

void Bus_Selection_Cam::ChangeBusCamera(bw::SceneObject* newTarget, bw::SceneObject* trainEngineTarget,
                                        bw::SceneObject* leftBus, bw::SceneObject* rightBus,
                                        const std::string& bClicked) {
    // Without a new anchor the camera returns to StaticPos; the look target and the drag limits
    // stay as they were.
    if (!newTarget) {
        HeightDamping = 2;
        RotationDamping = 1;
        Target = StaticPos;
        return;
    }
    Target = newTarget;
    if (leftBus && bClicked == "next")
        target = leftBus;
    else if (rightBus && bClicked == "prev")
        target = rightBus;
    else
        target = trainEngineTarget;
    _targetStartPos = newTarget->transform().localPosition();
    // An anchor at local x 1, y 2 can be dragged over x -1 to 3 and y 0 to 5.
    xLowerLimit = _targetStartPos.x - 2;
    xHigherLimit = _targetStartPos.x + 2;
    yLowerLimit = 0;
    yHigherLimit = _targetStartPos.y + 3;
}

void Bus_Selection_Cam::fields(bw::Fields<Bus_Selection_Cam>& f) {
    f("StaticPos", &Bus_Selection_Cam::StaticPos);
    f("Target", &Bus_Selection_Cam::Target);
    f("target", &Bus_Selection_Cam::target);
    f("HeightDamping", &Bus_Selection_Cam::HeightDamping);
    f("RotationDamping", &Bus_Selection_Cam::RotationDamping);
    f("rotationDamping", &Bus_Selection_Cam::rotationDamping);
    f("xLowerLimit", &Bus_Selection_Cam::xLowerLimit);
    f("xHigherLimit", &Bus_Selection_Cam::xHigherLimit);
    f("yLowerLimit", &Bus_Selection_Cam::yLowerLimit);
    f("yHigherLimit", &Bus_Selection_Cam::yHigherLimit);
}
