/*
 * Tests world rays against shapes by moving each ray into the object's local space, where a sphere
 * stays a sphere even under uneven scale. ToLocal refreshes the cached matrix and records the
 * length scale, CastLocal finds the nearest local distance, and that is divided back into world
 * units. The world point and normal are left to MakeHit, so comparing many colliders stays cheap.
 * Colliders register with Physics in Awake and leave it in OnDestroy.
 */
#include "engine/physics/collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace engine {

void Collider::Awake() { world().Get<Physics>().Register(*this); }
void Collider::OnDestroy() { world().Get<Physics>().Unregister(*this); }

// Solves t² + 2bt + c = 0, which holds only for a unit dir. From (0,0,-5) along +z to a unit
// sphere at the origin, b is -5, c is 24 and disc is 1, so t is 4.
std::optional<float> RaySphere(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& center,
                               float radius) {
    glm::vec3 oc = origin - center;
    float b = glm::dot(oc, dir);
    float c = glm::dot(oc, oc) - radius * radius;
    // Positive c means the origin is outside and positive b that the ray moves away, so the sphere
    // lies behind.
    if (c > 0 && b > 0) return std::nullopt;
    float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    float t = -b - std::sqrt(disc);
    return t < 0 ? 0.0f : t;  // a ray starting inside hits at once
}

namespace {
// Written out: the generic matrix product does not always inline, and this runs per ray.
inline glm::vec3 MulPoint(const glm::mat4& m, const glm::vec3& p) {
    // glm indexes the column first. The bottom row is ignored, so the matrix must be affine.
    return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
            m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
            m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}
// Leaves out the translation column, since moving an object does not change a direction.
inline glm::vec3 MulDir(const glm::mat4& m, const glm::vec3& d) {
    return {m[0][0] * d.x + m[1][0] * d.y + m[2][0] * d.z, m[0][1] * d.x + m[1][1] * d.y + m[2][1] * d.z,
            m[0][2] * d.x + m[1][2] * d.y + m[2][2] * d.z};
}
}  // namespace

void Collider::RebuildCache() const {
    const Transform& t = gameObject().transform();
    // Shapes whose fields may change come here on every use, so the inverse is fetched again only
    // when the transform moved or the cache was marked stale with version 0.
    if (cacheVersion_ != t.Version() || cacheVersion_ == 0) worldToLocal_ = t.worldToLocalMatrix();
    worldBounds_ = LocalBounds().Transformed(t.localToWorldMatrix());
    cacheVersion_ = t.Version();
}

Collider::LocalRay Collider::ToLocal(const Ray& worldRay) const {
    RefreshCache();
    glm::vec3 o = MulPoint(worldToLocal_, worldRay.origin);
    glm::vec3 d = MulDir(worldToLocal_, worldRay.direction);
    // For an object scaled by 2, a unit world direction becomes 0.5 long locally. A limit of 10 is
    // then 5 local units, and a hit at local 3 is 6 world units away.
    float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return LocalRay{Ray{o, len > 0 ? d / len : d}, len};
}

bool Collider::RaycastNearest(const Ray& worldRay, float maxDistance, NearestHit& out) const {
    LocalRay lr = ToLocal(worldRay);
    // A zero or broken scale leaves nothing to hit.
    if (!(lr.scale > 0) || !std::isfinite(lr.scale)) return false;
    float t;
    glm::vec3 center;
    int part = -1;
    if (!CastLocal(lr.ray, maxDistance * lr.scale, t, center, part)) return false;
    float distance = t / lr.scale;
    // Rounding in the two conversions can push a hit just past the limit, so it is tested again in
    // world units.
    if (distance > maxDistance) return false;
    out = NearestHit{lr, t, center, part, distance};
    return true;
}

// Reads worldToLocal_ without refreshing it, so the hit must come from a cast made since the
// transform last changed.
RaycastHit Collider::MakeHit(const NearestHit& h) const {
    const Transform& t = gameObject().transform();
    glm::vec3 localPoint = h.lr.ray.GetPoint(h.localT);
    RaycastHit hit;
    hit.object = gameObject().id();
    hit.collider = const_cast<Collider*>(this);
    hit.sphereIndex = h.sphereIndex;
    hit.point = MulPoint(t.localToWorldMatrix(), localPoint);
    // Normals transform by the inverse transpose, so they stay perpendicular under non-uniform scale.
    glm::vec3 n = glm::transpose(glm::mat3(worldToLocal_)) * (localPoint - h.localCenter);
    float len = glm::length(n);
    // A ray starting exactly at the centre gives a zero vector; the normal then points back along
    // the ray.
    hit.normal = len > 0 ? n / len : -glm::normalize(MulDir(t.localToWorldMatrix(), h.lr.ray.direction));
    hit.distance = h.distance;
    return hit;
}

std::optional<RaycastHit> Collider::Raycast(const Ray& worldRay, float maxDistance) const {
    NearestHit h;
    if (!RaycastNearest(worldRay, maxDistance, h)) return std::nullopt;
    return MakeHit(h);
}

// Appends to out without clearing it. This version adds one hit at most, which suits single-part
// shapes.
void Collider::RaycastAll(const Ray& worldRay, float maxDistance, std::vector<RaycastHit>& out) const {
    if (auto hit = Raycast(worldRay, maxDistance)) out.push_back(*hit);
}

// ---------------------------------------------------------------- sphere

Aabb SphereCollider::LocalBounds() const {
    // A negative radius counts by its size, which also keeps min from exceeding max.
    float r = std::abs(radius);
    return Aabb{center - r, center + r};
}

bool SphereCollider::CastLocal(const Ray& lr, float localMax, float& t, glm::vec3& c, int& part) const {
    // The part index is left alone, so the caller's -1 stands.
    auto hit = RaySphere(lr.origin, lr.direction, center, std::abs(radius));
    if (!hit || *hit > localMax) return false;
    t = *hit;
    c = center;
    return true;
}

// ---------------------------------------------------------------- capsule

Aabb CapsuleCollider::LocalBounds() const {
    float r = std::abs(radius);
    glm::vec3 h(r);
    // Height 2 with radius 0.5 reaches 1 along the axis; a height below the diameter leaves a
    // plain sphere's box.
    h[std::clamp(direction, 0, 2)] = std::max(r, height * 0.5f);
    return Aabb{center - h, center + h};
}

bool CapsuleCollider::CastLocal(const Ray& lr, float localMax, float& tOut, glm::vec3& cOut, int& part) const {
    float r = std::abs(radius);
    glm::vec3 axis(0.0f);
    axis[std::clamp(direction, 0, 2)] = 1.0f;
    // Half the distance between the cap centres: height 2 and radius 0.5 give 0.5, and a short
    // capsule gives 0, putting both caps in one place.
    float half = std::max(0.0f, height * 0.5f - r);
    glm::vec3 a = center - axis * half, b = center + axis * half;
    // Nearest of the two caps and the cylinder between them.
    std::optional<float> best;
    glm::vec3 bestCenter = center;
    for (const glm::vec3& cap : {a, b}) {
        if (auto t = RaySphere(lr.origin, lr.direction, cap, r); t && (!best || *t < *best)) {
            best = t;
            bestCenter = cap;
        }
    }
    glm::vec3 ab = b - a, ao = lr.origin - a;
    glm::vec3 d = lr.direction;
    float abab = glm::dot(ab, ab);
    // With the cap centres together there is no cylinder, and dividing by abab would fail.
    if (abab > 1e-12f) {
        // Taking out the parts along the axis turns the cylinder into a circle test across it.
        glm::vec3 dp = d - ab * (glm::dot(d, ab) / abab);
        glm::vec3 op = ao - ab * (glm::dot(ao, ab) / abab);
        float A = glm::dot(dp, dp), B = 2 * glm::dot(dp, op), C = glm::dot(op, op) - r * r;
        float disc = B * B - 4 * A * C;
        // A near zero means the ray runs along the axis, where only the caps can be entered.
        if (A > 1e-12f && disc >= 0) {
            float t = (-B - std::sqrt(disc)) / (2 * A);
            // Position between the cap centres, 0 at a and 1 at b. Hits outside that range are on
            // the endless cylinder but not on the capsule.
            float s = glm::dot(ao + d * t, ab) / abab;
            if (t >= 0 && s >= 0 && s <= 1 && (!best || t < *best)) {
                best = t;
                bestCenter = a + ab * s;
            }
        }
    }
    if (!best || *best > localMax) return false;
    tOut = *best;
    cOut = bestCenter;
    return true;
}

// ---------------------------------------------------------------- sphere group

void SphereGroupCollider::SetSpheres(std::vector<glm::vec4> spheres) {
    spheres_ = std::move(spheres);
    enabled_.assign(spheres_.size(), 1);
    bvh_.Build(spheres_);
    // New spheres do not change the transform's version, so the cached bounds must be marked stale
    // by hand.
    ShapeChanged();
}

void SphereGroupCollider::SetSpheres(std::vector<glm::vec4> spheres, SphereBvh tree) {
    // Only the counts are compared, so the caller must make sure that a tree of equal size was
    // built from these spheres in this order.
    if (tree.sphereCount() != int(spheres.size())) {
        SetSpheres(std::move(spheres));
        return;
    }
    spheres_ = std::move(spheres);
    enabled_.assign(spheres_.size(), 1);
    bvh_ = std::move(tree);
    ShapeChanged();
}

void SphereGroupCollider::SetSphereEnabled(int index, bool enabled) {
    // An index out of range is ignored. The bounds are not marked stale, because they come from
    // the tree, which flags do not alter.
    if (index >= 0 && size_t(index) < enabled_.size()) enabled_[size_t(index)] = enabled ? 1 : 0;
}

void SphereGroupCollider::SetAllSpheresEnabled(bool enabled) { enabled_.assign(spheres_.size(), enabled ? 1 : 0); }

bool SphereGroupCollider::IsSphereEnabled(int index) const {
    return index >= 0 && size_t(index) < enabled_.size() && enabled_[size_t(index)];
}

bool SphereGroupCollider::CastLocal(const Ray& lr, float localMax, float& t, glm::vec3& center, int& part) const {
    SphereBvh::Hit hit;
    if (!bvh_.Raycast(lr.origin, lr.direction, localMax, enabled_.data(), hit)) return false;
    t = hit.t;
    // The tree's hit index is used directly as an index into spheres_.
    center = glm::vec3(spheres_[size_t(hit.index)]);
    part = hit.index;
    return true;
}

void SphereGroupCollider::RaycastAll(const Ray& worldRay, float maxDistance, std::vector<RaycastHit>& out) const {
    if (spheres_.empty()) return;
    LocalRay lr = ToLocal(worldRay);
    if (!(lr.scale > 0) || !std::isfinite(lr.scale)) return;
    bvh_.RaycastAll(lr.ray.origin, lr.ray.direction, maxDistance * lr.scale, enabled_.data(),
                    [&](const SphereBvh::Hit& h) {
                        float distance = h.t / lr.scale;
                        // Leaves only the callback, dropping this one hit.
                        if (distance > maxDistance) return;
                        out.push_back(MakeHit(NearestHit{lr, h.t, glm::vec3(spheres_[size_t(h.index)]), h.index, distance}));
                    });
}

}  // namespace engine
