#pragma once
#include <glm/glm.hpp>

namespace engine {
class World;
}

namespace game {

// What the session reads of the pointer and the fingers, in the terms its rules use.
namespace SessionInput {

// Fingers on the screen (the mouse button counts as one).
int TouchCount(const engine::World& world);
// The primary pointer is pressed (the mouse button, or the first finger).
bool PrimaryPressed(const engine::World& world);
// Where the primary pointer is, in screen pixels (origin bottom left).
glm::vec2 PointerPosition(const engine::World& world);
// This frame's pointer movement in axis units ("Mouse X", "Mouse Y").
glm::vec2 PointerAxes(const engine::World& world);

struct TwoTouches {
    glm::vec2 position[2];
    glm::vec2 delta[2];
};
// True when exactly two fingers are down, with their positions and movement this frame.
bool ExactlyTwoTouches(const engine::World& world, TwoTouches& out);

}  // namespace SessionInput

}  // namespace game
