#pragma once
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"

namespace engine {

// Calls `onLongPress` when a press on this object is held for `holdSeconds` without moving
// away (a drag of the scroll view under it lets the press go, and so does leaving the object).
// A press that became a long press must not also count as a tap: controls on the same object
// ask `TakeLongPressed()` when they are clicked.
class LongPress : public Component, public IPointerDownHandler, public IPointerUpHandler, public IPointerExitHandler {
public:
    static constexpr double kDefaultHoldSeconds = 0.6;
    double holdSeconds = kDefaultHoldSeconds;
    // How far the finger may wander while held, in reference-canvas units.
    float slop = 30.0f;
    std::function<void()> onLongPress;

    // True once after a press became a long press (its release is no tap).
    bool TakeLongPressed();
    bool holding() const { return holding_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool holding_ = false;
    bool longPressed_ = false;
    int pointer_ = 0;
    double pressedAt_ = 0;
    glm::vec2 pressedWhere_{0.0f};
};

}  // namespace engine
