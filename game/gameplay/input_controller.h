#pragma once
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/routine/routine.h"

namespace game {

class GamePlayController;
class RotateWithMouse;

// The input area: a full-screen element over the model. Pointer-down starts the hold check,
// a click (a release without a drag) throws one falling marble at the next marble of the
// selected colour, a drag turns the model, and the presses that began here are what the
// session's per-frame colouring follows. It turns the fingers of the input subsystem into
// those pointer events itself: a finger that goes down over another interface element (as
// `isOverOtherUi` tells) belongs to that element.
class InputController : public engine::Component {
public:
    static constexpr double kHoldSeconds = 0.5;
    // Movement (reference-canvas pixels) after which a press is a drag, not a click.
    static constexpr float kDragThreshold = 10.0f;

    std::function<bool(glm::vec2 screenPoint)> isOverOtherUi;

    engine::Handle<GamePlayController> _gamePlayController;
    engine::Handle<game::RotateWithMouse> _rotateWithMouse;
    bool isClick = false;
    bool isDrag = false;
    engine::RoutineHandle countUp;

    void OnDown(int pointerId);
    void OnUp(int pointerId);
    // A press that ended without reaching the area's owner (cancelled by the system).
    void OnCancel(int pointerId);
    void OnClick(int pointerId);
    void OnDrag(int pointerId);

    // A press that began on the area is still held.
    bool IsPressed() const { return !pressed_.empty(); }

protected:
    void Update() override;
    void OnDisable() override;

private:
    struct Press {
        int id = 0;
        glm::vec2 start{0.0f};
        bool dragging = false;
        int touchClaimsAtDown = 0;  // the session's touch claims when this press began
    };
    static engine::Routine CountUp(engine::Handle<InputController> self);
    void Release(int pointerId);
    void StopHold();
    Press* FindPress(int pointerId);

    std::vector<Press> pressed_;
    int lastReleaseClaims_ = 0;
    glm::vec2 lastReleasePosition_{0.0f};
};

}  // namespace game
