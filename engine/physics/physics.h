#pragma once
#include <optional>
#include <vector>

#include "engine/core/subsystem.h"
#include "engine/physics/collider.h"

namespace engine {

// Layer masks: bit n stands for layer n.
constexpr int kAllLayers = ~0;
constexpr int LayerBit(int layer) { return 1 << layer; }

class Physics : public Subsystem {
public:
    explicit Physics(World& world) : Subsystem(world) {}

    // The nearest hit; rays with a zero or non-finite direction hit nothing.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = 1e30f, int layerMask = kAllLayers,
                                      bool hitTriggers = true) const;
    // Every hit, nearest first.
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = 1e30f, int layerMask = kAllLayers,
                                       bool hitTriggers = true) const;

    void Register(Collider& c);
    void Unregister(Collider& c);

private:
    bool Usable(const Collider& c, int layerMask, bool hitTriggers) const;
    std::vector<ComponentId> colliders_;
};

}  // namespace engine
