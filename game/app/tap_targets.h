#pragma once
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/object_id.h"

namespace engine {
class World;
struct RaycastHit;
}  // namespace engine

namespace game {

// A marble a tap could colour now: uncoloured, not yet claimed, of the selected colour, in
// the current part. Read only; the caller checks that it can be seen.
struct TapTarget {
    glm::vec3 worldPosition{0.0f};
    engine::ObjectId part;  // the object a ray that hits the marble hits
    int marbleId = 0;
};

// In the part's marble order; empty outside a session or with nothing left to colour.
std::vector<TapTarget> TapTargets(engine::World& world);
// The marble of the current part that a ray-cast hit names, if any.
std::optional<int> MarbleIdFromHit(engine::World& world, const engine::RaycastHit& hit);
// The layers the session's touch ray may hit.
int TouchLayerMask(engine::World& world);
// Whether a finger going down at this screen point (pixels, origin bottom left) is the
// input area's, so it can colour: false over another element or without a session.
bool PointReachesModel(engine::World& world, glm::vec2 screenPoint);

}  // namespace game
