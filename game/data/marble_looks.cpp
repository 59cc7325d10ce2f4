#include "game/data/marble_looks.h"

#include <cmath>

#include "game/my_models/colour_match.h"

namespace game {

namespace {
// Colours with less chroma than this read as greys on a shaded marble.
constexpr float kGreyChroma = 25.0f;
// How far in lightness a grey still-to-colour look keeps from the dimmed grey: shading on a
// sphere spans much of the range, so a small difference is lost.
constexpr float kGreyLightnessApart = 30.0f;
// How far a coloured one is paled towards white, palest first: as pale as keeps it apart.
constexpr float kPale[] = {0.45f, 0.3f, 0.15f, 0.0f};

glm::vec3 Lab01(glm::vec3 c) { return LabOf(c * 255.0f); }
}  // namespace

glm::vec3 PendingTint(glm::vec3 colour, glm::vec3 dimmed) {
    const glm::vec3 lab = Lab01(colour);
    const float dimmedL = Lab01(dimmed).x;
    if (std::hypot(lab.y, lab.z) >= kGreyChroma) {
        glm::vec3 tint = colour;
        for (float t : kPale) {
            tint = glm::mix(colour, glm::vec3(1.0f), t);
            if (LookDistance(tint, dimmed) >= kPendingApart) break;
        }
        return tint;
    }
    // A grey (white and black included): lighter than the dimmed look it pales to near white,
    // if that is far enough; otherwise it keeps well below it, shaded when it is too close.
    if (lab.x > dimmedL) {
        for (float t : {0.7f, 0.85f}) {
            glm::vec3 tint = glm::mix(colour, glm::vec3(1.0f), t);
            if (LookDistance(tint, dimmed) >= kPendingApart) return tint;
        }
    }
    constexpr float kTowardsWhite[] = {0.3f, 0.2f, 0.1f, 0.0f, -0.2f, -0.4f, -0.6f};
    glm::vec3 tint = colour;
    for (float t : kTowardsWhite) {
        tint = t >= 0 ? glm::mix(colour, glm::vec3(1.0f), t) : colour * (1.0f + t);
        if (Lab01(tint).x <= dimmedL - kGreyLightnessApart) return tint;
    }
    return tint;
}

float LookDistance(glm::vec3 a, glm::vec3 b) { return glm::distance(Lab01(a), Lab01(b)); }

}  // namespace game
