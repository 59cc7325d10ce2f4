/*
 * Keeps the list of 3D colliders and casts rays against them in two stages. A cast first checks
 * and normalises its ray, then Gather fills scratch_ with the usable colliders whose world boxes
 * the ray enters, sorted by entry distance, and only those get the exact test. Both kinds of cast
 * refill the same scratch_, so its contents last only until the next one.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/world.h"

namespace engine {

namespace {
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Writes unitDir only when it returns true. Scaling to unit length makes distances along the ray
// world distances, so maxDistance means the same whatever the length of the caller's direction.
bool UsableRay(const Ray& ray, float maxDistance, glm::vec3& unitDir) {
    if (!Finite(ray.origin) || !Finite(ray.direction) || std::isnan(maxDistance) || maxDistance < 0) return false;
    float len = glm::length(ray.direction);
    if (!std::isfinite(len) || len < 1e-12f) return false;
    unitDir = ray.direction / len;
    return true;
}

glm::vec3 InverseDirection(const glm::vec3& d) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    return {d.x != 0 ? 1.0f / d.x : inf, d.y != 0 ? 1.0f / d.y : inf, d.z != 0 ? 1.0f / d.z : inf};
}
}  // namespace

void Physics::Register(Collider& c) {
    // Address and id must both match: a new collider placed at the address of an old one has
    // another id and still gets its own entry.
    for (const Entry& e : colliders_) {
        if (e.collider == &c && e.id == c.id()) return;
    }
    colliders_.push_back({c.id(), &c});
}

void Physics::Unregister(Collider& c) {
    std::erase_if(colliders_, [&](const Entry& e) { return e.collider == &c || e.id == c.id(); });
}

bool Physics::Usable(const Collider& c, int layerMask, bool hitTriggers) const {
    if (!c.isActiveAndEnabled()) return false;
    if (c.isTrigger && !hitTriggers) return false;
    return (layerMask & LayerBit(c.gameObject().layer())) != 0;
}

void Physics::Gather(const Ray& unit, float maxDistance, int layerMask, bool hitTriggers) const {
    scratch_.clear();
    glm::vec3 inv = InverseDirection(unit.direction);
    for (const Entry& e : colliders_) {
        // The id is resolved before the pointer is followed, so an entry whose collider is gone is
        // passed over without being read.
        if (world().Resolve(e.id) != static_cast<Component*>(e.collider)) continue;
        const Collider* c = e.collider;
        if (!Usable(*c, layerMask, hitTriggers)) continue;
        const Aabb& box = c->WorldBounds();
        if (box.IsEmpty()) continue;
        float entry = RayAabbEntry(unit.origin, inv, box, maxDistance);
        // Infinity is the value for a box that isn't entered within maxDistance.
        if (entry != std::numeric_limits<float>::infinity()) scratch_.push_back({entry, c});
    }
    std::sort(scratch_.begin(), scratch_.end(), [](const Candidate& a, const Candidate& b) { return a.entry < b.entry; });
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers) const {
    glm::vec3 dir;
    if (!UsableRay(ray, maxDistance, dir)) return std::nullopt;
    Ray unit{ray.origin, dir};
    Gather(unit, maxDistance, layerMask, hitTriggers);
    const Collider* bestCollider = nullptr;
    Collider::NearestHit best, hit;
    for (const Candidate& cand : scratch_) {
        // With a best hit at 5, a box entered at 4 is still tested, since it may hold a nearer
        // hit, while one entered at 6 ends the loop.
        float limit = bestCollider ? best.distance : maxDistance;
        // Boxes are sorted by entry: nothing after this one can be nearer.
        if (cand.entry > limit) break;
        if (cand.collider->RaycastNearest(unit, limit, hit) && (!bestCollider || hit.distance < best.distance)) {
            best = hit;
            bestCollider = cand.collider;
        }
    }
    if (!bestCollider) return std::nullopt;
    // The full hit is made once, for the winner; the loop only carries the small NearestHit.
    return bestCollider->MakeHit(best);
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask, bool hitTriggers) const {
    std::vector<RaycastHit> hits;
    glm::vec3 dir;
    if (!UsableRay(ray, maxDistance, dir)) return hits;
    Ray unit{ray.origin, dir};
    Gather(unit, maxDistance, layerMask, hitTriggers);
    for (const Candidate& cand : scratch_) cand.collider->RaycastAll(unit, maxDistance, hits);
    // Sorting by box entry doesn't order the hits themselves, as boxes can overlap. The stable
    // sort keeps hits at equal distance in the order they were gathered.
    std::stable_sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.distance < b.distance; });
    return hits;
}

}  // namespace engine
