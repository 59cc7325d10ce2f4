/*
 * Converts between world space and viewport pixels using the camera's transform and its
 * perspective settings. The matrices are rebuilt on each call, so a moved transform or changed
 * field takes effect at once. ScreenPointToRay inverts their product, and ScreenToWorldPoint walks
 * along the ray it returns.
 */
#include "engine/scene/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.h"

namespace engine {

Camera* Camera::main() {
    World* w = World::Current();
    if (!w) return nullptr;
    Camera* any = nullptr;
    for (Camera* c : w->FindObjectsOfType<Camera>()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().CompareTag("MainCamera")) return c;
        if (!any) any = c;
    }
    return any;
}

void Camera::SetPixelSize(int width, int height) {
    // At least 1 each way, because aspect() and ScreenPointToRay divide by these.
    pixelWidth_ = width > 0 ? width : 1;
    pixelHeight_ = height > 0 ? height : 1;
}

glm::mat4 Camera::ViewMatrix() const {
    // World is left-handed (+Z forward); flipping Z gives the right-handed eye space GL expects.
    glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1, 1, -1));
    return flip * transform().worldToLocalMatrix();
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(fieldOfView), aspect(), nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    glm::vec2 ndc(2.0f * screen.x / float(pixelWidth_) - 1.0f, 2.0f * screen.y / float(pixelHeight_) - 1.0f);
    glm::mat4 inv = glm::inverse(ViewProjection());
    glm::vec4 nearP = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farP = inv * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 a = glm::vec3(nearP) / nearP.w;
    glm::vec3 b = glm::vec3(farP) / farP.w;
    glm::vec3 dir = glm::normalize(b - a);
    // Starts at the near plane, as a pick ray does.
    return Ray{a, dir};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec4 clip = ViewProjection() * glm::vec4(world, 1.0f);
    glm::vec3 local = transform().InverseTransformPoint(world);
    // w is near 0 for a point level with the camera, where the perspective divide has no usable
    // result.
    if (std::abs(clip.w) < 1e-12f) return {0, 0, local.z};
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {(ndc.x + 1.0f) * 0.5f * float(pixelWidth_), (ndc.y + 1.0f) * 0.5f * float(pixelHeight_), local.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    Ray r = ScreenPointToRay({screen.x, screen.y});
    glm::vec3 fwd = transform().forward();
    float along = glm::dot(r.direction, fwd);
    // screen.z is depth along the forward axis, not length along the ray, hence the division by
    // the cosine. For the centre pixel with depth 10 and a near plane at 0.1, t is 9.9.
    float t = along > 1e-6f ? (screen.z - glm::dot(r.origin - transform().position(), fwd)) / along : 0.0f;
    return r.GetPoint(t);
}

}  // namespace engine
