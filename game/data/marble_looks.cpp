#include "game/data/marble_looks.h"

#include <algorithm>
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
// The greys a dark grey's still-to-colour look is chosen from: the colour moved this far
// towards white (t > 0) or black (t < 0), in steps of kGreyStep.
constexpr int kGreySteps = 26;
constexpr float kGreyFrom = -0.7f, kGreyStep = 0.05f;
// Below this lightness (L*) a still-to-colour look counts as dark.
constexpr float kDarkLightness = 50.0f;
// How near white the flash of a dark colour's pulse goes.
constexpr float kFlashPale = 0.8f;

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
    // Below it: of the greys that keep far below it and apart from the colour, the nearest to
    // the colour; when none does both (a near black), the one as far from either as can be, so
    // that it reads neither as dimmed nor as coloured.
    glm::vec3 nearest{0.0f}, balanced = colour;
    float nearestApart = 1e9f, balancedApart = -1.0f;
    for (int i = 0; i < kGreySteps; ++i) {
        const float t = kGreyFrom + kGreyStep * float(i);
        const glm::vec3 tint = t >= 0 ? glm::mix(colour, glm::vec3(1.0f), t) : colour * (1.0f + t);
        const float belowDimmed = dimmedL - Lab01(tint).x;
        const float apart = LookDistance(tint, colour);
        if (belowDimmed >= kGreyLightnessApart && apart >= kPendingApart && apart < nearestApart)
            nearest = tint, nearestApart = apart;
        const float worst = std::min(belowDimmed, apart);
        if (LookDistance(tint, dimmed) >= kPendingApart && worst > balancedApart) balanced = tint, balancedApart = worst;
    }
    return nearestApart < 1e9f ? nearest : balanced;
}

bool IsDarkPending(glm::vec3 tint) { return Lab01(tint).x < kDarkLightness; }

glm::vec3 FlashTint(glm::vec3 colour) { return glm::mix(colour, glm::vec3(1.0f), kFlashPale); }

float LookDistance(glm::vec3 a, glm::vec3 b) { return glm::distance(Lab01(a), Lab01(b)); }

}  // namespace game
