#include "engine/physics/collider.h"

#include <cmath>

#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace engine {

void Collider::Awake() { world().Get<Physics>().Register(*this); }
void Collider::OnDestroy() { world().Get<Physics>().Unregister(*this); }

std::optional<float> RaySphere(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& center,
                               float radius) {
    glm::vec3 oc = origin - center;
    float b = glm::dot(oc, dir);
    float c = glm::dot(oc, oc) - radius * radius;
    if (c > 0 && b > 0) return std::nullopt;
    float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    float t = -b - std::sqrt(disc);
    return t < 0 ? 0.0f : t;  // a ray starting inside hits at once
}

namespace {
// Moves a world ray into the collider's local space; distances scale back with `scale`.
struct LocalRay {
    Ray ray;
    float scale;  // local units per world unit along the ray
};
LocalRay ToLocal(const Transform& t, const Ray& worldRay) {
    glm::mat4 inv = t.worldToLocalMatrix();
    glm::vec3 o = glm::vec3(inv * glm::vec4(worldRay.origin, 1.0f));
    glm::vec3 d = glm::vec3(inv * glm::vec4(worldRay.direction, 0.0f));
    float len = glm::length(d);
    return LocalRay{Ray{o, len > 0 ? d / len : d}, len};
}
RaycastHit MakeHit(const Collider& c, const LocalRay& lr, float localT, const glm::vec3& localCenter,
                   int sphereIndex) {
    const Transform& t = c.gameObject().transform();
    glm::vec3 localPoint = lr.ray.GetPoint(localT);
    RaycastHit hit;
    hit.object = c.gameObject().id();
    hit.collider = const_cast<Collider*>(&c);
    hit.sphereIndex = sphereIndex;
    hit.point = t.TransformPoint(localPoint);
    hit.normal = glm::normalize(t.TransformDirection(localPoint - localCenter));
    hit.distance = localT / lr.scale;
    return hit;
}
}  // namespace

std::optional<RaycastHit> SphereCollider::Raycast(const Ray& worldRay, float maxDistance) const {
    LocalRay lr = ToLocal(transform(), worldRay);
    auto t = RaySphere(lr.ray.origin, lr.ray.direction, center, radius);
    if (!t || *t / lr.scale > maxDistance) return std::nullopt;
    return MakeHit(*this, lr, *t, center, -1);
}

std::optional<RaycastHit> CapsuleCollider::Raycast(const Ray& worldRay, float maxDistance) const {
    LocalRay lr = ToLocal(transform(), worldRay);
    glm::vec3 axis(0.0f);
    axis[direction] = 1.0f;
    float half = std::max(0.0f, height * 0.5f - radius);
    glm::vec3 a = center - axis * half, b = center + axis * half;
    // Nearest of the two caps and the cylinder between them.
    std::optional<float> best;
    glm::vec3 bestCenter = center;
    for (const glm::vec3& cap : {a, b}) {
        if (auto t = RaySphere(lr.ray.origin, lr.ray.direction, cap, radius); t && (!best || *t < *best)) {
            best = t;
            bestCenter = cap;
        }
    }
    glm::vec3 ab = b - a, ao = lr.ray.origin - a;
    glm::vec3 d = lr.ray.direction;
    float abab = glm::dot(ab, ab);
    if (abab > 1e-12f) {
        glm::vec3 dp = d - ab * (glm::dot(d, ab) / abab);
        glm::vec3 op = ao - ab * (glm::dot(ao, ab) / abab);
        float A = glm::dot(dp, dp), B = 2 * glm::dot(dp, op), C = glm::dot(op, op) - radius * radius;
        float disc = B * B - 4 * A * C;
        if (A > 1e-12f && disc >= 0) {
            float t = (-B - std::sqrt(disc)) / (2 * A);
            float s = glm::dot(ao + d * t, ab) / abab;
            if (t >= 0 && s >= 0 && s <= 1 && (!best || t < *best)) {
                best = t;
                bestCenter = a + ab * s;
            }
        }
    }
    if (!best || *best / lr.scale > maxDistance) return std::nullopt;
    return MakeHit(*this, lr, *best, bestCenter, -1);
}

void SphereGroupCollider::SetSpheres(std::vector<glm::vec4> spheres) {
    spheres_ = std::move(spheres);
    enabled_.assign(spheres_.size(), 1);
}

void SphereGroupCollider::SetSphereEnabled(int index, bool enabled) {
    if (index >= 0 && size_t(index) < enabled_.size()) enabled_[size_t(index)] = enabled ? 1 : 0;
}

bool SphereGroupCollider::IsSphereEnabled(int index) const {
    return index >= 0 && size_t(index) < enabled_.size() && enabled_[size_t(index)];
}

std::optional<RaycastHit> SphereGroupCollider::Raycast(const Ray& worldRay, float maxDistance) const {
    LocalRay lr = ToLocal(transform(), worldRay);
    float limit = maxDistance * lr.scale;
    int bestIndex = -1;
    float bestT = limit;
    for (size_t i = 0; i < spheres_.size(); ++i) {
        if (!enabled_[i]) continue;
        const glm::vec4& s = spheres_[i];
        if (auto t = RaySphere(lr.ray.origin, lr.ray.direction, glm::vec3(s), s.w); t && *t <= bestT) {
            bestT = *t;
            bestIndex = int(i);
        }
    }
    if (bestIndex < 0) return std::nullopt;
    return MakeHit(*this, lr, bestT, glm::vec3(spheres_[size_t(bestIndex)]), bestIndex);
}

}  // namespace engine
