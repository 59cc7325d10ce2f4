#include "engine/render/digit_atlas.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

int Inked(const DigitAtlas& a, int digit) {
    int n = 0;
    for (int y = 0; y < a.cellHeight; ++y)
        for (int x = 0; x < a.cellWidth; ++x) n += a.At(digit, x, y) > 128;
    return n;
}

TEST(DigitAtlas, TenDistinctDigitsEachInsideItsOwnCell) {
    DigitAtlas a = MakeDefaultDigitAtlas();
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a.coverage.size(), size_t(a.width() * a.cellHeight));
    for (int d = 0; d < 10; ++d) {
        EXPECT_GT(Inked(a, d), a.cellWidth * a.cellHeight / 20) << d;
        // Nothing on the cell's border: sampling across an edge never bleeds a neighbour in.
        for (int y = 0; y < a.cellHeight; ++y) {
            EXPECT_EQ(a.At(d, 0, y), 0) << d;
            EXPECT_EQ(a.At(d, a.cellWidth - 1, y), 0) << d;
        }
    }
    // An eight covers more than a one, and no two digits are the same picture.
    EXPECT_GT(Inked(a, 8), Inked(a, 1));
    for (int d = 0; d < 10; ++d)
        for (int e = d + 1; e < 10; ++e) {
            int differ = 0;
            for (int y = 0; y < a.cellHeight; ++y)
                for (int x = 0; x < a.cellWidth; ++x) differ += (a.At(d, x, y) > 128) != (a.At(e, x, y) > 128);
            EXPECT_GT(differ, a.cellHeight) << d << " " << e;
        }
}

TEST(DigitAtlas, AnUnreadableFontGivesNoAtlas) {
    EXPECT_TRUE(MakeDigitAtlas("/nonexistent/font.ttf", 64).empty());
    EXPECT_TRUE(MakeDigitAtlas(std::filesystem::path(MARBLES_FONT_DIR) / "DejaVuSans-Bold.ttf", 2).empty());
}

}  // namespace
}  // namespace engine
