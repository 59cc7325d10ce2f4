#pragma once
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/physics/aabb.h"
#include "engine/physics/sphere_bvh.h"
#include "engine/scene/ray.h"

namespace engine {

class Collider;

struct RaycastHit {
    ObjectId object;
    Collider* collider = nullptr;
    int sphereIndex = -1;  // which sphere of a SphereGroupCollider, else -1
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0;
};

// Something a ray can hit. Registered with Physics while it exists; skipped while the
// component is disabled or its object inactive. Shapes are in the object's local space.
class Collider : public Component {
public:
    bool isTrigger = false;

    // A world ray moved into local space; `scale` is local units per world unit along it.
    struct LocalRay {
        Ray ray;
        float scale = 1;
    };
    // The nearest hit in local terms, before the world point and normal are worked out.
    struct NearestHit {
        LocalRay lr;
        float localT = 0;
        glm::vec3 localCenter{0.0f};  // the normal points away from it
        int sphereIndex = -1;
        float distance = 0;  // world units
    };

    // Nearest hit along a ray given in world space (unit direction), no farther than maxDistance.
    std::optional<RaycastHit> Raycast(const Ray& worldRay, float maxDistance) const;
    // The same without the world point and normal, for callers that compare many colliders.
    bool RaycastNearest(const Ray& worldRay, float maxDistance, NearestHit& out) const;
    RaycastHit MakeHit(const NearestHit& h) const;
    // Every hit along the ray; a shape made of many parts reports each part it crosses.
    virtual void RaycastAll(const Ray& worldRay, float maxDistance, std::vector<RaycastHit>& out) const;
    // The shape's box in the object's local space.
    virtual Aabb LocalBounds() const = 0;
    // The shape's box in world space, cached until the transform or the shape changes.
    const Aabb& WorldBounds() const {
        RefreshCache();
        return worldBounds_;
    }

protected:
    void Awake() override;
    void OnDestroy() override;

    // The shape's test in local space: distance along the local ray (unit direction) up to
    // localMax, with the centre the normal points away from and the part index.
    virtual bool CastLocal(const Ray& localRay, float localMax, float& t, glm::vec3& center, int& part) const = 0;
    LocalRay ToLocal(const Ray& worldRay) const;
    // For shapes whose fields may change at any time: their bounds are recomputed on
    // every use instead of being cached against the transform alone.
    void SetShapeMayChange() { shapeMayChange_ = true; }
    // For shapes that change only through their own setters.
    void ShapeChanged() { cacheVersion_ = 0; }

private:
    void RefreshCache() const {
        if (cacheVersion_ != gameObject().transform().Version() || cacheVersion_ == 0 || shapeMayChange_) {
            RebuildCache();
        }
    }
    void RebuildCache() const;
    bool shapeMayChange_ = false;
    mutable uint64_t cacheVersion_ = 0;
    mutable glm::mat4 worldToLocal_{1.0f};
    mutable Aabb worldBounds_;
};

class SphereCollider : public Collider {
public:
    SphereCollider() { SetShapeMayChange(); }
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    Aabb LocalBounds() const override;

protected:
    bool CastLocal(const Ray& localRay, float localMax, float& t, glm::vec3& center, int& part) const override;
};

// A capsule along one local axis (0 x, 1 y, 2 z); height includes both caps.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() { SetShapeMayChange(); }
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    Aabb LocalBounds() const override;

protected:
    bool CastLocal(const Ray& localRay, float localMax, float& t, glm::vec3& center, int& part) const override;
};

// Many spheres in the object's local space (the marbles of one model part), searched
// through a hierarchy built once in local space, so moving, turning or scaling the object
// costs nothing. Disabling a sphere only flips a flag; the hierarchy stays as built.
class SphereGroupCollider : public Collider {
public:
    // xyz centre, w radius, in local space.
    void SetSpheres(std::vector<glm::vec4> spheres);
    // As SetSpheres, with a tree built ahead (elsewhere, on any thread) from these very spheres,
    // so setting them costs no build. A tree of another sphere count is not theirs: it is
    // built anew.
    void SetSpheres(std::vector<glm::vec4> spheres, SphereBvh tree);
    const std::vector<glm::vec4>& spheres() const { return spheres_; }
    void SetSphereEnabled(int index, bool enabled);
    bool IsSphereEnabled(int index) const;
    void SetAllSpheresEnabled(bool enabled);
    int count() const { return int(spheres_.size()); }
    const SphereBvh& bvh() const { return bvh_; }

    void RaycastAll(const Ray& worldRay, float maxDistance, std::vector<RaycastHit>& out) const override;
    Aabb LocalBounds() const override { return bvh_.bounds(); }

protected:
    bool CastLocal(const Ray& localRay, float localMax, float& t, glm::vec3& center, int& part) const override;

private:
    std::vector<glm::vec4> spheres_;
    std::vector<uint8_t> enabled_;
    SphereBvh bvh_;
};

// Returns the distance along a unit-direction ray to the sphere's surface, if hit ahead.
std::optional<float> RaySphere(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& center,
                               float radius);

}  // namespace engine
