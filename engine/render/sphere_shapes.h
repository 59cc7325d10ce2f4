#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/sphere_batch.h"

namespace engine {

// Spheres on a cubic grid of spacing 2*radius that fill a ball shell between `innerRadius`
// and `outerRadius` (in grid cells), centred on the origin. For demos, tests and benchmarks.
std::vector<SphereInstance> MakeBallShell(float outerRadius, float innerRadius, float sphereRadius,
                                          uint16_t material = 0);

}  // namespace engine
