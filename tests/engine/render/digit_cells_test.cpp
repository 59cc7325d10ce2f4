#include "engine/render/digit_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace engine {
namespace {

constexpr int kGridColumns = kDigitColumns + 2;  // with the empty border
constexpr int kGridRows = kDigitRows + 2;

// The cell (c + dc, r + dr) read the way the marble shader reads it: from the word and shift
// of the 2x2 block whose top left is (c, r), for c in 0..6, r in 0..9.
bool ReadFromBlock(const DigitCellWords& w, int c, int r, int dc, int dr) {
    uint32_t x = w[size_t(c / 2)] >> (r + 10 * (c % 2));
    return (x >> (dc * 10 + dr)) & 1u;
}

std::string Picture(const DigitCellWords& w) {
    std::string out;
    for (int row = 1; row <= kDigitRows; ++row) {
        for (int column = 1; column <= kDigitColumns; ++column) out += DigitCellInked(w, column, row) ? '#' : '.';
        out += '\n';
    }
    return out;
}

// Every block that covers a cell reads the same ink for it (columns kept in two words agree,
// the 11th row comes out empty), the border is empty, and the words' top bits are clear, as
// the shader's signed shifts need.
TEST(DigitCells, EveryBlockReadsTheSameCellsAndTheBorderIsEmpty) {
    for (int digit = 0; digit <= 9; ++digit) {
        SCOPED_TRACE(digit);
        const DigitCellWords w = DigitCells(digit);
        for (uint32_t word : w) EXPECT_EQ(word >> 31, 0u);
        for (int column = 0; column < kGridColumns; ++column)
            for (int row = 0; row < kGridRows; ++row) {
                const bool inked = DigitCellInked(w, column, row);
                const bool border = column == 0 || row == 0 || column == kGridColumns - 1 || row == kGridRows - 1;
                if (border) {
                    EXPECT_FALSE(inked) << column << "," << row;
                }
                for (int c = std::max(column - 1, 0); c <= std::min(column, kGridColumns - 2); ++c)
                    for (int r = std::max(row - 1, 0); r <= std::min(row, kGridRows - 2); ++r)
                        EXPECT_EQ(ReadFromBlock(w, c, r, column - c, row - r), inked)
                            << "cell " << column << "," << row << " from block " << c << "," << r;
            }
    }
}

TEST(DigitCells, DigitsHaveTheirShapesAndNoTwoAreAlike) {
    EXPECT_EQ(Picture(DigitCells(1)),
              "..##..\n.###..\n####..\n..##..\n..##..\n..##..\n..##..\n..##..\n######\n");
    EXPECT_EQ(Picture(DigitCells(7)),
              "######\n....##\n...##.\n...##.\n..##..\n..##..\n.##...\n.##...\n.##...\n");
    std::set<std::string> seen;
    for (int digit = 0; digit <= 9; ++digit) {
        std::string p = Picture(DigitCells(digit));
        EXPECT_GE(std::count(p.begin(), p.end(), '#'), 15) << digit;
        EXPECT_TRUE(seen.insert(p).second) << digit << " looks like another digit";
    }
}

TEST(DigitCells, AnythingButADigitIsEmpty) {
    for (int notADigit : {-1, 10, 42}) EXPECT_EQ(DigitCells(notADigit), DigitCellWords{}) << notADigit;
}

}  // namespace
}  // namespace engine
