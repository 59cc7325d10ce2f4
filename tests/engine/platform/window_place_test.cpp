#include "engine/platform/window_place.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

const WindowSize kMinimum{324, 576};
const DisplayArea kLeft{0, 0, 1920, 1050};
const DisplayArea kRight{1920, 0, 1280, 1000};

struct FitCase {
    const char* name;
    WindowPlace saved;
    std::vector<DisplayArea> displays;
    WindowPlace want;
    bool keepPosition;
};

class FitToDisplaysTest : public ::testing::TestWithParam<FitCase> {};

TEST_P(FitToDisplaysTest, KeepsWhatStillShowsAndNothingElse) {
    const FitCase& c = GetParam();
    RestoredPlace got = FitToDisplays(c.saved, c.displays, kMinimum);
    EXPECT_EQ(got.keepPosition, c.keepPosition);
    EXPECT_EQ(got.place.width, c.want.width);
    EXPECT_EQ(got.place.height, c.want.height);
    EXPECT_EQ(got.place.fullscreen, c.want.fullscreen);
    if (c.keepPosition) {
        EXPECT_EQ(got.place.x, c.want.x);
        EXPECT_EQ(got.place.y, c.want.y);
    }
}

void PrintTo(const FitCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(
    Places, FitToDisplaysTest,
    ::testing::Values(
        FitCase{"OnTheFirstDisplay", {100, 50, 540, 960, false}, {kLeft}, {100, 50, 540, 960, false}, true},
        FitCase{"OnTheSecondDisplay", {2000, 10, 540, 960, true}, {kLeft, kRight}, {2000, 10, 540, 960, true}, true},
        FitCase{"SecondDisplayUnplugged", {2000, 10, 540, 960, false}, {kLeft}, {0, 0, 540, 960, false}, false},
        FitCase{"FarAboveEveryDisplay", {100, -5000, 540, 960, false}, {kLeft, kRight}, {0, 0, 540, 960, false}, false},
        // Hanging off the left edge with most of its title bar still there: it stays.
        FitCase{"MostlyOffTheLeftEdge", {-400, 100, 540, 960, false}, {kLeft}, {-400, 100, 540, 960, false}, true},
        // Only a sliver of the top edge shows: nothing to grab it by.
        FitCase{"OnlyASliverShows", {1900, 100, 540, 960, false}, {kLeft}, {0, 0, 540, 960, false}, false},
        FitCase{"TooSmallGrowsToTheMinimum", {10, 10, 100, 90, false}, {kLeft}, {10, 10, 324, 576, false}, true},
        FitCase{"TallerThanAnyDisplayShrinks", {0, 0, 1200, 4000, false}, {kLeft, kRight}, {0, 0, 1200, 1050, false}, true},
        FitCase{"NoDisplaysKnown", {5, 5, 540, 960, false}, {}, {5, 5, 540, 960, false}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MinimumWindowForText, KeepsTheSmallestTextTwelvePixelsTall) {
    // 40 units of a 1080-wide canvas are 12 px once the canvas is 324 px wide.
    WindowSize size = MinimumWindowForText(40.0f);
    EXPECT_EQ(size.width, 324);
    EXPECT_EQ(size.height, 576);
    EXPECT_GE(40.0f * float(size.width) / 1080.0f, 12.0f);
    // Smaller text needs a larger window.
    EXPECT_GT(MinimumWindowForText(20.0f).width, size.width);
}

}  // namespace
}  // namespace engine
