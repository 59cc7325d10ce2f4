#pragma once
#include <glm/glm.hpp>

#include "engine/core/object_id.h"
#include "engine/core/singleton.h"

namespace game {

// Turns the model with one finger: horizontal movement spins it about the world vertical
// axis, vertical movement tilts it about the world right axis, both through the pivot.
class RotateWithMouse : public engine::Singleton<RotateWithMouse> {
public:
    // Degrees per unit of pointer axis movement (230 * pi/180 in single precision).
    static constexpr float kDegreesPerAxisUnit = 230.0f * 0.017453292f;
    static constexpr double kTwoFingerPauseSeconds = 0.2;

    // The model being turned (the session sets it).
    engine::ObjectId target;
    // The pivot; turning happens about its world position. None: the target's own position.
    engine::ObjectId objectCenter;
    bool isPause = false;

    void PauseRotate(bool pause) { isPause = pause; }

    // One turning step for a drag event: reads this frame's pointer axes and finger count.
    void OnDrag();
    // The same step with the inputs given (the drag handler and tests call it).
    void TurnStep(glm::vec2 axis, int touchCount);

protected:
    void Start() override { isPause = false; }
};

}  // namespace game
