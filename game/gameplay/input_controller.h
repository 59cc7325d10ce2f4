#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/routine/routine.h"
#include "engine/ui/event_handlers.h"

namespace game {

class GamePlayController;
class RotateWithMouse;

// The input area: a full-screen element behind every control of the HUD, taking the pointer
// events the event system sends it like any widget. Pointer-down starts the hold check, a click
// (a release without a drag) colours through the session's touch colouring, a drag turns the
// model, and the presses that began here are what the session's per-frame colouring follows.
// A finger that lands on a button, a popup or any other element on top is that element's.
class InputController : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IPointerClickHandler,
                        public engine::IBeginDragHandler,
                        public engine::IDragHandler {
public:
    static constexpr double kHoldSeconds = 0.5;

    engine::Handle<GamePlayController> _gamePlayController;
    engine::Handle<game::RotateWithMouse> _rotateWithMouse;
    bool isClick = false;
    bool isDrag = false;
    engine::RoutineHandle countUp;

    void OnDown(int pointerId);
    void OnUp(int pointerId);
    void OnClick(int pointerId);
    void OnDrag(int pointerId);

    // A press that began on the area is still held.
    bool IsPressed() const { return !pressed_.empty(); }

    // --- the event system's events
    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;
    void OnBeginDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override { OnDrag(e.pointerId); }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    struct Press {
        int id = 0;
        int touchClaimsAtDown = 0;  // the session's touch claims when this press began
    };
    static engine::Routine CountUp(engine::Handle<InputController> self);
    void StopHold();
    Press* FindPress(int pointerId);

    std::vector<Press> pressed_;
    int lastReleaseClaims_ = 0;
    glm::vec2 lastReleasePosition_{0.0f};
};

}  // namespace game
