#pragma once
#include <glm/glm.hpp>

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0, 0, 1};  // unit length when made by the camera
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
