/*
 * Checks how a canvas is fitted into a window: a table of window sizes, each with the rectangle
 * expected, runs through one parameterised test that compares position and size exactly and then
 * checks that the rectangle stays inside the window.
 */
#include "engine/platform/canvas_fit.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct FitCase {
    const char* name;
    int w, h;
    CanvasRect expected;
};

class FitCanvasTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitCanvasTest, PortraitCanvasIsCentredWithBars) {
    const FitCase& c = GetParam();
    CanvasRect r = FitCanvas(c.w, c.h);
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
    // A window without a usable size still gets a 1x1 canvas, so the limit is raised to 1 as well.
    EXPECT_LE(r.x + r.width, std::max(c.w, 1));
    EXPECT_LE(r.y + r.height, std::max(c.h, 1));
}

// At 1000x960 the height limits: 960 * 9 / 16 = 540 wide, leaving (1000 - 540) / 2 = 230 on each
// side. At 1921x1080 the width 607.5 becomes 608 and the odd 1313 left over gives x = 656.
INSTANTIATE_TEST_SUITE_P(Windows, FitCanvasTest,
                         ::testing::Values(FitCase{"exact", 540, 960, {0, 0, 540, 960}},
                                           FitCase{"wideHasSideBars", 1000, 960, {230, 0, 540, 960}},
                                           FitCase{"tallHasTopAndBottomBars", 540, 1200, {0, 120, 540, 960}},
                                           FitCase{"highDpiDrawable", 1080, 1920, {0, 0, 1080, 1920}},
                                           FitCase{"landscapeDisplay", 1921, 1080, {656, 0, 608, 1080}},
                                           FitCase{"onePixelIsNeverEmpty", 1, 1, {0, 0, 1, 1}},
                                           FitCase{"noSizeIsNeverEmpty", 0, -5, {0, 0, 1, 1}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
