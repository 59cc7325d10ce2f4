/*
 * Gathers the ad layer's state into one JSON object by reading the mediation network, the ad
 * managers and the house-ad surface, without changing any of them. The ads manager must exist for
 * there to be a dump; the app-open manager and the surface are optional.
 */
#include "game/ads/ads_dump.h"

#include "engine/core/world.h"
#include "game/ads/ad_networks.h"
#include "game/ads/ads_manager.h"
#include "game/ads/aoa_manager.h"
#include "game/ads/house_ad_surface.h"

namespace game {

nlohmann::ordered_json DumpAds(engine::World& world) {
    using Json = nlohmann::ordered_json;
    AdsManager* ads = world.FindObjectOfType<AdsManager>(true);
    if (!ads) return nullptr;
    AdNetworks& networks = world.Get<AdNetworks>();
    auto& sdk = networks.mediation;
    // The ordered type keeps keys as inserted, so the order of the statements below is the order
    // of the output.
    Json out;
    out["initialized"] = sdk.IsInitialized();
    out["interstitial"] = sdk::ads::FullScreenUnit::StateName(sdk.interstitial.state());
    out["rewarded"] = sdk::ads::FullScreenUnit::StateName(sdk.rewarded.state());
    out["banner"] = Json{{"loaded", sdk.banner.isLoaded()}, {"shown", sdk.banner.visible()}};
    // Loaded comes from the manager here but shown from the network, unlike the banner, where both
    // come from the network.
    out["mrec"] = Json{{"loaded", ads->isMrecLoaded()}, {"shown", sdk.mrec.visible()}};
    // With no app-open manager the entry is still written, as not loaded and shown 0 times.
    const AOAManager* aoa = AOAManager::I();
    out["appOpen"] = Json{{"loaded", aoa && aoa->hasAd()}, {"shownThisRun", aoa ? aoa->shownThisRun() : 0}};
    out["timeCloseIntersAds"] = ads->timeCloseIntersAds();
    out["noAds"] = ads->IsNoAds();
    out["countOpenGame"] = ads->CountOpenGame();
    out["canShowAppOpen"] = ads->IsCanShowAOA();
    out["loop"] = ads->isLoopRunning();
    out["fakeInterstitial"] = ads->isFakeIntersOpen();
    out["retries"] = Json{{"interstitial", ads->interstitialRetryAttempt()},
                          {"rewarded", ads->rewardedRetryAttempt()},
                          {"banner", ads->bannerRetryAttempt()}};
    if (const HouseAdSurface* surface = world.FindObjectOfType<HouseAdSurface>(true)) {
        // With a surface but no card on screen, "card" is written as null; with no surface, both
        // "card" and "clicks" are left out.
        Json card = nullptr;
        if (surface->cardShown()) {
            card = Json{{"format", std::string(sdk::ads::FormatName(surface->cardFormat()))},
                        {"promotes", surface->cardTarget()},
                        {"secondsLeft", surface->cardSecondsLeft()},
                        {"closable", surface->closeShown()}};
        }
        out["card"] = std::move(card);
        out["clicks"] = surface->clicks();
    }
    out["events"] = ads->lastEvents();
    return out;
}

}  // namespace game
