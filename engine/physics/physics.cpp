#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"

namespace engine {

namespace {
bool UsableRay(const Ray& ray, glm::vec3& unitDir) {
    float len = glm::length(ray.direction);
    if (!std::isfinite(len) || len < 1e-12f) return false;
    if (!std::isfinite(ray.origin.x) || !std::isfinite(ray.origin.y) || !std::isfinite(ray.origin.z)) return false;
    unitDir = ray.direction / len;
    return true;
}
}  // namespace

void Physics::Register(Collider& c) { colliders_.push_back(c.id()); }

void Physics::Unregister(Collider& c) { std::erase(colliders_, c.id()); }

bool Physics::Usable(const Collider& c, int layerMask, bool hitTriggers) const {
    if (!c.isActiveAndEnabled()) return false;
    if (c.isTrigger && !hitTriggers) return false;
    return (layerMask & LayerBit(c.gameObject().layer())) != 0;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask,
                                           bool hitTriggers) const {
    glm::vec3 dir;
    if (!UsableRay(ray, dir)) return std::nullopt;
    Ray unit{ray.origin, dir};
    std::optional<RaycastHit> best;
    for (ComponentId id : colliders_) {
        auto* c = world().Resolve<Collider>(id);
        if (!c || !Usable(*c, layerMask, hitTriggers)) continue;
        float limit = best ? best->distance : maxDistance;
        if (auto hit = c->Raycast(unit, limit); hit && hit->distance <= limit) best = hit;
    }
    return best;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask,
                                            bool hitTriggers) const {
    std::vector<RaycastHit> hits;
    glm::vec3 dir;
    if (!UsableRay(ray, dir)) return hits;
    Ray unit{ray.origin, dir};
    for (ComponentId id : colliders_) {
        auto* c = world().Resolve<Collider>(id);
        if (!c || !Usable(*c, layerMask, hitTriggers)) continue;
        if (auto hit = c->Raycast(unit, maxDistance)) hits.push_back(*hit);
    }
    std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace engine
