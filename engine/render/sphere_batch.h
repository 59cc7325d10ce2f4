#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace engine {

// One sphere drawn by a SphereBatch, in the batch object's local space.
struct SphereInstance {
    glm::vec3 position{0.0f};
    float radius = 0.5f;
    uint16_t material = 0;  // index into SphereMaterials
    uint8_t hidden = 0;     // never drawn: fully enclosed by neighbours
    uint8_t pad = 0;
};

// Draws many spheres (the marbles of a model part) moving with its object. The renderer
// draws all batches in one instanced call and re-uploads only what changed.
class SphereBatch : public Component {
public:
    SphereBatch();

    void SetInstances(std::vector<SphereInstance> instances);
    const std::vector<SphereInstance>& instances() const { return instances_; }
    int count() const { return int(instances_.size()); }

    void SetMaterial(int index, uint16_t material);
    uint16_t material(int index) const { return instances_.at(size_t(index)).material; }
    // The drawn size only: colliders keep their own spheres.
    void SetRadius(int index, float radius);

    // Grows whenever instance data changes, and is never shared with another batch; the
    // renderer compares it against what it uploaded.
    uint64_t version() const { return version_; }
    // This batch's own, never another's: component ids repeat from world to world, so what a
    // renderer keeps for an id is only this batch's while the serial matches.
    uint64_t serial() const { return serial_; }
    // Changed instances since the last ClearChanges: [first, last], empty when first > last.
    int firstChanged() const { return firstChanged_; }
    int lastChanged() const { return lastChanged_; }
    void ClearChanges();

private:
    static uint64_t NextVersion();
    void MarkChanged(int index);

    std::vector<SphereInstance> instances_;
    uint64_t version_;
    uint64_t serial_;
    int firstChanged_ = 0;
    int lastChanged_ = -1;
};

}  // namespace engine
