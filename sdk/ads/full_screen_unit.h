#pragma once
#include <string>

#include "engine/core/signal.h"
#include "sdk/ads/ad_network_core.h"

namespace sdk::ads {

// The notifications of one full-screen ad unit, as a mediation network sends them.
struct FullScreenSignals {
    engine::Signal<const std::string&> loaded;
    engine::Signal<const std::string&, const AdError&> loadFailed;
    engine::Signal<const std::string&> displayed;
    engine::Signal<const std::string&, const AdError&> displayFailed;
    engine::Signal<const std::string&> clicked;
    engine::Signal<const std::string&> hidden;
    engine::Signal<const std::string&> rewardReceived;  // rewarded units only
};

// One interstitial or rewarded unit of the mediation stand-in: loading -> ready -> showing ->
// idle, with the network's latency, fill, expiry and fault plan.
class FullScreenUnit {
public:
    enum class State { Idle, Loading, Ready, Showing };

    FullScreenUnit(AdNetworkCore& core, AdFormat format, std::string operationPrefix);

    void SetUnitId(std::string id) { unitId_ = std::move(id); }
    const std::string& unitId() const { return unitId_; }
    void Load();
    // Ready and not expired (an expired ad is dropped and reported as a failed load).
    bool IsReady();
    void Show();
    State state() const { return state_; }
    static const char* StateName(State state);
    int impressions() const { return impressions_; }
    int clicks() const { return clicks_; }

    FullScreenSignals signals;
    // Paid impressions, reported when a card is displayed.
    std::function<void(const AdImpression&)> onRevenue;

private:
    // Delivers a notification of the card on screen as the show's fault plan says.
    void Notify(std::function<void()> fn);
    std::string Op(const char* what) const { return prefix_ + "." + what; }

    AdNetworkCore& core_;
    AdFormat format_;
    std::string prefix_;
    std::string unitId_;
    State state_ = State::Idle;
    double loadedAt_ = 0;
    HouseCreative creative_;
    Outcome showOutcome_;
    uint64_t showSerial_ = 0;
    int impressions_ = 0;
    int clicks_ = 0;
};

}  // namespace sdk::ads
