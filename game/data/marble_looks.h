#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

namespace game {

// The sphere materials a marble can show, as indices into the shared material table:
// palette entry n for colour number n (entry 0 is the base look), the still-to-colour look of
// each colour, and the two defaults.
struct MarbleLooks {
    std::vector<uint16_t> palette;
    // Uncoloured, of the selected colour: a pale, glowing version of colour n (empty: `white`).
    std::vector<uint16_t> pending;
    // The bright beat of a hint's pulse, by colour number: a light flash for a colour whose
    // still-to-colour look is dark (its own colour and that look are both dark, so a blink
    // between them is lost at small sizes); empty or missing: the still-to-colour look.
    std::vector<uint16_t> flash;
    uint16_t white = 0;  // uncoloured, of the selected colour, when its colour has no pending look
    uint16_t black = 0;  // uncoloured, of another colour

    uint16_t Base() const { return palette.empty() ? 0 : palette.front(); }
    // A number outside the palette shows the base look rather than some unrelated material.
    uint16_t Colour(int number) const {
        return number >= 0 && size_t(number) < palette.size() ? palette[size_t(number)] : Base();
    }
    uint16_t Pending(int number) const {
        return number >= 0 && size_t(number) < pending.size() ? pending[size_t(number)] : white;
    }
    uint16_t Flash(int number) const {
        return number >= 0 && size_t(number) < flash.size() ? flash[size_t(number)] : Pending(number);
    }
};

// The still-to-colour tint of a colour (0..1): a colour paled towards white; a grey kept far
// in lightness from the dimmed grey, so it never reads as dimmed (a white-bucket marble is
// the only near-white grey one), and as far from its own colour as that allows, so it never
// reads as coloured.
glm::vec3 PendingTint(glm::vec3 colour, glm::vec3 dimmed);
// A still-to-colour tint darker than a mid grey: its marbles sit among dark coloured ones, so
// they get a stronger light rim and a light flash when a hint pulses them.
bool IsDarkPending(glm::vec3 tint);
// The flash of a dark colour's pulse: the colour paled almost to white, far from both dark looks.
glm::vec3 FlashTint(glm::vec3 colour);
// Perceptual distance of two colours (0..1): CIE 1976 L*a*b*.
float LookDistance(glm::vec3 a, glm::vec3 b);
// How far a still-to-colour look lies at least from the dimmed one.
inline constexpr float kPendingApart = 25.0f;

}  // namespace game
