// The showroom camera: still until the player first steps the carousel, then it glides to its anchor
// and turns to look at the bus; a drag inside the middle of the screen moves the anchor within limits.
#pragma once

#include <string>

#include "platform/engine/engine.h"

class Bus_Selection_Cam : public bw::Component {
public:
    static constexpr float kDragPixelsPerUnit = 50;  // screen pixels of drag per unit of anchor travel

    bw::Ref<bw::SceneObject> StaticPos;             // the camera's resting anchor
    bw::Ref<bw::SceneObject> Target;                // the anchor it moves to; StaticPos when empty
    bw::Ref<bw::SceneObject> target;                // the point it turns to look at
    float HeightDamping = 3;                        // position smoothing, 1/s
    float RotationDamping = 3;                      // set by ChangeBusCamera, 1/s
    float rotationDamping = 3;                      // rotation smoothing of the look, 1/s
    float xLowerLimit = 0, xHigherLimit = 0;        // clamp of the anchor's local x during a drag, m
    float yLowerLimit = 0, yHigherLimit = 0;        // clamp of the anchor's local y during a drag, m
    float xTouchLowerPos = 0, xTouchHigherPos = 0;  // screen zone in which a drag counts, pixels
    float yTouchLowerPos = 0, yTouchHigherPos = 0;  // pixels
    bw::Vec2 _startTouchPoint;                      // previous touch position, pixels
    bw::Vec2 _currentTouchPoint;                    // current touch position, pixels
    bw::Vec3 _targetStartPos;                       // the anchor's local position being dragged, m
    bool _bIsTouch = false;                         // a touch is being followed
    bw::TouchPhase _touchPhaseInScreen = bw::TouchPhase::Began;  // the last phase handled
    bw::Vec2 _touchPosInScreen;                                  // the last touch position, pixels

    void Start() override;
    void Update() override;

    // Re-aims the camera and sets its drag limits (the menu flow never calls it).
    void ChangeBusCamera(bw::SceneObject* target, bw::SceneObject* trainEngineTarget,
                         bw::SceneObject* leftBus, bw::SceneObject* rightBus, const std::string& bClicked);

    static void fields(bw::Fields<Bus_Selection_Cam>& f);

private:
    void handleMove(bw::Vec2 position);
    bool insideDragZone(bw::Vec2 p) const;
};
