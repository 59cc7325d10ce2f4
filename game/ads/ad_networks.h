#pragma once
#include "engine/core/subsystem.h"
#include "game/ads/ads_settings.h"
#include "sdk/ads/mediation_sdk.h"
#include "sdk/ads/second_network_sdk.h"

namespace game {

// The two stand-in ad networks of a world, ticked on the main thread at the start of each
// frame with real time, and the checked settings they are configured with.
class AdNetworks : public engine::Subsystem {
public:
    explicit AdNetworks(engine::World& world);

    sdk::ads::MediationSdk mediation;
    sdk::ads::SecondNetworkSdk second;
    AdsSettings settings;

    // Settings, house-ad inventory and surface for both networks.
    void Configure(AdsSettings adsSettings);
    void SetSurface(sdk::ads::AdSurface* surface);
    void SetInventory(const std::vector<sdk::ads::HouseCreative>& creatives);

    void PreUpdate() override;
};

}  // namespace game
