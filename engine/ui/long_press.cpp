/*
 * Recognises a held press: OnPointerDown records the pointer, time and place, and Update fires the
 * callback once the hold lasts long enough, unless release, exit, movement or disabling ends it
 * first.
 */
#include "engine/ui/long_press.h"

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine {

bool LongPress::TakeLongPressed() {
    const bool was = longPressed_;
    longPressed_ = false;
    return was;
}

void LongPress::OnPointerDown(PointerEventData& e) {
    holding_ = true;
    longPressed_ = false;
    pointer_ = e.pointerId;
    pressedAt_ = clock().unscaledTime();
    pressedWhere_ = e.position;
}

void LongPress::OnPointerUp(PointerEventData& e) {
    if (e.pointerId == pointer_) holding_ = false;
}

void LongPress::OnPointerExit(PointerEventData& e) {
    if (e.pointerId == pointer_) holding_ = false;
}

void LongPress::OnDisable() { holding_ = false; }

void LongPress::Update() {
    if (!holding_) return;
    const Input& input = world().Get<Input>();
    const Touch* touch = input.FindTouch(pointer_);
    if (!touch || !touch->IsDown() || glm::distance(touch->position, pressedWhere_) > slop * input.pixelScale()) {
        holding_ = false;
        return;
    }
    if (clock().unscaledTime() - pressedAt_ < holdSeconds) return;
    // Clearing the hold first makes this fire once per press, and setting the flag before the
    // callback lets it already call TakeLongPressed.
    holding_ = false;
    longPressed_ = true;
    if (onLongPress) onLongPress();
}

}  // namespace engine
