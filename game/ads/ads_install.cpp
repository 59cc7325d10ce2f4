/*
 * Assembles the ad layer of a world in order: the networks get settings, outcomes and inventory,
 * then a surface to draw on, and only then are the managers created and the ads manager put in the
 * service slot. The shorter overload fills the settings from the service settings and calls the
 * full one.
 */
#include "game/ads/ads_install.h"

#include "engine/core/world.h"
#include "game/ads/ad_networks.h"
#include "game/ads/ads_faults.h"
#include "game/ads/ads_manager.h"
#include "game/ads/aoa_manager.h"
#include "game/ads/house_ad_surface.h"
#include "game/ads/second_ads_manager.h"
#include "game/data/catalogue.h"
#include "game/services/services.h"

namespace game {

namespace {

// Makes one creative per model of every listed category, with a target of the form category/model;
// a category without models adds none.
std::vector<sdk::ads::HouseCreative> HouseAdsOf(const Catalogue& catalogue) {
    std::vector<sdk::ads::HouseCreative> out;
    for (const auto& [catergory, name] : catalogue.assetCatergory.Catergorys) {
        (void)name;
        for (const auto& [model, pictures] : catalogue.Config(catergory).AssetModels) {
            out.push_back({ModelLabel(model), pictures.SpriteModelFullColor,
                           std::string(ToString(catergory)) + "/" + std::string(ToString(model))});
        }
    }
    return out;
}

}  // namespace

AdsManager& InstallAds(engine::World& world, const AdsSettings& settings, const Catalogue* catalogue) {
    AdNetworks& networks = world.Get<AdNetworks>();
    networks.Configure(settings);
    networks.mediation.core().SetOutcomes(OutcomesFrom(Services::Of(world).faults()));
    networks.second.core().SetOutcomes(OutcomesFrom(Services::Of(world).faults()));
    // The catalogue may be null; the networks then keep whatever inventory they already have.
    if (catalogue) networks.SetInventory(HouseAdsOf(*catalogue));

    // Created before the managers because its fake panel and close button are handed to the ads
    // manager below.
    HouseAdSurface& surface = CreateHouseAdSurface(world);
    networks.SetSurface(&surface);

    engine::GameObject& go = world.CreateObject("Ads");
    world.DontDestroyOnLoad(go);
    go.AddComponent<AOAManager>();
    go.AddComponent<SecondAdsManager>();
    AdsManager& ads = go.AddComponent<AdsManager>();
    ads._panelIntersFake = surface.fakePanel;
    ads._btnCloseMrecFake = surface.fakeClose;
    // The surface keeps this callback, so it holds a handle: a close click after the manager is
    // destroyed does nothing.
    surface.onFakeClose = [handle = engine::Handle<AdsManager>(&ads)] {
        if (AdsManager* a = handle.Get()) a->CloseIntersFake_OnClick();
    };
    // Comes last, so the service slot receives a manager that already has its panel and close
    // button.
    Services::Of(world).adsSlot().Install(&ads);
    return ads;
}

AdsManager& InstallAds(engine::World& world, const Catalogue* catalogue) {
    const ServiceSettings::Ads& from = Services::Of(world).settings().ads;
    AdsSettings s;
    s.sdkKey = from.sdkKey;
    s.interstitialUnitId = from.interstitialUnit;
    s.rewardedUnitId = from.rewardedUnit;
    s.bannerUnitId = from.bannerUnit;
    s.mrecUnitId = from.mrecUnit;
    s.secondInterstitialUnitId = from.secondInterstitialUnit;
    s.secondRewardedUnitId = from.secondRewardedUnit;
    s.revenuePlatform = from.revenuePlatform;
    return InstallAds(world, s, catalogue);
}

}  // namespace game
