#include "game/view/camera_follow.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/tweens.h"

namespace game {

engine::TweenRef CameraFollow::FocusMove(float y) {
    return engine::DoMove(transform(), FocusPosition(y), kFocusSeconds);
}

void CameraFollow::ResetDefault() {
    world().Get<engine::TweenManager>().Kill(gameObject().id());
    transform().SetPosition(Vec3Reset);
    engine::DoLocalMove(transform(), Vec3Reset, kFocusSeconds);
}

void CameraFollow::FrameBox(const glm::vec3& lo, const glm::vec3& hi) {
    engine::Camera* cam = Camera.Get();
    if (!cam || !(hi.x >= lo.x)) return;
    const glm::vec3 centre = (lo + hi) * 0.5f;
    const glm::vec3 half = (hi - lo) * 0.5f;
    const float tanHalf = std::tan(glm::radians(cam->fieldOfView) * 0.5f);
    const float byHeight = half.y / (tanHalf * fillHeight);
    const float byWidth = half.x / (tanHalf * cam->aspect() * fillWidth);
    // The camera looks down +Z at the box's front face.
    const float distance = std::max(byHeight, byWidth) + half.z;
    OffSet = {centre.x, centre.y, centre.z - distance};
}

}  // namespace game
