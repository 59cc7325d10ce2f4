/*
 * Finds handlers by asking each component at run time whether it implements the event interface.
 * ExecuteHierarchy picks the nearest object with FindHandler and passes that one object to
 * Execute.
 */
#pragma once
// Template parts of EventSystem (included at the end of event_system.h).
#include "engine/ui/event_system.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

// The start object itself counts. Disabled components are passed over, so an event bubbles past an
// object whose handlers are all switched off.
template <typename H>
GameObject* EventSystem::FindHandler(GameObject* start) {
    for (GameObject* go = start; go; go = go->transform().parent() ? &go->transform().parent()->gameObject() : nullptr) {
        for (const auto& c : go->components()) {
            if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return go;
        }
    }
    return nullptr;
}

template <typename H>
bool EventSystem::Execute(GameObject* target, const std::function<void(H&)>& call) {
    if (!target) return false;
    // Handlers may add components or close things: take the list first, check each again.
    std::vector<ComponentId> ids;
    for (const auto& c : target->components()) {
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) ids.push_back(c->id());
    }
    World& w = target->world();
    bool any = false;
    for (ComponentId id : ids) {
        // A component removed by an earlier handler no longer resolves and is skipped.
        Component* c = w.Resolve(id);
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<H*>(c)) {
            call(*h);
            any = true;
        }
    }
    return any;
}

template <typename H>
GameObject* EventSystem::ExecuteHierarchy(GameObject* start, const std::function<void(H&)>& call) {
    GameObject* target = FindHandler<H>(start);
    if (!target) return nullptr;
    ObjectId id = target->id();
    World& w = target->world();
    Execute<H>(target, call);
    // Resolved again because a handler may have destroyed the object, so null can also mean it was
    // handled and is now gone.
    return w.Resolve(id);
}

}  // namespace engine
