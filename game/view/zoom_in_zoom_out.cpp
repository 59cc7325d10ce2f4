/*
 * Turns a two-finger pinch into a new field of view and slides the rig's camera to match. Update
 * lets a pinch through only while an enabled, unpaused session has a model; PinchStep then limits
 * the zoom with FieldOfViewFloor and gets the depth under the fingers from DepthUnder, which falls
 * back on PartDepth. A depth of 0 means that none is known, and what depends on it is skipped.
 * scaleWithSlider works in the opposite state, setting the rig camera's field of view while the
 * session is paused.
 */
#include "game/view/zoom_in_zoom_out.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/physics.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/session_input.h"
#include "game/model/model_controller.h"
#include "game/model/part_the_model.h"
#include "game/view/camera_follow.h"
#include "game/view/part_framing.h"

namespace game {

void ZoomInZoomOut::PinchStep(glm::vec2 pos0, glm::vec2 delta0, glm::vec2 pos1, glm::vec2 delta1) {
    engine::Camera* cam = mainCamera.Get();
    if (!cam) return;
    firstTouchPrevPos = pos0 - delta0;
    secondTouchPrevPos = pos1 - delta1;
    touchesPrevPosDifference = glm::length(firstTouchPrevPos - secondTouchPrevPos);
    touchesCurPosDifference = glm::length(pos0 - pos1);
    // The amount comes from how differently the two fingers moved, so two fingers that both move
    // by (10, 0) give 0. The direction comes from the gap between them.
    zoomModifier = glm::length(delta0 - delta1) * zoomModifierSpeed;
    float fov = cam->fieldOfView;
    // An unchanged gap fails both tests, so fingers that merely circle each other do not zoom.
    if (touchesPrevPosDifference > touchesCurPosDifference) fov += zoomModifier;
    if (touchesPrevPosDifference < touchesCurPosDifference) fov -= zoomModifier;
    // Wider than the floor stays allowed when already narrower (a part just became current).
    fov = std::clamp(fov, std::min(FieldOfViewFloor(), std::max(cam->fieldOfView, kMinFieldOfView)), kMaxFieldOfView);
    const glm::vec2 between = (pos0 + pos1) * 0.5f;
    const float depth = DepthUnder(between);
    GamePlayController* session = GamePlayController::I();
    CameraFollow* rig = session ? session->_cameraFollow.Get() : nullptr;
    // The slide needs a known depth and a rig that carries this very camera; otherwise the zoom is
    // applied alone.
    if (!rig || depth <= 0.0f || rig->Camera.Get() != cam) {
        cam->fieldOfView = fov;
        return;
    }
    // The point between the fingers stays under them: the view slides from where that point
    // would go to where it was.
    const glm::vec3 held = cam->ScreenToWorldPoint(glm::vec3(between, depth));
    // The order matters: held was read at the old field of view, and the same screen point is read
    // again at the new one. The difference is how far the zoom moved that point in the world,
    // which Pan makes up for.
    cam->fieldOfView = fov;
    rig->Pan(held - cam->ScreenToWorldPoint(glm::vec3(between, depth)), depth);
}

float ZoomInZoomOut::PartDepth() const {
    const engine::Camera* cam = mainCamera.Get();
    GamePlayController* session = GamePlayController::I();
    const PartTheModel* part = session ? session->CurrentPart() : nullptr;
    if (!cam || !part || part->MarblesList.empty()) return 0.0f;
    // The middle of the part being coloured: what the fingers are about.
    glm::vec3 sum(0.0f);
    for (const Marbles& m : part->MarblesList) sum += m.localPosition();
    const glm::vec3 middle = part->transform().TransformPoint(sum / float(part->MarblesList.size()));
    // A middle behind the camera has a negative depth and becomes 0, the same answer as for no
    // part.
    return std::max(cam->WorldToScreenPoint(middle).z, 0.0f);
}

// A ray hit gives the depth of what really lies under the fingers, which may be nearer or farther
// than the part's middle; the middle serves when the ray meets nothing.
float ZoomInZoomOut::DepthUnder(glm::vec2 screen) const {
    const engine::Camera* cam = mainCamera.Get();
    GamePlayController* session = GamePlayController::I();
    if (cam && session && world().Has<engine::Physics>()) {
        const auto hit = world().Get<engine::Physics>().Raycast(cam->ScreenPointToRay(screen),
                                                                 GamePlayController::kRayLength, session->mask);
        if (hit) return std::max(cam->WorldToScreenPoint(hit->point).z, 0.0f);
    }
    return PartDepth();
}

float ZoomInZoomOut::FieldOfViewFloor() const {
    const engine::Camera* cam = mainCamera.Get();
    GamePlayController* session = GamePlayController::I();
    const PartTheModel* part = session ? session->CurrentPart() : nullptr;
    const float depth = PartDepth();
    // With nothing to measure, the fixed minimum applies. The checks on depth and width also keep
    // the division for tanHalf away from zero.
    if (!cam || !part || depth <= 0.0f || cam->pixelWidth() <= 0) return kMinFieldOfView;
    // A marble's width on screen is its diameter over the view's height at that depth.
    const float widest = kMaxMarbleShare * float(cam->pixelWidth()) / float(cam->pixelHeight());
    // For a radius of 0.05 at depth 8 on a 1080 by 1920 view, widest is 0.0703 and tanHalf about
    // 0.089, a floor of roughly 10 degrees before the clamp.
    const float tanHalf = MarbleRadius(*part) / (depth * widest);
    return std::clamp(glm::degrees(2.0f * std::atan(tanHalf)), kMinFieldOfView, kMaxFieldOfView);
}

void ZoomInZoomOut::Update() {
    // Only a model on show is zoomed: a pinch on the catalogue or the model list changes nothing.
    GamePlayController* session = GamePlayController::I();
    if (!session || !session->isActiveAndEnabled() || session->isPause || !session->model.Get()) return;
    SessionInput::TwoTouches t;
    if (!SessionInput::ExactlyTwoTouches(world(), t)) return;
    PinchStep(t.position[0], t.delta[0], t.position[1], t.delta[1]);
}

void scaleWithSlider::SetSlider(float v) {
    value = std::clamp(v, minValue, maxValue);
    scale = v;
}

void scaleWithSlider::OnEnable() { value = maxValue; }

// Writes the stored scale again on each paused frame, so it replaces a field of view set elsewhere
// in the meantime.
void scaleWithSlider::Update() {
    GamePlayController* session = GamePlayController::I();
    if (!session || !session->isPause) return;
    CameraFollow* rig = session->_cameraFollow.Get();
    engine::Camera* cam = rig ? rig->Camera.Get() : nullptr;
    if (cam) cam->fieldOfView = scale;
}

}  // namespace game
