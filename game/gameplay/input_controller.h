#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/routine/routine.h"

namespace game {

class GamePlayController;
class RotateWithMouse;

// The input area: a full-screen element over the model. Pointer-down starts the hold check,
// a click (a release without a drag) throws one falling marble at the next marble of the
// selected colour, a drag turns the model, and the presses that began here are what the
// session's per-frame colouring follows.
class InputController : public engine::Component {
public:
    static constexpr double kHoldSeconds = 0.5;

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
    void OnDisable() override;

private:
    static engine::Routine CountUp(engine::Handle<InputController> self);
    void Release(int pointerId);

    std::vector<int> pressed_;
};

}  // namespace game
