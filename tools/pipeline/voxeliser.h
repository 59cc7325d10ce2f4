#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "tools/pipeline/shape_script.h"

namespace pipeline {

struct Voxel {
    glm::ivec3 cell{0};  // lattice point, in marble spacings
    int colour = 0;
    int part = 0;
};

struct VoxelStats {
    int solid = 0;       // filled lattice points before hollowing
    int shell = 0;       // kept by the shell rule
    int unreachable = 0; // shell marbles no outside ray can reach, dropped afterwards
};

// A dense occupancy grid of the combined shapes.
struct SolidGrid {
    glm::ivec3 origin{0};  // lattice point of cell (0,0,0)
    glm::ivec3 dims{0};
    std::vector<int> colour;  // -1 empty
    std::vector<int> part;
    int Index(int x, int y, int z) const { return (z * dims.y + y) * dims.x + x; }
    bool Filled(int x, int y, int z) const { return colour[size_t(Index(x, y, z))] >= 0; }
};

// Evaluates the shapes on every lattice point, in order (add, paint, cut).
SolidGrid VoxeliseSolid(const ShapeScript& script);

// Keeps the filled points that touch the outside (any of the 26 neighbours). Outside is the
// empty space connected to the grid border, so enclosed cavities count as solid. The shell is
// one marble thick on faces and two where the surface runs diagonally, which closes the gaps a
// face-only rule would leave between diagonal neighbours.
std::vector<Voxel> ShellOf(const SolidGrid& grid);

// Solid -> shell marbles, with the buried ones no ray from outside can reach removed, shifted
// to stand on y = 0 centred on x and z. The grid needs an empty border cell on every side.
std::vector<Voxel> HollowSolid(const SolidGrid& grid, VoxelStats* stats = nullptr);

// Script -> shell marbles, with the buried ones no ray from outside can reach removed.
// Cells are shifted so the model stands on y = 0 and is centred on x and z.
std::vector<Voxel> VoxeliseModel(const ShapeScript& script, VoxelStats* stats = nullptr);

}  // namespace pipeline
