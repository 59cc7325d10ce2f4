#pragma once
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/sphere_bvh.h"

namespace game {

struct ModelTemplate;

// Each part's marbles as spheres (local centre, radius) with their ray-cast tree: what every
// instance of a model computes from its template and the marble radius alone. Made once, ahead
// of need and on any thread, so the frame that opens a model does not build the trees.
struct PartSpheres {
    std::vector<glm::vec4> spheres;
    engine::SphereBvh tree;
};
struct ModelSpheres {
    float radius = 0;
    std::vector<PartSpheres> parts;  // in part order

    // Made for this template and radius (a part count or radius that differs is not).
    bool Fits(const ModelTemplate& t, float marbleRadius) const;
};

// Reads only the template: safe on a worker while the game thread runs.
std::shared_ptr<const ModelSpheres> PrepareModelSpheres(const ModelTemplate& t, float radius);

}  // namespace game
