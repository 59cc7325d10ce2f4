#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/ads/ad_network_core.h"

namespace sdk::ads {

struct Reward {
    double amount = 1;
    std::string type = "coins";
};

// A full-screen ad object of the second network (app-open, interstitial or rewarded), in the
// shape that network hands out: loaded once, shown once, then destroyed.
class SecondFullScreenAd {
public:
    SecondFullScreenAd(AdNetworkCore& core, AdFormat format, std::string unitId, HouseCreative creative,
                       std::string operationPrefix);

    std::function<void(int64_t valueMicros, const std::string& currency)> OnAdPaid;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;

    // Not shown yet and not destroyed.
    bool CanShowAd() const { return !shown_ && !destroyed_; }
    // `onReward` only for rewarded ads, called when the card was watched to the end.
    void Show(std::function<void(const Reward&)> onReward = {});
    void Destroy() { destroyed_ = true; }
    std::string ResponseInfo() const;
    AdFormat format() const { return format_; }

private:
    void Fire(const std::function<void()>& handler);

    AdNetworkCore& core_;
    AdFormat format_;
    std::string unitId_;
    HouseCreative creative_;
    std::string prefix_;
    bool shown_ = false;
    bool destroyed_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A native ad: texts and pictures the game draws in its own view.
struct NativeAd {
    std::string headline;
    std::string callToAction;
    std::string advertiser;
    std::string target;                // "CATEGORY/MODEL" the ad promotes
    std::string picture;               // the promoted model's picture, for the icon
    std::vector<uint8_t> iconRgba;     // a generated 64x64 icon, when no picture is used
    int iconSize = 64;
    std::vector<std::string> registered;  // the view's elements that take clicks
    int clicks = 0;
};

// Stand-in for the second ad network: app-open, interstitial, rewarded and native ads,
// loaded on request with a completion that carries the ad or an error.
class SecondNetworkSdk {
public:
    using FullScreenLoaded = std::function<void(std::shared_ptr<SecondFullScreenAd>, std::optional<AdError>)>;

    SecondNetworkSdk(NetworkProfile profile, uint64_t seed);

    AdNetworkCore& core() { return core_; }
    void Tick(double realNow) { core_.Tick(realNow); }

    // A fault plan that fails with code 0 and no text answers with neither ad nor error, as
    // the real network sometimes does.
    void LoadAppOpen(const std::string& unitId, FullScreenLoaded done);
    void LoadInterstitial(const std::string& unitId, FullScreenLoaded done);
    void LoadRewarded(const std::string& unitId, FullScreenLoaded done);
    void LoadNative(const std::string& unitId, std::function<void(std::shared_ptr<NativeAd>)> loaded,
                    std::function<void(const AdError&)> failed);
    int loadsRequested() const { return loadsRequested_; }

private:
    void LoadFullScreen(AdFormat format, const std::string& unitId, const char* prefix, FullScreenLoaded done);

    AdNetworkCore core_;
    int loadsRequested_ = 0;
};

// A friendly round icon in the colours of a headline, so each native ad looks its own.
std::vector<uint8_t> GenerateIcon(const std::string& seedText, int size);

}  // namespace sdk::ads
