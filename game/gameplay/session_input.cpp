/*
 * Answers the session's pointer and finger questions from the world's engine::Input, looked up
 * afresh on each call, so no state is kept here. A world without an Input gets neutral answers: no
 * fingers, not pressed, a zero vector, false.
 */
#include "game/gameplay/session_input.h"

#include "engine/core/world.h"
#include "engine/input/input.h"

namespace game::SessionInput {

namespace {
// Reading input never creates it for a world that has none (a world without a backend).
const engine::Input* Get(const engine::World& world) {
    return world.Has<engine::Input>() ? &const_cast<engine::World&>(world).Get<engine::Input>() : nullptr;
}
}  // namespace

int TouchCount(const engine::World& world) {
    const engine::Input* in = Get(world);
    return in ? in->touchCount() : 0;
}

bool PrimaryPressed(const engine::World& world) {
    const engine::Input* in = Get(world);
    return in && in->GetMouseButton(0);
}

glm::vec2 PointerPosition(const engine::World& world) {
    const engine::Input* in = Get(world);
    return in ? in->mousePosition() : glm::vec2(0.0f);
}

glm::vec2 PointerAxes(const engine::World& world) {
    const engine::Input* in = Get(world);
    return in ? glm::vec2(in->GetAxis("Mouse X"), in->GetAxis("Mouse Y")) : glm::vec2(0.0f);
}

bool ExactlyTwoTouches(const engine::World& world, TwoTouches& out) {
    const engine::Input* in = Get(world);
    // On false, `out` keeps whatever it held, so a caller reads it only after a true result. Three
    // fingers fail just as one does.
    if (!in || in->touchCount() != 2) return false;
    for (int i = 0; i < 2; ++i) {
        out.position[i] = in->GetTouch(i).position;
        out.delta[i] = in->GetTouch(i).deltaPosition;
    }
    return true;
}

}  // namespace game::SessionInput
