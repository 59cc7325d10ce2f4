#pragma once
#include <set>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/subsystem.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics.h"

namespace engine {

// Overlap tests between flat colliders, and trigger enter/exit events, worked out once a
// frame after Update (and the tweens), so a needle turned by a tween meets what it crosses.
class Physics2D : public Subsystem {
public:
    explicit Physics2D(World& world) : Subsystem(world) {}

    void PostUpdate() override { UpdateTriggers(); }

    // The last-added active collider containing the point (world x/y), or null.
    Collider2D* OverlapPoint(glm::vec2 worldPoint, int layerMask = kAllLayers) const;
    std::vector<Collider2D*> OverlapPointAll(glm::vec2 worldPoint, int layerMask = kAllLayers) const;
    // Every other active collider overlapping this one.
    std::vector<Collider2D*> OverlapCollider(const Collider2D& c, int layerMask = kAllLayers) const;
    // Works out which trigger pairs began or ended overlapping and tells them.
    void UpdateTriggers();

    void Register(Collider2D& c);
    void Unregister(Collider2D& c);
    // A collider that stops taking part ends its trigger pairs now.
    void Drop(Collider2D& c);

private:
    std::vector<Collider2D*> Live(int layerMask) const;
    std::vector<ComponentId> colliders_;
    std::set<std::pair<ComponentId, ComponentId>> touching_;
};

}  // namespace engine
