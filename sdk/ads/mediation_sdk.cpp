/*
 * Wires four ad units to one shared core and funnels their paid impressions into a single signal.
 * Initialisation is a request like the loads, answered from the core's queue in a later tick.
 */
#include "sdk/ads/mediation_sdk.h"

#include "engine/log/log.h"

namespace sdk::ads {

MediationSdk::MediationSdk(NetworkProfile profile, uint64_t seed)
    : core_(std::move(profile), seed),
      interstitial(core_, AdFormat::Interstitial, "ads.interstitial"),
      rewarded(core_, AdFormat::Rewarded, "ads.rewarded"),
      banner(core_, AdFormat::Banner, "ads.banner"),
      mrec(core_, AdFormat::Mrec, "ads.mrec") {
    // The handlers capture `this` and the units refer to core_, so the object must stay at one
    // address.
    auto pay = [this](const AdImpression& paid) { revenuePaid.Emit(paid); };
    interstitial.onRevenue = pay;
    rewarded.onRevenue = pay;
    banner.onRevenue = pay;
    mrec.onRevenue = pay;
}

void MediationSdk::InitializeSdk() {
    if (initialized_ || initializing_) return;
    // Neither flag is set yet, so a call made after a key arrives can still initialise.
    if (sdkKey_.empty()) {
        engine::Log().warn("ads: no SDK key in the settings; the ad network stays off");
        return;
    }
    initializing_ = true;
    core_.Answer(
        "ads.init", core_.profile().loadLatency,
        [this] {
            // Cleared on failure too, which allows another attempt. A doubled success stops at the
            // next check and emits once.
            initializing_ = false;
            if (initialized_) return;
            initialized_ = true;
            initialized.Emit();
        },
        [this](const AdError& error) {
            initializing_ = false;
            engine::Log().warn("ads: the ad network did not initialise ({} {})", error.code, error.message);
        });
}

}  // namespace sdk::ads
