/*
 * Turns each frame's touches and wheel steps into calls on handler components. PreUpdate drives it
 * all: it refreshes the layout when something was pressed, released or scrolled, raycasts each
 * finger, runs the hover, press, drag and release steps in that order, and handles the wheel last.
 * What must outlive a frame sits in pointers_, one entry per finger id. Those entries name objects
 * by id and not by pointer, because a handler may hide or destroy an object between two steps; Obj
 * turns an id back into an object that can still take events.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/ui/ui_system.h"

namespace engine {

EventSystem::EventSystem(World& world) : Subsystem(world) {
    // Input must turn this frame's events into touches before we read them.
    world.Get<Input>();
}

// Null for an id that no longer resolves, and equally for an object that is inactive or waiting to
// be destroyed, so callers treat all of these as gone.
GameObject* EventSystem::Obj(ObjectId id) const {
    GameObject* go = world().Resolve(id);
    return go && go->activeInHierarchy() && !go->isPendingDestroy() ? go : nullptr;
}

bool EventSystem::IsPointerOverUI(int pointerId) const {
    if (pointerId < 0) {
        for (const auto& [id, p] : pointers_) {
            if (Obj(p.data.pointerEnter)) return true;
        }
        // The wheel has no entry in pointers_, so its target is kept apart and has to be asked for
        // separately.
        return Obj(scrollOver_) != nullptr;
    }
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && Obj(it->second.data.pointerEnter) != nullptr;
}

GameObject* EventSystem::PointerTarget(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : Obj(it->second.data.pointerEnter);
}

// Points into the map entry, so it must not be kept past the frame: PreUpdate erases the entry
// once the finger is gone.
const PointerEventData* EventSystem::PointerData(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

namespace {

GameObject* ParentOf(GameObject* go) { return go->transform().parent() ? &go->transform().parent()->gameObject() : nullptr; }

// The finger is over the same chain as last frame: the common case of every moved frame,
// answered without building the chain.
bool SameChain(const std::vector<ObjectId>& hovered, GameObject* over) {
    size_t i = 0;
    for (GameObject* go = over; go; go = ParentOf(go), ++i) {
        if (i >= hovered.size() || hovered[i] != go->id()) return false;
    }
    // The old chain may be longer than the new one: hovered [A, B, C] against a walk that ends
    // after A, B stops at 2, not 3, and counts as changed. A null `over` matches only an empty
    // list.
    return i == hovered.size();
}

}  // namespace

// Sends only the difference between the old and the new chain. Moving from button B to its sibling
// S under panel P turns [B, P] into [S, P]: B gets an exit, S an enter, and P hears nothing.
void EventSystem::UpdateHover(Pointer& p, GameObject* over) {
    if (SameChain(p.hovered, over)) return;
    std::vector<ObjectId> chain;
    for (GameObject* go = over; go; go = ParentOf(go)) chain.push_back(go->id());
    auto contains = [](const std::vector<ObjectId>& v, ObjectId id) { return std::find(v.begin(), v.end(), id) != v.end(); };
    std::vector<ObjectId> old = p.hovered;
    p.hovered = chain;
    // Exits run from the innermost object outwards. An object that has gone since resolves to
    // null, and Execute then does nothing.
    for (ObjectId id : old) {
        if (contains(chain, id)) continue;
        Execute<IPointerExitHandler>(Obj(id), [&](IPointerExitHandler& h) { h.OnPointerExit(p.data); });
    }
    // The chain is stored innermost first, so walking it backwards lets a parent hear its enter
    // before its children do.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (contains(old, *it)) continue;
        Execute<IPointerEnterHandler>(Obj(*it), [&](IPointerEnterHandler& h) { h.OnPointerEnter(p.data); });
    }
}

void EventSystem::Press(Pointer& p, GameObject* over) {
    PointerEventData& d = p.data;
    d.pressPosition = d.position;
    d.pressCanvasPosition = d.canvasPosition;
    d.eligibleForClick = true;
    d.dragging = false;
    d.useDragThreshold = true;
    d.rawPointerPress = over ? over->id() : ObjectId{};
    p.pressed = true;

    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // Without a down handler, the object that would take the click counts as pressed. The hit
    // object is resolved again because a down handler may just have hidden it.
    if (!pressed) pressed = FindHandler<IPointerClickHandler>(Obj(d.rawPointerPress));
    d.pointerPress = pressed ? pressed->id() : ObjectId{};
    // Looked up apart from the press: a child may take the down event while a parent further up
    // takes the click.
    GameObject* click = FindHandler<IPointerClickHandler>(Obj(d.rawPointerPress));
    d.pointerClick = click ? click->id() : ObjectId{};

    double now = world().clock().unscaledTime();
    if (pressed && p.lastPress == pressed->id() && now - d.clickTime < doubleClickTime) {
        ++d.clickCount;
    } else {
        d.clickCount = 1;
    }
    d.clickTime = now;
    p.lastPress = d.pointerPress;

    // Also searched from the object that was hit, so a button inside a scrolling area can take the
    // press while the area takes the drag.
    GameObject* drag = FindHandler<IDragHandler>(Obj(d.rawPointerPress));
    d.pointerDrag = drag ? drag->id() : ObjectId{};
    // Runs before any movement is handled and after useDragThreshold was set back to true above,
    // so a handler that clears it does so for this press alone.
    if (drag) {
        Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(d); });
    }
}

void EventSystem::Drag(Pointer& p) {
    PointerEventData& d = p.data;
    GameObject* drag = Obj(d.pointerDrag);
    if (!drag) return;
    if (!d.dragging) {
        // The threshold is in reference pixels and positions are in screen pixels: 10 at a
        // pixelScale of 2 means 20 screen pixels. The distance is measured from the press, so slow
        // movement adds up over frames.
        float threshold = dragThreshold * world().Get<Input>().pixelScale();
        if (d.useDragThreshold && glm::distance(d.position, d.pressPosition) < threshold) return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
        // A drag is never also a click; whatever took the press lets go of it.
        d.eligibleForClick = false;
        // An object that takes both press and drag keeps its press until Release. Any other gets
        // its up event now, and clearing the id keeps Release from sending a second one.
        if (d.pointerPress != d.pointerDrag) {
            Execute<IPointerUpHandler>(Obj(d.pointerPress), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.pointerPress = ObjectId{};
        }
        // The begin and up handlers may have hidden the dragged object, so it is resolved again
        // before the first OnDrag, which follows in the same frame.
        drag = Obj(d.pointerDrag);
        if (!drag) return;
    }
    Execute<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(Pointer& p, GameObject* over, bool canceled) {
    PointerEventData& d = p.data;
    Execute<IPointerUpHandler>(Obj(d.pointerPress), [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* click = FindHandler<IPointerClickHandler>(over);
    // The click needs the same click handler under the finger at release as at the press. Sliding
    // between two children of one button still clicks, since both lead up to that button. A drag
    // has already cleared eligibleForClick.
    if (!canceled && d.eligibleForClick && click && click->id() == d.pointerClick) {
        Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    if (d.dragging) {
        Execute<IEndDragHandler>(Obj(d.pointerDrag), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    }
    // Cleared only after the handlers have run, so up, click and end-drag handlers can still read
    // who held the press and the drag.
    d.pointerPress = d.pointerDrag = d.pointerClick = d.rawPointerPress = ObjectId{};
    d.dragging = false;
    d.eligibleForClick = false;
    p.pressed = false;
}

void EventSystem::Scroll() {
    Input& in = world().Get<Input>();
    glm::vec2 delta = in.mouseScrollDelta();
    if (delta == glm::vec2(0.0f)) return;
    UiSystem& ui = world().Get<UiSystem>();
    UiSystem::Hit hit = ui.RaycastScreen(in.scrollPosition());
    scrollOver_ = hit.object ? hit.object->id() : ObjectId{};
    if (!hit.object) return;
    // A fresh record with id -1, so wheel events neither read nor disturb the state of a finger.
    PointerEventData d;
    d.pointerId = -1;
    d.position = in.scrollPosition();
    d.canvasPosition = hit.canvasPoint;
    d.scrollDelta = delta;
    d.pointerEnter = hit.object->id();
    ExecuteHierarchy<IScrollHandler>(hit.object, [&](IScrollHandler& h) { h.OnScroll(d); });
}

void EventSystem::PreUpdate() {
    Input& in = world().Get<Input>();
    // Entries left in pointers_ count as activity even when the touch list is empty; otherwise a
    // vanished finger would never reach the clean-up loop below.
    bool activity = !pointers_.empty() || in.touchCount() > 0 || in.mouseScrollDelta() != glm::vec2(0.0f);
    if (!activity) {
        scrollOver_ = ObjectId{};
        return;
    }
    UiSystem& ui = world().Get<UiSystem>();
    // A press, a release or the wheel hits what is there now, including anything shown or
    // moved since the last frame (between frames, by a script). Moves during a drag go to
    // the dragged object and can use the last frame's layout.
    bool edges = in.mouseScrollDelta() != glm::vec2(0.0f);
    for (const Touch& t : in.touches()) edges |= !t.synthetic && (t.phase == TouchPhase::Began || !t.IsDown());
    if (edges) ui.Refresh();
    if (!enabled) {
        pointers_.clear();
        return;
    }

    // Fingers in this frame's list are marked seen again below; those still unmarked after the
    // loop have vanished.
    for (auto& [id, p] : pointers_) p.seen = false;
    // Copy: handlers may feed input or change the touch list.
    std::vector<Touch> touches = in.touches();
    for (const Touch& t : touches) {
        if (t.synthetic) continue;
        Pointer& p = pointers_[t.fingerId];
        p.seen = true;
        PointerEventData& d = p.data;
        d.pointerId = t.fingerId;
        d.position = t.position;
        d.delta = t.deltaPosition;
        d.canvasPosition = ui.ScreenToCanvas(t.position);
        // The lower bound avoids a division by zero. A move of 30 pixels at 2 pixels per unit is
        // 15 canvas units.
        d.canvasDelta = t.deltaPosition / std::max(ui.pixelsPerUnit(), 1e-6f);
        UiSystem::Hit hit = ui.RaycastScreen(t.position);
        if (hit.object) d.canvasPosition = hit.canvasPoint;
        d.pointerEnter = hit.object ? hit.object->id() : ObjectId{};

        if (t.phase == TouchPhase::Began) {
            // Hover comes first, so an object gets its enter before its down event.
            UpdateHover(p, hit.object);
            Press(p, hit.object);
        } else if (p.pressed && t.IsDown() && t.deltaPosition != glm::vec2(0.0f)) {
            UpdateHover(p, hit.object);
        }
        if (p.pressed && t.IsDown() && t.deltaPosition != glm::vec2(0.0f)) Drag(p);
        if (!t.IsDown()) {
            // Resolved again from the id, because a drag handler called just above may have hidden
            // the target.
            if (p.pressed) Release(p, Obj(d.pointerEnter), t.phase == TouchPhase::Canceled);
            // A lifted finger is over nothing, so whatever it still hovered gets an exit.
            UpdateHover(p, nullptr);
        }
    }
    // Fingers that vanished without an end (input reset): let go of what they held.
    for (auto it = pointers_.begin(); it != pointers_.end();) {
        Pointer& p = it->second;
        bool gone = !p.seen || (!p.pressed && !in.FindTouch(it->first));
        if (gone) {
            // Releasing as canceled over no object sends the up and end-drag events but never a
            // click.
            if (p.pressed) Release(p, nullptr, true);
            UpdateHover(p, nullptr);
            it = pointers_.erase(it);
        } else {
            ++it;
        }
    }
    Scroll();
}

}  // namespace engine
