#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// The digits 0-9 side by side in one row of equal cells, one byte of coverage per pixel, top
// row first: what the sphere shader reads to write a number on a sphere's face. Each digit is
// centred in its cell with a margin, so sampling across a cell edge reads nothing.
struct DigitAtlas {
    int cellWidth = 0;
    int cellHeight = 0;
    std::vector<uint8_t> coverage;  // (10 * cellWidth) x cellHeight

    bool empty() const { return coverage.empty(); }
    int width() const { return cellWidth * 10; }
    uint8_t At(int digit, int x, int y) const {
        return coverage[size_t(y) * size_t(width()) + size_t(digit * cellWidth + x)];
    }
};

// Rasterises the digits of a TrueType font at `cellHeight` pixels. Empty when the font cannot
// be read (the numbers are then not drawn).
DigitAtlas MakeDigitAtlas(const std::filesystem::path& fontFile, int cellHeight);
// The bold UI font's digits, at the size the renderer uses.
DigitAtlas MakeDefaultDigitAtlas();

}  // namespace engine
