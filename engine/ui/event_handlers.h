#pragma once
#include <glm/glm.hpp>

#include "engine/core/object_id.h"

namespace engine {

// What the event system tells a handler about a pointer (a finger or the mouse).
struct PointerEventData {
    int pointerId = 0;
    glm::vec2 position{0.0f};       // screen pixels, origin bottom left, y up
    glm::vec2 delta{0.0f};          // since the previous frame
    glm::vec2 pressPosition{0.0f};  // where the press began
    glm::vec2 canvasPosition{0.0f};  // the same in canvas units
    glm::vec2 canvasDelta{0.0f};
    glm::vec2 pressCanvasPosition{0.0f};
    glm::vec2 scrollDelta{0.0f};  // wheel steps (scroll events)
    ObjectId pointerEnter;        // topmost object under the pointer
    ObjectId rawPointerPress;     // what was under the pointer at the press
    ObjectId pointerPress;        // the object that took the press
    ObjectId pointerClick;        // the object that will get the click
    ObjectId pointerDrag;         // the object that takes drags
    bool dragging = false;
    bool eligibleForClick = false;
    // Sliders and scroll bars follow the finger at once; everything else starts dragging
    // only after it moved a little (clear this in OnInitializePotentialDrag).
    bool useDragThreshold = true;
    int clickCount = 0;
    double clickTime = 0;
};

// Components implement the events they take. Events go to the topmost hit target and bubble
// up to the first object with a component that handles them.
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
// A press and a release on the same object without a drag in between.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
class IScrollHandler {
public:
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

}  // namespace engine
