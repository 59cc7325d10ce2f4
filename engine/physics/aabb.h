#pragma once
#include <cmath>
#include <limits>

#include <glm/glm.hpp>

namespace engine {

// Axis-aligned box. An empty box has min > max and is hit by nothing.
struct Aabb {
    glm::vec3 min{std::numeric_limits<float>::max()};
    glm::vec3 max{-std::numeric_limits<float>::max()};

    bool IsEmpty() const { return min.x > max.x || min.y > max.y || min.z > max.z; }
    void Grow(const glm::vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Grow(const Aabb& b) {
        min = glm::min(min, b.min);
        max = glm::max(max, b.max);
    }
    bool operator==(const Aabb&) const = default;
    glm::vec3 Extent() const { return max - min; }
    float HalfArea() const {
        if (IsEmpty()) return 0;
        glm::vec3 e = Extent();
        return e.x * e.y + e.y * e.z + e.z * e.x;
    }
    // The box around this one after an affine transform.
    Aabb Transformed(const glm::mat4& m) const {
        if (IsEmpty()) return *this;
        glm::vec3 c = (min + max) * 0.5f, h = (max - min) * 0.5f;
        glm::vec3 wc = glm::vec3(m * glm::vec4(c, 1.0f));
        glm::vec3 wh = glm::abs(glm::vec3(m[0])) * h.x + glm::abs(glm::vec3(m[1])) * h.y + glm::abs(glm::vec3(m[2])) * h.z;
        return Aabb{wc - wh, wc + wh};
    }
};

inline float MinF(float a, float b) { return a < b ? a : b; }
inline float MaxF(float a, float b) { return a > b ? a : b; }

// Entry distance of a ray into a box (0 when the origin is inside), or +inf when the ray
// misses it or enters beyond tMax. invDir is 1/direction per axis (inf for zero axes).
inline float RayAabbEntry(const glm::vec3& origin, const glm::vec3& invDir, const Aabb& box, float tMax) {
    float tx0 = (box.min.x - origin.x) * invDir.x, tx1 = (box.max.x - origin.x) * invDir.x;
    float ty0 = (box.min.y - origin.y) * invDir.y, ty1 = (box.max.y - origin.y) * invDir.y;
    float tz0 = (box.min.z - origin.z) * invDir.z, tz1 = (box.max.z - origin.z) * invDir.z;
    float enter = MaxF(MaxF(MinF(tx0, tx1), MinF(ty0, ty1)), MaxF(MinF(tz0, tz1), 0.0f));
    float exit = MinF(MinF(MaxF(tx0, tx1), MaxF(ty0, ty1)), MinF(MaxF(tz0, tz1), tMax));
    return enter <= exit ? enter : std::numeric_limits<float>::infinity();
}

}  // namespace engine
