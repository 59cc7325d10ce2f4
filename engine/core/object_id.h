#pragma once
#include <compare>
#include <cstdint>
#include <functional>

namespace engine {

// A generational handle: the slot index plus the generation the slot had when the
// object was made. A destroyed object's id stops resolving, and a reused slot gets a
// new generation, so an old id never aliases a new object.
struct ObjectId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 means "no object"

    bool IsValid() const { return generation != 0; }
    explicit operator bool() const { return IsValid(); }
    auto operator<=>(const ObjectId&) const = default;
};

// Components get ids from their own table, with the same generational rule.
struct ComponentId {
    uint32_t index = 0;
    uint32_t generation = 0;

    bool IsValid() const { return generation != 0; }
    explicit operator bool() const { return IsValid(); }
    auto operator<=>(const ComponentId&) const = default;
};

}  // namespace engine

template <>
struct std::hash<engine::ObjectId> {
    size_t operator()(const engine::ObjectId& id) const noexcept {
        return (uint64_t(id.generation) << 32) | id.index;
    }
};
template <>
struct std::hash<engine::ComponentId> {
    size_t operator()(const engine::ComponentId& id) const noexcept {
        return (uint64_t(id.generation) << 32) | id.index;
    }
};
