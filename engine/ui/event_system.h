#pragma once
#include <functional>
#include <map>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/ui/event_handlers.h"

namespace engine {

class Component;
class GameObject;

// Turns the frame's touches into UI events: down, up, click, drag (begin, drag, end),
// enter, exit and scroll, sent to the topmost hit target under each finger and bubbling up
// to the first object that handles them. Whatever is drawn on top takes the event, so an
// open popup with a backdrop blocks what lies under it. Runs at the start of the frame,
// after Input.
class EventSystem : public Subsystem {
public:
    explicit EventSystem(World& world);

    void PreUpdate() override;

    // True when the finger (or, for -1, any finger or the wheel pointer) is over a UI hit
    // target, so the touch is the UI's and not the scene's.
    bool IsPointerOverUI(int pointerId = -1) const;
    // The topmost UI object under the finger this frame, if any.
    GameObject* PointerTarget(int pointerId) const;
    // The state of a finger's events this frame (null when the finger is not down).
    const PointerEventData* PointerData(int pointerId) const;

    // Reference pixels a finger moves before a press becomes a drag.
    float dragThreshold = 10.0f;
    // Presses on the same object within this many seconds count up clickCount.
    double doubleClickTime = 0.3;
    bool enabled = true;

    // The first object from `start` up the hierarchy with an active component implementing H.
    template <typename H>
    static GameObject* FindHandler(GameObject* start);
    // Sends an event to every active H on that first object; returns the object, or null.
    template <typename H>
    static GameObject* ExecuteHierarchy(GameObject* start, const std::function<void(H&)>& call);
    template <typename H>
    static bool Execute(GameObject* target, const std::function<void(H&)>& call);

private:
    struct Pointer {
        PointerEventData data;
        std::vector<ObjectId> hovered;  // the enter chain, innermost first
        bool pressed = false;
        bool seen = false;
        ObjectId lastPress;
    };

    GameObject* Obj(ObjectId id) const;
    void UpdateHover(Pointer& p, GameObject* over);
    void Press(Pointer& p, GameObject* over);
    void Drag(Pointer& p);
    void Release(Pointer& p, GameObject* over, bool canceled);
    void Scroll();

    std::map<int, Pointer> pointers_;
    ObjectId scrollOver_;
};

}  // namespace engine

#include "engine/ui/event_system_impl.h"
