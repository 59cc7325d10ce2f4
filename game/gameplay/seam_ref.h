#pragma once
#include "engine/core/component.h"
#include "engine/core/world.h"

namespace game {

// A reference to something that implements one of the session's seams. When the implementer
// is a component, the reference stops resolving once that component is destroyed, so a
// callback never reaches into a dead object; otherwise the owner promises it outlives the use.
template <typename I>
class SeamRef {
public:
    SeamRef() = default;
    SeamRef(I* p) : ptr_(p) {  // NOLINT: implicit by design
        if (auto* c = dynamic_cast<engine::Component*>(p)) id_ = c->id();
    }
    I* Get() const {
        if (!ptr_) return nullptr;
        if (!id_) return ptr_;
        engine::World* w = engine::World::Current();
        return w && w->Resolve(id_) ? ptr_ : nullptr;
    }
    I* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    I* ptr_ = nullptr;
    engine::ComponentId id_;
};

}  // namespace game
