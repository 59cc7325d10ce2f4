#pragma once
#include <vector>

#include <glm/glm.hpp>

namespace pipeline {

// Directions a marble may be seen from: the 26 lattice directions and an even spread of
// others between them, unit length.
const std::vector<glm::vec3>& ReachDirections();

// Equal spheres in a uniform grid, for asking what a ray from a marble runs into.
//
// Seeing along a ray needs a little room: the beam around it (kSightBeam radii wide) must be
// clear. Touching marbles on a grid leave pinholes between them (at most 0.18 radii wide)
// through which a marble is visible in theory but could never be picked out or tapped; the
// gaps between two diagonal neighbours (0.41 radii) count.
inline constexpr float kSightBeam = 0.3f;

class SphereSet {
public:
    SphereSet(std::vector<glm::vec3> centres, float radius);

    int size() const { return int(centres_.size()); }
    const glm::vec3& centre(int i) const { return centres_[size_t(i)]; }

    // True when the beam from sphere i's centre along `dir` leaves the set without touching
    // another sphere: seen from outside along -dir, i is the first thing the beam meets.
    bool RayIsFree(int i, glm::vec3 dir) const;
    // Some direction of ReachDirections() is free, tried outward-first.
    bool IsReachable(int i) const;
    // Pairs of spheres closer than two radii (less a small tolerance), each pair once.
    std::vector<std::pair<int, int>> Overlaps(float tolerance) const;

private:
    glm::ivec3 CellOf(glm::vec3 p) const;
    int CellIndex(glm::ivec3 c) const { return (c.z * dims_.y + c.y) * dims_.x + c.x; }

    std::vector<glm::vec3> centres_;
    float radius_;
    float cell_;
    glm::vec3 origin_{0.0f};
    glm::vec3 middle_{0.0f};
    glm::ivec3 dims_{1};
    std::vector<int> cellStart_;  // CSR: spheres of cell c are items_[cellStart_[c] .. [c+1])
    std::vector<int> items_;
};

}  // namespace pipeline
