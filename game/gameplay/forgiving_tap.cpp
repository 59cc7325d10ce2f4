/*
 * Finds the uncoloured marble of one colour that a tap narrowly missed. Candidates are first
 * filtered by projecting them to the screen, then sorted by distance, and ray casts run last,
 * nearest first, until a marble proves to be the first thing its own ray hits.
 */
#include "game/gameplay/forgiving_tap.h"

#include <algorithm>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/camera.h"
#include "engine/core/transform.h"
#include "game/model/marbles.h"
#include "game/model/part_the_model.h"

namespace game::ForgivingTap {

namespace {
struct Candidate {
    float gap;  // screen pixels from the marble's edge
    Marbles* marble;
    glm::vec2 screen;
};
}  // namespace

Marbles* Pick(engine::World& world, const engine::Camera& camera, PartTheModel& part, int number,
              glm::vec2 screenPoint, float radiusPixels, int layerMask, float rayLength) {
    if (radiusPixels <= 0.0f || !world.Has<engine::Physics>()) return nullptr;
    const engine::SphereGroupCollider* spheres = part.collider();
    // The first sphere's radius stands for the whole part. Without spheres it is zero, and the
    // reach is then measured from the marble's centre.
    const float localRadius = spheres && spheres->count() > 0 ? spheres->spheres()[0].w : 0.0f;
    const glm::vec3 right = camera.transform().right();
    std::vector<Candidate> near;
    for (Marbles& m : part.MarblesList) {
        if (m.isFillColor || m.Number != number) continue;
        const glm::vec3 local = m.localPosition();
        const glm::vec3 centre = part.transform().TransformPoint(local);
        const glm::vec3 s = camera.WorldToScreenPoint(centre);
        if (s.z <= 0.0f) continue;  // behind the eye
        // The reach is measured from the marble's edge on the screen, not its centre.
        const float worldRadius = glm::length(part.transform().TransformPoint(local + glm::vec3(localRadius, 0, 0)) - centre);
        // Stepping along the camera's right vector keeps the edge point sideways to the view, so
        // the radius isn't foreshortened. With a 20 pixel radius, a tap 50 pixels from the centre
        // leaves a gap of 30.
        const float screenRadius = glm::length(glm::vec2(camera.WorldToScreenPoint(centre + right * worldRadius)) - glm::vec2(s));
        const float gap = std::max(0.0f, glm::length(glm::vec2(s) - screenPoint) - screenRadius);
        if (gap <= radiusPixels) near.push_back({gap, &m, glm::vec2(s)});
    }
    std::sort(near.begin(), near.end(), [](const Candidate& a, const Candidate& b) { return a.gap < b.gap; });
    const engine::Physics& physics = world.Get<engine::Physics>();
    for (const Candidate& c : near) {
        auto hit = physics.Raycast(camera.ScreenPointToRay(c.screen), rayLength, layerMask);
        if (!hit) continue;
        // Compared by address, so MarblesList must not be resized while candidates point into it.
        MarbleHit mh = FindMarble(world, *hit);
        if (mh.marble == c.marble) return c.marble;
    }
    return nullptr;
}

}  // namespace game::ForgivingTap
