#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/sphere_batch.h"

namespace engine {

// Marks the spheres that can never be seen from outside: every cell of the marble grid within
// two cells (diagonals included) holds a sphere of the same set. One cell is not enough: the
// gaps between touching spheres let a viewer see a second layer. The grid spacing is taken
// as the diameter of the typical sphere; spheres off that grid only count as neighbours of the
// cell they round to, so an irregular set hides less, never more.
// Returns one flag per sphere (1: enclosed).
std::vector<uint8_t> FindEnclosedSpheres(const std::vector<SphereInstance>& spheres);

}  // namespace engine
