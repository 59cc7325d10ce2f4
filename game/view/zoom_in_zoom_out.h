#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/scene/camera.h"

namespace game {

// Two-finger pinch while a model is played: narrows or widens the camera's field of view
// within 10..60 degrees.
class ZoomInZoomOut : public engine::Component {
public:
    static constexpr float kMinFieldOfView = 10.0f;
    static constexpr float kMaxFieldOfView = 60.0f;

    engine::Handle<engine::Camera> mainCamera;
    // Field-of-view degrees per pixel of relative finger movement.
    float zoomModifierSpeed = 0.1f;
    float zoomModifier = 0;
    float touchesPrevPosDifference = 0;
    float touchesCurPosDifference = 0;
    glm::vec2 firstTouchPrevPos{0.0f};
    glm::vec2 secondTouchPrevPos{0.0f};

    // One pinch step from the two fingers' positions and their movement since the last frame.
    void PinchStep(glm::vec2 pos0, glm::vec2 delta0, glm::vec2 pos1, glm::vec2 delta1);

protected:
    void Update() override;
};

// Drives the field of view from a slider while the play session is paused.
class scaleWithSlider : public engine::Component {
public:
    float minValue = ZoomInZoomOut::kMinFieldOfView;
    float maxValue = ZoomInZoomOut::kMaxFieldOfView;
    float value = ZoomInZoomOut::kMaxFieldOfView;
    float scale = ZoomInZoomOut::kMaxFieldOfView;

    void SetSlider(float v);
    void sliderCallBack(float v) { scale = v; }

protected:
    void OnEnable() override;
    void Update() override;
};

}  // namespace game
