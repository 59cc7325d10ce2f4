#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace sdk::ads {

enum class AdFormat { Interstitial, Rewarded, Banner, Mrec, AppOpen, Native };
std::string_view FormatName(AdFormat format);

struct AdError {
    int code = 0;
    std::string message;
};

// What a house ad promotes: one of the game's own models.
struct HouseCreative {
    std::string headline;  // the model's name, as a player reads it
    std::string picture;   // its coloured picture, an image path under the content folder
    std::string target;    // "CATEGORY/MODEL", opened when the card's button is pressed
};

// One paid impression, as the network reports it.
struct AdImpression {
    std::string networkName;
    std::string adUnitId;
    AdFormat format = AdFormat::Interstitial;
    double revenue = 0;  // in US dollars
};

// How a stand-in's network behaves. Latency is real time: ad networks do not stop when the
// game's time scale does.
struct NetworkProfile {
    std::string name = "HouseAds";
    float fillRate = 1.0f;           // share of loads that get an ad
    double loadLatency = 0.4;        // seconds from a load request to its answer
    double expirySeconds = 3600;     // a loaded ad is dropped after this
    double revenuePerImpression = 0.002;
    double rewardAfterSeconds = 5;   // how long a rewarded card must be watched
    double closableAfterSeconds = 3; // before a full-screen card shows its close button
};

}  // namespace sdk::ads
