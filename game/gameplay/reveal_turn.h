#pragma once
#include <functional>
#include <optional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/object_id.h"

namespace engine {
class Physics;
}

namespace game {

// The eye the model is turned for: where it stands, where it looks and how wide it sees.
struct RevealView {
    glm::vec3 eye{0.0f};
    glm::vec3 forward{0, 0, 1};
    glm::vec3 up{0, 1, 0};
    float tanHalfFov = 0.577f;  // of the vertical field of view
    float aspect = 0.5625f;     // width over height
};

// A marble as a ray cast names it: the object of its sphere group and its sphere.
struct RevealTarget {
    engine::ObjectId object;
    int sphereIndex = -1;
    glm::vec3 centre{0.0f};  // world position now
};

// How to turn the model about the pivot so the target can be seen.
struct RevealTurn {
    glm::quat rotation{1, 0, 0, 0};  // world rotation about the pivot
    float radians = 0.0f;            // how far that is
    bool facing = false;             // the target ends in front of the pivot, facing the eye
};

// Whether a finger can reach a point of the world where it shows on the screen (not under a
// control); unset: everywhere in the view.
using RevealReach = std::function<bool(glm::vec3 world)>;

// Searches for the shortest turn of everything the rays hit about `pivot` after which the
// target is the first hit along the ray from the eye through it. The turn that brings the
// target in front of the pivot, on the line to the eye, comes first (the marble faces the
// player); when that one does not reveal it, the shortest turn that does and keeps it well
// inside the view. Either way the target must end where `reach` says a finger gets to it.
// No answer: no direction reveals the target (it is enclosed).
//
// Rigid turns are searched without moving anything: turning the model by R seen from the
// eye is the eye turned by R^-1 about the pivot seen from the model as it stands.
std::optional<RevealTurn> FindRevealTurn(const engine::Physics& physics, const RevealView& view, glm::vec3 pivot,
                                         const RevealTarget& target, int layerMask, float rayLength,
                                         const RevealReach& reach = {});

// Rays a full search casts at most (the enclosed case), for the budget's sake.
int RevealTurnMaxRays();

}  // namespace game
