/*
 * Owns the set-up and ticking of two networks: surface and inventory go to both alike, while the
 * key and unit ids in Configure go to the mediation network.
 */
#include "game/ads/ad_networks.h"

#include "engine/core/world.h"

namespace game {

namespace {

sdk::ads::NetworkProfile SecondProfile() {
    sdk::ads::NetworkProfile p;
    p.name = "HouseAds2";
    p.loadLatency = 0.6;
    p.expirySeconds = 4 * 3600;
    return p;
}

}  // namespace

AdNetworks::AdNetworks(engine::World& world)
    : Subsystem(world), mediation(sdk::ads::NetworkProfile{}, 17), second(SecondProfile(), 29) {}

void AdNetworks::Configure(AdsSettings adsSettings) {
    // The checked copy is stored first, so what the lines below hand on has already been through
    // the check.
    settings = CheckedAdsSettings(std::move(adsSettings));
    mediation.SetSdkKey(settings.sdkKey);
    mediation.interstitial.SetUnitId(settings.interstitialUnitId);
    mediation.rewarded.SetUnitId(settings.rewardedUnitId);
}

void AdNetworks::SetSurface(sdk::ads::AdSurface* surface) {
    mediation.core().SetSurface(surface);
    second.core().SetSurface(surface);
}

void AdNetworks::SetInventory(const std::vector<sdk::ads::HouseCreative>& creatives) {
    mediation.core().SetInventory(creatives);
    second.core().SetInventory(creatives);
}

void AdNetworks::PreUpdate() {
    // One clock reading serves both networks, so they see the same time within a frame.
    const double now = world().clock().realtimeSinceStartup();
    mediation.Tick(now);
    second.Tick(now);
}

}  // namespace game
