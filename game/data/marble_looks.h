#pragma once
#include <cstdint>
#include <vector>

namespace game {

// The sphere materials a marble can show, as indices into the shared material table:
// palette entry n for colour number n (entry 0 is the base look), and the two defaults.
struct MarbleLooks {
    std::vector<uint16_t> palette;
    uint16_t white = 0;  // uncoloured, of the selected colour
    uint16_t black = 0;  // uncoloured, of another colour

    uint16_t Base() const { return palette.empty() ? 0 : palette.front(); }
    // A number outside the palette shows the base look rather than some unrelated material.
    uint16_t Colour(int number) const {
        return number >= 0 && size_t(number) < palette.size() ? palette[size_t(number)] : Base();
    }
};

}  // namespace game
