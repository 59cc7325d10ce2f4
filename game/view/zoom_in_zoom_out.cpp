#include "game/view/zoom_in_zoom_out.h"

#include <algorithm>

#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/session_input.h"
#include "game/model/model_controller.h"
#include "game/view/camera_follow.h"

namespace game {

void ZoomInZoomOut::PinchStep(glm::vec2 pos0, glm::vec2 delta0, glm::vec2 pos1, glm::vec2 delta1) {
    engine::Camera* cam = mainCamera.Get();
    if (!cam) return;
    firstTouchPrevPos = pos0 - delta0;
    secondTouchPrevPos = pos1 - delta1;
    touchesPrevPosDifference = glm::length(firstTouchPrevPos - secondTouchPrevPos);
    touchesCurPosDifference = glm::length(pos0 - pos1);
    zoomModifier = glm::length(delta0 - delta1) * zoomModifierSpeed;
    if (touchesPrevPosDifference > touchesCurPosDifference) cam->fieldOfView += zoomModifier;
    if (touchesPrevPosDifference < touchesCurPosDifference) cam->fieldOfView -= zoomModifier;
    cam->fieldOfView = std::clamp(cam->fieldOfView, kMinFieldOfView, kMaxFieldOfView);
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

void scaleWithSlider::Update() {
    GamePlayController* session = GamePlayController::I();
    if (!session || !session->isPause) return;
    CameraFollow* rig = session->_cameraFollow.Get();
    engine::Camera* cam = rig ? rig->Camera.Get() : nullptr;
    if (cam) cam->fieldOfView = scale;
}

}  // namespace game
