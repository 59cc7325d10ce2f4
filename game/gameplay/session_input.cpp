#include "game/gameplay/session_input.h"

#include "engine/core/world.h"

namespace game::SessionInput {

// No pointer source is wired into the session yet: it sees no fingers and no pointer.
int TouchCount(const engine::World&) { return 0; }
bool PrimaryPressed(const engine::World&) { return false; }
glm::vec2 PointerPosition(const engine::World&) { return glm::vec2(0.0f); }
glm::vec2 PointerAxes(const engine::World&) { return glm::vec2(0.0f); }
bool ExactlyTwoTouches(const engine::World&, TwoTouches&) { return false; }

}  // namespace game::SessionInput
