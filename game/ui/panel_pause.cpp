/*
 * Scales the card on a sine wave from a routine that restarts with each showing.
 */
#include "game/ui/panel_pause.h"

#include <cmath>

#include "engine/core/world.h"

namespace game {

void PanelPause::OnEnable() {
    phase_ = 0;
    StartRoutine(Breathe(engine::Handle<PanelPause>(this)));
}

void PanelPause::OnDisable() {
    // Otherwise the card would keep the size it had mid-breath.
    if (engine::GameObject* go = world().Resolve(_tweenAnimation)) go->transform().SetLocalScale(glm::vec3(1.0f));
}

engine::Routine PanelPause::Breathe(engine::Handle<PanelPause> self) {
    while (true) {
        co_await engine::NextFrame{};
        PanelPause* s = self.Get();
        if (!s) co_return;
        // Unscaled time keeps it moving while the game is held.
        s->phase_ += s->clock().unscaledDeltaTime() / s->period;
        // Keeps the phase within 0 to 1: 1.02 becomes 0.02.
        s->phase_ -= std::floor(s->phase_);
        // With the default amplitude the scale runs between 0.97 and 1.03.
        const float k = 1.0f + s->amplitude * std::sin(s->phase_ * 6.2831853f);
        if (engine::GameObject* go = s->world().Resolve(s->_tweenAnimation))
            go->transform().SetLocalScale(glm::vec3(k, k, 1.0f));
    }
}

}  // namespace game
