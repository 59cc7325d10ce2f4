#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object_id.h"

namespace engine {
class GameObject;
}

namespace game {

// Tracks the point halfway between the model's first part and the part measured last, so the
// view has a vertical centre that rises as the model is built.
class FindCenteroidPoint : public engine::Component {
public:
    // The part measured last.
    engine::ObjectId _pointParent;
    // Centroid of the first part, world space.
    glm::vec3 vecBelow{0.0f};
    // Centroid of the part measured last after the first, world space.
    glm::vec3 vecTop{0.0f};

    // Mean world position of the part's marbles (the spheres of its batch, else its direct
    // children). A part with nothing in it has no centroid: its own position stands in.
    glm::vec3 GetCenterPart(engine::GameObject& part);
    void SetPostionPart0(engine::GameObject& part);
    void SetPostionPartN(engine::GameObject& part);
};

}  // namespace game
