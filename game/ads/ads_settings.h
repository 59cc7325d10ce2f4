#pragma once
#include <string>

namespace game {

// The ad networks' keys and unit ids, as the settings file gives them. Each is checked for the
// form its network uses; one that is missing or malformed turns its format off.
struct AdsSettings {
    std::string sdkKey;            // 86 letters, digits, '_' or '-'
    std::string bannerUnitId;      // 16 hex digits each
    std::string interstitialUnitId;
    std::string rewardedUnitId;
    std::string mrecUnitId;
    std::string secondInterstitialUnitId;  // 38 characters: a 16- and a 10-digit number
    std::string secondRewardedUnitId;
    std::string revenuePlatform;   // "ad_platform" of the revenue event
};

bool IsValidSdkKey(const std::string& key);
bool IsValidMediationUnitId(const std::string& id);
bool IsValidSecondNetworkUnitId(const std::string& id);

// The settings with every malformed value emptied, one log line for each missing or dropped one.
AdsSettings CheckedAdsSettings(AdsSettings settings);

}  // namespace game
