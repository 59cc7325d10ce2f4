#pragma once
#include "engine/core/component.h"
#include "engine/core/signal.h"
#include "engine/ui/event_handlers.h"

namespace engine {

// Turns an element's pointer events into signals, so code can listen to an area (a
// full-screen touch layer, say) without writing a component for it.
class EventTrigger : public Component,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IScrollHandler {
public:
    Signal<PointerEventData&> onPointerDown, onPointerUp, onPointerClick, onBeginDrag, onDrag, onEndDrag, onScroll;

    void OnPointerDown(PointerEventData& e) override { onPointerDown.Emit(e); }
    void OnPointerUp(PointerEventData& e) override { onPointerUp.Emit(e); }
    void OnPointerClick(PointerEventData& e) override { onPointerClick.Emit(e); }
    void OnBeginDrag(PointerEventData& e) override { onBeginDrag.Emit(e); }
    void OnDrag(PointerEventData& e) override { onDrag.Emit(e); }
    void OnEndDrag(PointerEventData& e) override { onEndDrag.Emit(e); }
    void OnScroll(PointerEventData& e) override { onScroll.Emit(e); }
};

}  // namespace engine
