#pragma once
#include <array>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/signal.h"

namespace engine {

// A flat shape in the x/y plane of the world (for UI objects: the plane their canvas lays
// them out in, so two colliders under one canvas meet as drawn). Physics2D reports when a
// trigger starts and stops overlapping another collider, and finds colliders under a point.
class Collider2D : public Component {
public:
    bool isTrigger = false;
    // Both colliders of a pair hear about it; the argument is the other one.
    Signal<Collider2D&> onTriggerEnter2D;
    Signal<Collider2D&> onTriggerExit2D;

    // Corners in world x/y, counter-clockwise.
    virtual std::array<glm::vec2, 4> WorldCorners() const = 0;
    bool OverlapPoint(glm::vec2 worldPoint) const;
    bool Overlaps(const Collider2D& other) const;

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
};

// A rectangle around `offset` of `size` in the object's local units. A zero size on an
// object with a RectTransform takes the element's rectangle.
class BoxCollider2D : public Collider2D {
public:
    glm::vec2 offset{0.0f};
    glm::vec2 size{0.0f};

    std::array<glm::vec2, 4> WorldCorners() const override;
};

}  // namespace engine
