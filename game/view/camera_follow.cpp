/*
 * Glides a camera rig to a focus height and slides the camera beneath it. The focus moves the
 * rig's own transform while a pinch's slide lives in the camera's local x and y, so neither
 * overwrites the other. Pan stores the depth it was made at, and LateUpdate applies the limit for
 * that depth again, because the field of view can change after the slide.
 */
#include "game/view/camera_follow.h"

#include <algorithm>
#include <cmath>

#include "engine/tween/tweens.h"

namespace game {

namespace {
constexpr float kWidestTanHalf = 0.57735027f;  // tan(ZoomInZoomOut::kMaxFieldOfView / 2)
}  // namespace

engine::TweenRef CameraFollow::FocusMove(float y) {
    // A new focus replaces one still on its way.
    world().Get<engine::TweenManager>().Kill(gameObject().id());
    // A slid camera glides back to the middle alongside the rig; the caller gets only the rig's
    // tween.
    if (engine::Camera* cam = Camera.Get(); cam && glm::length(pan()) > 0.0f)
        engine::DoLocalMove(cam->transform(), glm::vec3(0.0f), kFocusSeconds);
    return engine::DoMove(transform(), FocusPosition(y), kFocusSeconds);
}

void CameraFollow::ResetDefault() {
    world().Get<engine::TweenManager>().Kill(gameObject().id());
    if (engine::Camera* cam = Camera.Get()) cam->transform().SetLocalPosition(glm::vec3(0.0f));
    transform().SetPosition(Vec3Reset);
    engine::DoLocalMove(transform(), Vec3Reset, kFocusSeconds);
}

void CameraFollow::Pan(glm::vec3 by, float depth) {
    engine::Camera* cam = Camera.Get();
    // Written as a negation so that a NaN depth is turned away too.
    if (!cam || !(depth > 0.0f)) return;
    panDepth_ = depth;
    cam->transform().SetLocalPosition(cam->transform().localPosition() + transform().InverseTransformDirection(by));
    KeepPanInView();
}

glm::vec3 CameraFollow::pan() const {
    const engine::Camera* cam = Camera.Get();
    return cam ? cam->transform().localPosition() : glm::vec3(0.0f);
}

void CameraFollow::LateUpdate() { KeepPanInView(); }

void CameraFollow::KeepPanInView() {
    engine::Camera* cam = Camera.Get();
    if (!cam || panDepth_ <= 0.0f) return;
    const glm::vec3 at = cam->transform().localPosition();
    if (at == glm::vec3(0.0f)) return;
    // The narrower view may slide as far as keeps it inside the widest one at the part's depth.
    const float room = panDepth_ * std::max(kWidestTanHalf - std::tan(glm::radians(cam->fieldOfView) * 0.5f), 0.0f);
    // At depth 8 and a 40 degree view, room is 8 * (0.577 - 0.364), about 1.7 units up or down,
    // and that times the aspect sideways. At 60 degrees it is 0, which puts the camera back in the
    // middle.
    const glm::vec3 kept(std::clamp(at.x, -room * cam->aspect(), room * cam->aspect()), std::clamp(at.y, -room, room), 0.0f);
    if (kept != at) cam->transform().SetLocalPosition(kept);
}

}  // namespace game
