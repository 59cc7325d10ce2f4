/*
 * Averages a part's marble positions into one world-space centre and places this object by it.
 * SetPostionPart0 has to run first, since SetPostionPartN takes the midpoint with the vecBelow
 * stored there.
 */
#include "game/view/find_centeroid_point.h"

#include "engine/core/game_object.h"
#include "engine/render/sphere_batch.h"

namespace game {

glm::vec3 FindCenteroidPoint::GetCenterPart(engine::GameObject& part) {
    _pointParent = part.id();
    engine::Transform& t = part.transform();
    glm::dvec3 sum(0.0);
    int n = 0;
    if (auto* batch = part.GetComponent<engine::SphereBatch>(); batch && batch->count() > 0) {
        // Sum in local space and transform once: the mean commutes with an affine map.
        for (const auto& s : batch->instances()) sum += glm::dvec3(s.position);
        n = batch->count();
        return t.TransformPoint(glm::vec3(sum / double(n)));
    }
    for (engine::Transform* child : t.children()) {
        sum += glm::dvec3(child->position());
        ++n;
    }
    // Keeps the mean below from dividing by zero.
    if (n == 0) return t.position();
    return glm::vec3(sum / double(n));
}

void FindCenteroidPoint::SetPostionPart0(engine::GameObject& part) {
    vecBelow = GetCenterPart(part);
    transform().SetPosition(vecBelow);
}

void FindCenteroidPoint::SetPostionPartN(engine::GameObject& part) {
    vecTop = GetCenterPart(part);
    // Only vecTop changes here, so the object rises half as far as the measured centre: with
    // vecBelow at height 1, a part at 5 puts it at 3 and one at 7 puts it at 4.
    transform().SetPosition((vecTop + vecBelow) * 0.5f);
}

}  // namespace game
