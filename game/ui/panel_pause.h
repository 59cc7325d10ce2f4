#pragma once
#include "engine/core/component.h"
#include "engine/routine/routine.h"
#include "engine/core/world.h"

namespace game {

// Keeps the pause panel's card gently breathing while the panel is shown; the animation
// stops with the panel and starts over when it is shown again.
class PanelPause : public engine::Component {
public:
    engine::ObjectId _tweenAnimation;  // the object that breathes
    float amplitude = 0.03f;
    float period = 1.6f;  // seconds, real time (the game may be held meanwhile)

    float phase() const { return phase_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static engine::Routine Breathe(engine::Handle<PanelPause> self);
    float phase_ = 0;
};

}  // namespace game
