#pragma once
#include <glm/glm.hpp>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger (or the mouse, finger 0) as seen during one frame. Positions are pixels of
// the view, origin at the bottom left, y up.
struct Touch {
    int fingerId = 0;
    TouchPhase phase = TouchPhase::Began;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  // movement since the previous frame
    glm::vec2 pressPosition{0.0f};  // where it began
    float deltaTime = 0;            // seconds since its previous frame
    // Made up by the desktop pinch stand-ins (wheel, ctrl+drag); the UI ignores these.
    bool synthetic = false;

    bool IsDown() const { return phase != TouchPhase::Ended && phase != TouchPhase::Canceled; }
};

}  // namespace engine
