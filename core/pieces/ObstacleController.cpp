#include "ObstacleController.h"

#include "core/level/M_GameManager.h"

void ObstacleController::Update() {
    if (!M_GameManager::PlayerCarAlive) return;
    switch (_obstacleType) {
        case obstacleType::hang:
            hangStep();
            break;
        case obstacleType::vertical:
            rise(kRamStep, kRamStep, kRamTop);
            break;
        case obstacleType::rotateObject:
            transform().Rotate({0, rotateSpeed * engine().time().deltaTime, 0});
            break;
        case obstacleType::SpringPlatform:
            rise(kSpringUpStep, kSpringDownStep, kSpringTop);
            break;
    }
}

// Up one degree a frame to the top, where the same frame already turns down; down one degree a
// frame to the bottom, where the next frame turns up: the swing shows -70 to 69 degrees.
void ObstacleController::hangStep() {
    if (zRotation < kHangTop && !isHangReached) zRotation += 1;
    if (zRotation >= kHangTop) isHangReached = true;
    if (isHangReached && zRotation >= kHangBottom + 1) zRotation -= 1;
    if (zRotation <= kHangBottom) isHangReached = false;
    transform().setEulerAngles({0, 0, static_cast<float>(zRotation)});
}

// Up by `up` a frame until the top, where the same frame already steps down; down by `down` a frame
// until 0 or below, where the flag clears.
void ObstacleController::rise(float up, float down, float top) {
    if (yPosition < top && !isVerticalRammerReached) yPosition += up;
    if (yPosition >= top) isVerticalRammerReached = true;
    if (isVerticalRammerReached && yPosition > 0) yPosition -= down;
    if (yPosition <= 0) isVerticalRammerReached = false;
    transform().setLocalPosition({0, yPosition, 0});
}
