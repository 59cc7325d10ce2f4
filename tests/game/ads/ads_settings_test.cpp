/*
 * Checks the form of ad ids by length and by character set, and that CheckedAdsSettings blanks a
 * malformed id while keeping a valid one.
 */
#include "game/ads/ads_settings.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(AdsSettings, IdsMustHaveTheirNetworksForm) {
    const std::string key86(86, 'a');
    EXPECT_TRUE(IsValidSdkKey(key86));
    // 80 + 6 characters make the required 86, and the tail shows that a dash, an underscore,
    // capitals and digits are accepted.
    EXPECT_TRUE(IsValidSdkKey(std::string(80, 'a') + "-_A9z0"));
    EXPECT_FALSE(IsValidSdkKey(std::string(85, 'a')));
    EXPECT_FALSE(IsValidSdkKey(std::string(85, 'a') + "!"));

    EXPECT_TRUE(IsValidMediationUnitId("0123456789abcDEF"));
    EXPECT_FALSE(IsValidMediationUnitId("0123456789abcdeg"));
    EXPECT_FALSE(IsValidMediationUnitId("0123456789abcde"));

    EXPECT_TRUE(IsValidSecondNetworkUnitId("test-app-p-1234567890123456/1234567890"));
    // 15 and 11 digits instead of 16 and 10: the total length is right, so each group has to be
    // counted by itself.
    EXPECT_FALSE(IsValidSecondNetworkUnitId("test-app-p-123456789012345/12345678901"));
    EXPECT_FALSE(IsValidSecondNetworkUnitId("test-app-p-1234567890123456/123456789x"));
    EXPECT_FALSE(IsValidSecondNetworkUnitId(""));
}

TEST(AdsSettings, MalformedValuesTurnTheirFormatOff) {
    AdsSettings s;
    s.sdkKey = "short";
    s.bannerUnitId = "0123456789abcdef";
    // It has the right 16 characters, so it is refused for its letters and not for its length.
    s.interstitialUnitId = "nothex0123456789";
    const AdsSettings checked = CheckedAdsSettings(s);
    EXPECT_EQ(checked.sdkKey, "");
    EXPECT_EQ(checked.bannerUnitId, "0123456789abcdef");
    EXPECT_EQ(checked.interstitialUnitId, "");
}

}  // namespace
}  // namespace game
