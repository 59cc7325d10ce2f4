#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace game {

class GamePlayController;
class ModelController;
class WinConfetti;

// The colours a model is painted in, the most used first, with how many marbles take each
// (what its confetti is made of).
struct ModelColours {
    std::vector<glm::vec4> colours;
    std::vector<int> marbles;

    static ModelColours Of(const ModelController& model);
};

// The motion of a win around the HUD's timed sequence: confetti in the model's own colours
// from the first moment, the finished model turning slowly on its own once the view has
// come back to its starting pose (until a finger takes it), and the won controls popping in
// one after another when the sequence shows them.
class WinMoment : public engine::Component {
public:
    // Degrees per second about the vertical axis: a full turn in about 18 seconds.
    static constexpr float kTurnDegreesPerSecond = 20.0f;
    // The turn waits for the view reset of the win to end.
    static constexpr float kTurnDelaySeconds = 1.1f;
    static constexpr float kPopSeconds = 0.35f;
    static constexpr float kPopStagger = 0.08f;

    engine::Handle<WinConfetti> confetti;
    engine::Handle<GamePlayController> session;

    // The win has just been shown.
    void Begin();
    // The won controls under `group` appear: each child grows in, one after another.
    void PopIn(engine::ObjectId group);
    // Replay, leaving or hiding the win: everything stops at once.
    void End();

    bool turning() const { return turning_; }

protected:
    void Update() override;
    void OnDisable() override { End(); }

private:
    bool turning_ = false;
    float sinceBegin_ = 0;
};

}  // namespace game
