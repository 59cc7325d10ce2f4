#pragma once
#include <array>
#include <cstdint>

namespace engine {

// The digits 0-9 as grids of cells, 6 wide and 9 high, for shaders that write numbers
// without a texture: each digit packed into four 32-bit words that a shader reads 2x2
// cells at a time with one shift.
//
// The grid carries an empty cell all round (8 columns, 11 rows). Column j is 10 bits,
// rows 0-9 from bit 0; its empty 11th row is read from the next column's empty first row.
// Word k holds columns 2k, 2k+1 and 2k+2 from bits 0, 10 and 20, so that any two
// neighbouring columns share a word: the cells (c, r), (c, r+1), (c+1, r), (c+1, r+1) for
// c in 0..6, r in 0..9 are bits 0, 1, 10 and 11 of word c / 2 shifted right by r + 10 (c % 2).
using DigitCellWords = std::array<uint32_t, 4>;

inline constexpr int kDigitColumns = 6;
inline constexpr int kDigitRows = 9;

// The words of `digit` (0-9; anything else gives empty cells).
DigitCellWords DigitCells(int digit);

// Whether the cell at `column`, `row` of the bordered grid (0..7, 0..10) is inked, read
// back from the words as a shader does: the reference the shader's reading is held to.
bool DigitCellInked(const DigitCellWords& words, int column, int row);

}  // namespace engine
