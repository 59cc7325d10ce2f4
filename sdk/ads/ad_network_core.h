#pragma once
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/ads/ad_surface.h"
#include "sdk/ads/ad_types.h"

namespace sdk::ads {

// How one outside operation is to go this time (fault injection).
struct Outcome {
    enum class Kind { Normal, Fail, Never, Twice, Late };
    Kind kind = Kind::Normal;
    AdError error;           // with Fail
    double lateSeconds = 0;  // with Late, added to the network's own latency
};
// Asked once per operation ("ads.interstitial.load", ...); unset: everything goes normally.
using OutcomeSource = std::function<Outcome(std::string_view operation)>;

// What both stand-in networks share: answers delivered on the main thread at a later tick,
// fill decided by a seeded random, the house-ad inventory and the surface that draws cards.
class AdNetworkCore {
public:
    AdNetworkCore(NetworkProfile profile, uint64_t seed);

    void SetSurface(AdSurface* surface) { surface_ = surface; }
    AdSurface* surface() const { return surface_; }
    void SetOutcomes(OutcomeSource source) { outcomes_ = std::move(source); }
    void SetInventory(std::vector<HouseCreative> creatives) { inventory_ = std::move(creatives); }
    const NetworkProfile& profile() const { return profile_; }
    NetworkProfile& mutableProfile() { return profile_; }

    // Runs every answer that is due at `realNow` (seconds of real time). Answers queued
    // while this runs wait for the next tick, so none arrives inside its own request.
    void Tick(double realNow);
    double now() const { return now_; }
    size_t pendingAnswers() const { return queue_.size(); }

    // Schedules the answer to `operation` after `latency`: `ok` normally, `failed` when the
    // fault plan says fail; never, twice or late as it says.
    void Answer(std::string_view operation, double latency, std::function<void()> ok,
                std::function<void(const AdError&)> failed);
    // Whether a load gets an ad (the fill rate).
    bool Fills();
    // A full-screen card of this network's timings; rewarded cards pay after their watch time.
    AdSurface::FullScreenCard CardFor(AdFormat format, const HouseCreative& creative) const;
    // The next house ad to show; an empty creative when the inventory is empty.
    HouseCreative NextCreative();
    // How `operation` is to go this time, as the fault plan says.
    Outcome Decide(std::string_view operation) const;
    // Runs `fn` at the first tick at least `delay` seconds from now (never in this call).
    void After(double delay, std::function<void()> fn);
    void Later(std::function<void()> fn) { After(0, std::move(fn)); }

private:

    struct Pending {
        double due;
        uint64_t order;
        std::function<void()> fn;
    };
    NetworkProfile profile_;
    std::mt19937_64 rng_;
    AdSurface* surface_ = nullptr;
    OutcomeSource outcomes_;
    std::vector<HouseCreative> inventory_;
    size_t nextCreative_ = 0;
    std::vector<Pending> queue_;
    uint64_t nextOrder_ = 0;
    double now_ = 0;
    bool ticking_ = false;
};

}  // namespace sdk::ads
