#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/scene/ray.h"

namespace engine {

// A perspective view through its object's transform, looking down +Z with +Y up.
// Screen points are in pixels of the viewport, origin at the bottom left, y up.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.1f;
    float farClipPlane = 1000.0f;
    glm::vec4 backgroundColor{0.2f, 0.2f, 0.25f, 1.0f};

    // The main camera is the first active camera tagged "MainCamera" (else any active one).
    static Camera* main();

    // The viewport the camera renders to; the renderer and headless runs set it.
    void SetPixelSize(int width, int height);
    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    float aspect() const { return float(pixelWidth_) / float(pixelHeight_); }

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;  // OpenGL clip space, right-handed after the view flip
    glm::mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

    Ray ScreenPointToRay(const glm::vec2& screen) const;
    // x, y in pixels; z is the distance along the view direction (negative behind the camera).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

private:
    int pixelWidth_ = 1080;
    int pixelHeight_ = 1920;
};

}  // namespace engine
