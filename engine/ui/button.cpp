/*
 * Sends pointer clicks and scripted presses through the same checks, so a refused press returns
 * false and never emits onClick.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/click_gate.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) { Press(); }

bool Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return false;
    if (auto* gate = gameObject().GetComponentInParent<IClickGate>(); gate && !gate->TakesClicks()) return false;
    onClick.Emit();
    return true;
}

}  // namespace engine
