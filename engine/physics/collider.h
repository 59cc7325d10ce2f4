#pragma once
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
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

    // Nearest hit along a ray given in world space, no farther than maxDistance.
    virtual std::optional<RaycastHit> Raycast(const Ray& worldRay, float maxDistance) const = 0;

protected:
    void Awake() override;
    void OnDestroy() override;
};

class SphereCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    std::optional<RaycastHit> Raycast(const Ray& worldRay, float maxDistance) const override;
};

// A capsule along one local axis (0 x, 1 y, 2 z); height includes both caps.
class CapsuleCollider : public Collider {
public:
    glm::vec3 center{0.0f};
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
    std::optional<RaycastHit> Raycast(const Ray& worldRay, float maxDistance) const override;
};

// Many spheres in the object's local space (the marbles of one model part), searched
// through a hierarchy built once in local space, so moving the object costs nothing.
class SphereGroupCollider : public Collider {
public:
    // xyz centre, w radius, in local space.
    void SetSpheres(std::vector<glm::vec4> spheres);
    const std::vector<glm::vec4>& spheres() const { return spheres_; }
    void SetSphereEnabled(int index, bool enabled);
    bool IsSphereEnabled(int index) const;
    int count() const { return int(spheres_.size()); }

    std::optional<RaycastHit> Raycast(const Ray& worldRay, float maxDistance) const override;

private:
    std::vector<glm::vec4> spheres_;
    std::vector<uint8_t> enabled_;
};

// Returns the distance along a unit-direction ray to the sphere's surface, if hit ahead.
std::optional<float> RaySphere(const glm::vec3& origin, const glm::vec3& dir, const glm::vec3& center,
                               float radius);

}  // namespace engine
