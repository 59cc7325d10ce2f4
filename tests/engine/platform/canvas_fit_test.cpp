#include "engine/platform/canvas_fit.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

struct FitCase {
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
    EXPECT_LE(r.x + r.width, std::max(c.w, 1));
    EXPECT_LE(r.y + r.height, std::max(c.h, 1));
}

INSTANTIATE_TEST_SUITE_P(Windows, FitCanvasTest,
                         ::testing::Values(FitCase{540, 960, {0, 0, 540, 960}},      // exact
                                           FitCase{1000, 960, {230, 0, 540, 960}},   // wide: side bars
                                           FitCase{540, 1200, {0, 120, 540, 960}},   // tall: top and bottom bars
                                           FitCase{1080, 1920, {0, 0, 1080, 1920}},  // high-DPI drawable
                                           FitCase{1921, 1080, {656, 0, 608, 1080}},
                                           FitCase{1, 1, {0, 0, 1, 1}},              // never empty
                                           FitCase{0, -5, {0, 0, 1, 1}}));

}  // namespace
}  // namespace engine
