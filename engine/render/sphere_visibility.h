#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

// From which directions each sphere of a set can be seen past the set's own spheres: a table
// of kDirections view directions spread evenly over the sphere, and one bit per direction
// and sphere, found once per set by drawing it into a depth buffer along each direction.
// A renderer draws a sphere when a table direction near the one from the sphere to the eye
// sees it: a shell's far side and the layers behind its front drop out, and what shows
// through the straight gaps of a marble grid stays in the views that line up with them.
namespace sphere_visibility {

inline constexpr int kDirections = 128;

struct DirectionSet {
    uint64_t bits[2] = {0, 0};
    bool Meets(const DirectionSet& o) const { return ((bits[0] & o.bits[0]) | (bits[1] & o.bits[1])) != 0; }
    bool operator==(const DirectionSet&) const = default;
};
inline constexpr DirectionSet kAllDirections{{~uint64_t(0), ~uint64_t(0)}};

// Unit vector of table direction `i`.
glm::vec3 Direction(int i);
// No direction lies further than this from its nearest table direction.
float DirectionSpacingDegrees();

// Per sphere (centre, radius): the table directions along which some part of it is in front of
// every other sphere (a sample every third of a radius). Spheres with `skip[i]` set neither
// show nor hide. Heavy (about a second for 100,000 spheres): meant for a worker thread.
std::vector<DirectionSet> FindSeenDirections(const std::vector<glm::vec4>& spheres,
                                             const std::vector<uint8_t>* skip = nullptr);

// The table directions near a view direction (unit, from a sphere towards the eye): every one
// within one and a half spacings, so views between table directions are covered.
const DirectionSet& DirectionsNear(const glm::vec3& towardsEye);

inline bool SeenFrom(const DirectionSet& seen, const glm::vec3& towardsEye) {
    return seen.Meets(DirectionsNear(towardsEye));
}

// Bounding sphere of a set of spheres: the centre of their box and the farthest surface.
glm::vec4 BoundingSphere(const std::vector<glm::vec4>& spheres);

// The table speaks of views from well outside the set: from close by, an eye sees slivers at
// angles the table's spacing passes over. A renderer culls only while the eye is at least
// kFarEnough bounding radii from the set's centre.
inline constexpr float kFarEnough = 2.5f;
inline bool CullingHolds(const glm::vec3& eye, const glm::vec4& bound) {
    return glm::length(eye - glm::vec3(bound)) > bound.w * kFarEnough;
}

}  // namespace sphere_visibility
}  // namespace engine
