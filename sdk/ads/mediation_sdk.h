#pragma once
#include <string>

#include "engine/core/signal.h"
#include "sdk/ads/ad_network_core.h"
#include "sdk/ads/full_screen_unit.h"
#include "sdk/ads/placed_unit.h"

namespace sdk::ads {

// Stand-in for the ad mediation network: it initialises, loads and shows interstitials,
// rewarded videos, a banner and an MREC with latency, fill rate, expiry and revenue, and
// draws them as house ads on the game's surface. Nothing leaves the machine.
class MediationSdk {
    AdNetworkCore core_;  // first: the units below are built on it

public:
    MediationSdk(NetworkProfile profile, uint64_t seed);

    AdNetworkCore& core() { return core_; }
    void Tick(double realNow) { core_.Tick(realNow); }

    void SetSdkKey(std::string key) { sdkKey_ = std::move(key); }
    void SetUserId(std::string id) { userId_ = std::move(id); }
    const std::string& userId() const { return userId_; }
    // Answers through `initialized` at a later tick; a missing key never initialises.
    void InitializeSdk();
    bool IsInitialized() const { return initialized_; }
    engine::Signal<> initialized;

    FullScreenUnit interstitial;
    FullScreenUnit rewarded;
    PlacedUnit banner;
    PlacedUnit mrec;
    // Every paid impression of every format.
    engine::Signal<const AdImpression&> revenuePaid;

private:
    std::string sdkKey_;
    std::string userId_;
    bool initialized_ = false;
    bool initializing_ = false;
};

}  // namespace sdk::ads
