#include "engine/render/digit_cells.h"

#include <string_view>

namespace engine {

namespace {

// Rounded bold digits; one row of all ten per line.
constexpr std::string_view kArt[kDigitRows] = {
    ".####. ..##.. .####. .####. ...##. ###### ..###. ###### .####. .####.",
    "##..## .###.. ##..## ##..## ..###. ##.... .##... ....## ##..## ##..##",
    "##..## ####.. ....## ....## .####. ##.... ##.... ...##. ##..## ##..##",
    "##..## ..##.. ...##. ...##. ##.##. #####. #####. ...##. .####. ##..##",
    "##..## ..##.. ..##.. ..###. ##.##. ....## ##..## ..##.. ##..## .#####",
    "##..## ..##.. .##... ....## ###### ....## ##..## ..##.. ##..## ....##",
    "##..## ..##.. ##.... ....## ...##. ....## ##..## .##... ##..## ....##",
    "##..## ..##.. ##.... ##..## ...##. ##..## ##..## .##... ##..## ...##.",
    ".####. ###### ###### .####. ...##. .####. .####. .##... .####. .###..",
};

constexpr int kColumnBits = 10;

bool ArtInked(int digit, int column, int row) {
    if (column < 1 || column > kDigitColumns || row < 1 || row > kDigitRows) return false;
    return kArt[row - 1][size_t(digit * (kDigitColumns + 1) + column - 1)] == '#';
}

}  // namespace

DigitCellWords DigitCells(int digit) {
    DigitCellWords words{};
    if (digit < 0 || digit > 9) return words;
    for (int column = 0; column < kDigitColumns + 2; ++column) {
        for (int row = 0; row < kColumnBits; ++row) {
            if (!ArtInked(digit, column, row)) continue;
            // Every column but the border ones sits in two words: as the third of one and
            // the first of the next.
            for (int k = 0; k < 4; ++k) {
                int within = column - 2 * k;
                if (within >= 0 && within <= 2) words[size_t(k)] |= 1u << (within * kColumnBits + row);
            }
        }
    }
    return words;
}

bool DigitCellInked(const DigitCellWords& words, int column, int row) {
    if (column < 0 || column > kDigitColumns + 1 || row < 0 || row > kDigitRows + 1) return false;
    // As the shader reads it: the word of the 2x2 block whose top left is (c, r).
    int c = column < kDigitColumns + 1 ? column : column - 1;
    int r = row <= kDigitRows ? row : row - 1;
    uint32_t x = words[size_t(c / 2)] >> (r + kColumnBits * (c % 2));
    return (x >> ((column - c) * kColumnBits + (row - r))) & 1u;
}

}  // namespace engine
