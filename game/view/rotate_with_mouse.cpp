/*
 * Turns the target model by one step for each drag event. Two or more fingers set isPause instead,
 * and a delayed call clears it, so a finger left over from a pinch does not turn the model until
 * then.
 */
#include "game/view/rotate_with_mouse.h"

#include "engine/core/world.h"
#include "game/gameplay/session_input.h"

namespace game {

void RotateWithMouse::TurnStep(glm::vec2 axis, int touchCount) {
    if (!isPause && touchCount < 2) {
        engine::GameObject* model = world().Resolve(target);
        if (!model) return;
        engine::GameObject* pivot = world().Resolve(objectCenter);
        glm::vec3 center = pivot ? pivot->transform().position() : model->transform().position();
        engine::Transform& t = model->transform();
        // The centre was read before either turn, so both go about the same point. An axis.x of
        // 0.5 spins the model by about -2 degrees.
        t.RotateAround(center, {0, 1, 0}, -axis.x * kDegreesPerAxisUnit);
        t.RotateAround(center, {1, 0, 0}, axis.y * kDegreesPerAxisUnit);
    } else if (touchCount >= 2) {
        // Every two-finger event schedules its own release; none cancels an earlier one.
        isPause = true;
        // The call fires later, when this component may be gone, so it holds a handle and checks
        // it.
        engine::Handle<RotateWithMouse> self(this);
        world().delayedCalls().After(
            kTwoFingerPauseSeconds,
            [self] {
                if (auto* r = self.Get()) r->isPause = false;
            },
            id(), /*realTime=*/true);
    }
}

}  // namespace game
namespace game {

void RotateWithMouse::OnDrag() { TurnStep(SessionInput::PointerAxes(world()), SessionInput::TouchCount(world())); }

}  // namespace game
