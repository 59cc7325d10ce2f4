#pragma once
#include <cstdint>
#include <map>
#include <variant>
#include <vector>

#include <SDL.h>
#include <glm/glm.hpp>

#include "engine/input/input_events.h"

namespace engine {

// Where the canvas sits in the window, to turn SDL's window coordinates (origin top left,
// screen units) into canvas pixels (origin bottom left, drawable pixels).
struct CanvasMapping {
    int windowWidth = 1, windowHeight = 1;      // SDL window units
    int drawableWidth = 1, drawableHeight = 1;  // pixels
    int canvasX = 0, canvasY = 0;               // canvas origin in drawable pixels, from the bottom left
    glm::vec2 ToCanvas(float windowX, float windowY) const;
};

using InputEvent = std::variant<PointerEvent, WheelEvent, KeyEvent, DropEvent>;

// Turns SDL mouse, wheel, finger and key events into the engine's input events: the left
// mouse button is pointer 0, each finger its own pointer from 1, Android's back key is
// Escape, a file dropped on the window its path. Mouse events that SDL makes up from touches are dropped (the finger already counts).
class SdlInputTranslator {
public:
    // Appends what `e` means to `out`; returns false when it is no input event.
    bool Translate(const SDL_Event& e, const CanvasMapping& map, std::vector<InputEvent>& out);
    // Forgets what is held (focus went away; Input cancels its touches itself).
    void Reset();

private:
    bool mouseDown_ = false;
    glm::vec2 mouse_{0.0f};
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
};

}  // namespace engine
