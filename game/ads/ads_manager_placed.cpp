// Banner and MREC of the ads manager.
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "game/ads/ad_networks.h"
#include "game/ads/ads_manager.h"
#include "game/ads/interstitial_capping.h"

namespace game {

void AdsManager::InitializeBannerAds() {
    sdk::ads::PlacedUnit& banner = Sdk().banner;
    // Start-up, TryInitAndRequestAd and each retry come through here; without this guard every
    // pass would add handlers, and one failure would be counted several times.
    if (!bannerHandlersRegistered_) {
        bannerHandlersRegistered_ = true;
        unitConnections_.push_back(banner.loaded.Connect([this](const std::string& unit) {
            _bannerRetryAttempt = 0;
            engine::Log().info("Banner Loaded:{}", unit);
            Note("banner_loaded");
        }));
        errorConnections_.push_back(banner.loadFailed.Connect([this](const std::string&, const sdk::ads::AdError& e) {
            ++_bannerRetryAttempt;
            Note("banner_load_failed " + e.message);
            CancelInvoke(bannerSetUp_);
            // The retry goes through the whole set-up again, so the 0.5 seconds below are added to
            // the back-off delay.
            bannerSetUp_ = Invoke([this] { InitializeBannerAds(); }, RetryDelaySeconds(_bannerRetryAttempt));
        }));
    }
    // Retry and set-up share one timer, so calls close together collapse: two within half a second
    // give a single LoadBanner, 0.5 seconds after the second.
    CancelInvoke(bannerSetUp_);
    bannerSetUp_ = Invoke([this] { LoadBanner(); }, 0.5);
}

void AdsManager::LoadBanner() {
    const AdNetworks& networks = world().Get<AdNetworks>();
    // Tested when the timer fires, not when it was set, so an SDK that became ready in between is
    // used.
    if (!Sdk().IsInitialized() || networks.settings.bannerUnitId.empty()) return;
    sdk::ads::PlacedUnit& banner = Sdk().banner;
    banner.Create(networks.settings.bannerUnitId);  // replaces any banner made before
    // Applied on every call, because Create has just replaced the banner that carried the earlier
    // settings.
    banner.SetExtraParameter("adaptive_banner", "false");
    banner.SetBackgroundColor(0, 0, 0, 1);
    banner.SetWidth(world().Get<engine::Input>().screenSize().x);
    ShowBanner();
}

void AdsManager::ShowBanner() {
    // With ads removed, LoadBanner still creates the banner but it stays unshown.
    if (!IsNoAds()) Sdk().banner.Show();
}

// Does not look at the no-ads flag, since RemoveAds calls it after setting that flag.
void AdsManager::HideBanner() { Sdk().banner.Hide(); }

void AdsManager::InitializeMRecAds() {
    const AdNetworks& networks = world().Get<AdNetworks>();
    if (networks.settings.mrecUnitId.empty()) return;
    sdk::ads::PlacedUnit& mrec = Sdk().mrec;
    // Connects only before the first Create, so calling this again renews the MREC without a
    // second handler.
    if (!mrec.created()) {
        unitConnections_.push_back(mrec.loaded.Connect([this](const std::string&) {
            // Also opens the way for the fake interstitial, which does not show until this is set.
            _isMrecLoaded = true;
            Note("mrec_loaded");
        }));
    }
    mrec.Create(networks.settings.mrecUnitId);
}

void AdsManager::ShowMRec() {
    if (!IsNoAds()) Sdk().mrec.Show();
}

void AdsManager::HideMRec() { Sdk().mrec.Hide(); }

}  // namespace game
