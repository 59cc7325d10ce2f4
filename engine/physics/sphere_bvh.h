#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/physics/aabb.h"

namespace engine {

// A bounding volume hierarchy over spheres (xyz centre, w radius), built once in the
// spheres' own space. Splits use a binned surface-area heuristic along the longest axis
// of the node's centroids, with leaves of up to four spheres; the binary tree is then
// collapsed to four children per node, so one step tests four boxes side by side, and
// each leaf's spheres are stored together and tested side by side too.
class SphereBvh {
public:
    static constexpr int kLeafSize = 4;

    struct Hit {
        int index = -1;  // into the spheres given to Build
        float t = 0;
    };

    void Build(const std::vector<glm::vec4>& spheres);
    void Clear();

    // Nearest sphere along origin + t*dir (dir of unit length), t <= tMax. `enabled`, when
    // given, has one entry per sphere; zero entries are skipped. A ray starting inside a
    // sphere hits it at t = 0.
    bool Raycast(const glm::vec3& origin, const glm::vec3& dir, float tMax, const uint8_t* enabled,
                 Hit& out) const;
    // Every sphere hit within tMax, in no particular order.
    void RaycastAll(const glm::vec3& origin, const glm::vec3& dir, float tMax, const uint8_t* enabled,
                    const std::function<void(const Hit&)>& onHit) const;

    const Aabb& bounds() const { return bounds_; }
    int nodeCount() const { return int(nodes_.size()); }
    int sphereCount() const { return sphereCount_; }
    int Depth() const;

private:
    // Four children with their boxes by component (128 bytes, two cache lines).
    // count: 0 inner node (child = node index), > 0 leaf of that many spheres (child = first
    // leaf block), -1 unused slot.
    struct alignas(64) Node4 {
        float minX[4], minY[4], minZ[4], maxX[4], maxY[4], maxZ[4];
        int32_t child[4];
        int32_t count[4];
    };
    // Four spheres by component. Unused slots have a negative squared radius: never hit.
    struct alignas(64) LeafBlock {
        float x[4], y[4], z[4], r2[4];
    };
    // The binary tree the build makes first.
    struct BinaryNode {
        Aabb box;
        int left = -1, right = -1;  // inner
        int firstBlock = 0, count = 0;  // leaf
    };
    struct BuildItem {
        glm::vec3 centroid;
        Aabb box;
        int index;
    };

    int BuildBinary(std::vector<BinaryNode>& out, std::vector<BuildItem>& items, int begin, int end, int depth);
    int Collapse(const std::vector<BinaryNode>& binary, int node);

    std::vector<Node4> nodes_;  // node 0 is the root
    std::vector<LeafBlock> blocks_;
    std::vector<int32_t> order_;  // original sphere index per block slot, -1 for padding
    Aabb bounds_;
    int sphereCount_ = 0;
};

}  // namespace engine
