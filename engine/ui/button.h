#pragma once
#include "engine/core/signal.h"
#include "engine/ui/selectable.h"

namespace engine {

// A control that raises onClick when pressed and released over it without dragging, while
// interactable.
class Button : public Selectable, public IPointerClickHandler {
public:
    Signal<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Clicks it from code (scripts), with the same checks as a tap.
    bool Press();
};

}  // namespace engine
