/*
 * Checks the form of the ad key and unit ids before the networks use them. CheckedAdsSettings
 * works on its own copy and empties each malformed value, so later code needs only one test, for
 * empty, to know that a value is unusable. The checks cover length and characters, not whether a
 * network knows the id.
 */
#include "game/ads/ads_settings.h"

#include <cctype>

#include "engine/log/log.h"

namespace game {

bool IsValidSdkKey(const std::string& key) {
    if (key.size() != 86) return false;
    // Read as unsigned char because the <cctype> functions are undefined for negative values.
    for (unsigned char c : key)
        if (!std::isalnum(c) && c != '_' && c != '-') return false;
    return true;
}

bool IsValidMediationUnitId(const std::string& id) {
    if (id.size() != 16) return false;
    for (unsigned char c : id)
        if (!std::isxdigit(c)) return false;
    return true;
}

bool IsValidSecondNetworkUnitId(const std::string& id) {
    if (id.size() != 38) return false;
    // Two runs of digits, 16 then 10, the last at the end, joined by other printable text.
    size_t i = id.size();
    // Read from the end: 38 characters less 10 digits, 1 separator and 16 digits leave 11 in
    // front.
    int unitDigits = 0;
    while (i > 0 && std::isdigit(static_cast<unsigned char>(id[i - 1]))) --i, ++unitDigits;
    // The whole run is counted, so 11 digits fail just as 9 do.
    if (unitDigits != 10 || i == 0) return false;
    // Cannot be a digit, as the loop above stopped on it.
    --i;  // the separator
    int publisherDigits = 0;
    while (i > 0 && std::isdigit(static_cast<unsigned char>(id[i - 1]))) --i, ++publisherDigits;
    if (publisherDigits != 16) return false;
    for (size_t k = 0; k < i; ++k)
        if (!std::isgraph(static_cast<unsigned char>(id[k]))) return false;
    return true;
}

namespace {

void Check(std::string& value, bool (*valid)(const std::string&), const char* name) {
    if (value.empty()) {
        engine::Log().info("ads: no {} in the settings; that format is off", name);
    } else if (!valid(value)) {
        // The log names the setting but does not print its value.
        engine::Log().warn("ads: the settings' {} is not in its network's form; that format is off", name);
        value.clear();
    }
}

}  // namespace

AdsSettings CheckedAdsSettings(AdsSettings s) {
    Check(s.sdkKey, IsValidSdkKey, "ads SDK key");
    Check(s.bannerUnitId, IsValidMediationUnitId, "banner unit id");
    Check(s.interstitialUnitId, IsValidMediationUnitId, "interstitial unit id");
    Check(s.rewardedUnitId, IsValidMediationUnitId, "rewarded unit id");
    Check(s.mrecUnitId, IsValidMediationUnitId, "MREC unit id");
    Check(s.secondInterstitialUnitId, IsValidSecondNetworkUnitId, "second network interstitial unit id");
    Check(s.secondRewardedUnitId, IsValidSecondNetworkUnitId, "second network rewarded unit id");
    return s;
}

}  // namespace game
