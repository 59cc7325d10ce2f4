#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "engine/time/random.h"

namespace game {

// Paper confetti over the whole screen: at the first moment one share of the pieces already
// flutters across the upper screen, two poppers at the bottom corners throw another share up
// and inwards, and the rest rains in from above; pieces that fall out at the bottom come back
// at the top while the rain lasts, then the last ones fall out and the run ends. Each piece
// spins and flips (its width follows the flip, so it reads as paper catching the light).
// Lives on a UI object that fills the screen; pieces are its children and never take a tap.
class WinConfetti : public engine::Component {
public:
    static constexpr int kPieces = 160;
    // How long fallen pieces come back at the top.
    static constexpr float kRainSeconds = 3.0f;
    // The last pieces are gone by then (seconds after the start).
    static constexpr float kEndsBy = 7.5f;
    // Shares of the pieces: already on screen at the start, thrown by the two poppers.
    static constexpr float kOnScreenShare = 0.35f;
    static constexpr float kPoppedShare = 0.3f;

    struct Piece {
        glm::vec2 position{0.0f};  // canvas units from the screen centre, y up
        glm::vec2 velocity{0.0f};
        glm::vec2 size{0.0f};
        glm::vec4 color{1.0f};
        float spin = 0, spinRate = 0;  // degrees, degrees per second
        float flip = 0, flipRate = 0;  // radians
        float sway = 0, swayRate = 0, swayWidth = 0;
        float fallSpeed = 0;  // the most it falls per second once its throw is spent
        bool live = false;
        engine::ObjectId object;
    };

    // Starts a run in these colours (a festive set when empty), each piece picking one with
    // the odds its weight gives (all alike when there are no weights); a run in progress
    // starts over.
    void Begin(const std::vector<glm::vec4>& colours, const std::vector<float>& weights = {});
    // Takes every piece away at once.
    void Stop();

    bool running() const { return running_; }
    const std::vector<Piece>& pieces() const { return pieces_; }
    int livePieces() const;

    // Advances the run; Update calls it with the frame's game delta.
    void Step(float dt);

protected:
    void Update() override { Step(clock().deltaTime()); }

private:
    void MakePieces();
    void Launch(Piece& p, int index);
    void FromAbove(Piece& p, float highest);
    void Show(const Piece& p) const;
    glm::vec2 HalfScreen() const;

    std::vector<Piece> pieces_;
    glm::vec4 PickColour();

    std::vector<glm::vec4> colours_;
    std::vector<float> weights_;
    engine::Random random_{20240611};
    float elapsed_ = 0;
    bool running_ = false;
};

}  // namespace game
