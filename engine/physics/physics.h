#pragma once
#include <optional>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/physics/collider.h"

namespace engine {

// Layer masks: bit n stands for layer n.
constexpr int kAllLayers = ~0;
constexpr int LayerBit(int layer) { return layer >= 0 && layer < 32 ? int(1u << unsigned(layer)) : 0; }

// Ray casts against every collider of the world. Colliders are visited nearest first by
// their world boxes, so a cast usually stops after the first group it enters.
class Physics : public Subsystem {
public:
    explicit Physics(World& world) : Subsystem(world) {}

    // The nearest hit; rays with a zero or non-finite direction or origin hit nothing.
    // Disabled colliders, colliders of inactive objects and layers outside the mask are skipped.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = 1e30f, int layerMask = kAllLayers,
                                      bool hitTriggers = true) const;
    // Every hit, nearest first (each sphere of a sphere group counts on its own).
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = 1e30f, int layerMask = kAllLayers,
                                       bool hitTriggers = true) const;

    void Register(Collider& c);
    void Unregister(Collider& c);
    size_t colliderCount() const { return colliders_.size(); }

private:
    struct Candidate {
        float entry;
        const Collider* collider;
    };
    bool Usable(const Collider& c, int layerMask, bool hitTriggers) const;
    // Usable colliders whose world box the ray enters within maxDistance, nearest first.
    void Gather(const Ray& unit, float maxDistance, int layerMask, bool hitTriggers) const;

    struct Entry {
        ComponentId id;
        Collider* collider;  // trusted only while `id` still resolves to it
    };
    std::vector<Entry> colliders_;
    mutable std::vector<Candidate> scratch_;
};

}  // namespace engine
