/*
 * Builds a sphere set by scanning the cube of integer cells around the origin and keeping those
 * whose distance from it lies within the shell.
 */
#include "engine/render/sphere_shapes.h"

#include <cmath>

namespace engine {

std::vector<SphereInstance> MakeBallShell(float outerRadius, float innerRadius, float sphereRadius,
                                          uint16_t material) {
    std::vector<SphereInstance> out;
    int n = int(std::ceil(outerRadius));
    float outer2 = outerRadius * outerRadius;
    float inner2 = innerRadius * innerRadius;
    for (int z = -n; z <= n; ++z) {
        for (int y = -n; y <= n; ++y) {
            for (int x = -n; x <= n; ++x) {
                float d2 = float(x * x + y * y + z * z);
                // Squared lengths in cells, both bounds inclusive: with both radii 2, only the six
                // cells two steps along an axis pass.
                if (d2 > outer2 || d2 < inner2) continue;
                SphereInstance s;
                s.position = glm::vec3(x, y, z) * (2.0f * sphereRadius);
                s.radius = sphereRadius;
                s.material = material;
                out.push_back(s);
            }
        }
    }
    return out;
}

}  // namespace engine
