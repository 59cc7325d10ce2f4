#include "game/ads/interstitial_capping.h"

#include <gtest/gtest.h>

namespace game {
namespace {

struct CappingCase {
    float now, timeClose, capping, special;
    bool ignore, specialFlag, passes;
};

TEST(InterstitialCapping, EitherSideOfEachThreshold) {
    const CappingCase cases[] = {
        {0, -999, 30, 10, false, false, true},     // the first request of a run
        {39.9f, 10, 30, 10, false, false, false},  // just inside the normal period
        {40, 10, 30, 10, false, false, true},      // exactly at its end
        {19.9f, 10, 30, 10, false, true, false},   // special, just inside the special period
        {20, 10, 30, 10, false, true, true},       // special, at its end
        {20, 10, 30, 10, false, false, false},     // the same time without the flag
        {11, 10, 30, 10, true, false, true},       // ignored
        {5, 10, 30, 10, false, true, false},       // before the close time itself
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PassesCapping(c.now, c.timeClose, c.capping, c.special, c.ignore, c.specialFlag), c.passes)
            << "now " << c.now << " close " << c.timeClose << " special " << c.specialFlag;
    }
}

TEST(InterstitialCapping, BackOffDoublesUpToSixtyFour) {
    const double expected[] = {1, 2, 4, 8, 16, 32, 64, 64, 64};
    for (int n = 0; n < 9; ++n) EXPECT_DOUBLE_EQ(RetryDelaySeconds(n), expected[n]) << n;
    EXPECT_DOUBLE_EQ(RetryDelaySeconds(1000), 64);
}

}  // namespace
}  // namespace game
