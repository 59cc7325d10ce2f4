#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/scene/camera.h"

namespace game {

// Two-finger pinch while a model is played: narrows or widens the camera's field of view
// within 10..60 degrees, about the point between the fingers (the view slides with it), and
// never so narrow that one marble of the part being coloured is wider than kMaxMarbleShare
// of the view (see part_framing.h).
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
    // The narrowest field of view a pinch may reach now (degrees): kMinFieldOfView, or wider
    // when a marble of the current part would grow wider than kMaxMarbleShare of the view.
    float FieldOfViewFloor() const;

protected:
    void Update() override;

private:
    // How far ahead the middle of the part being coloured is (0: no part on show).
    float PartDepth() const;
    // How far ahead the model is under that screen point, else the part's middle.
    float DepthUnder(glm::vec2 screen) const;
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
