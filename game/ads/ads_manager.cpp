/*
 * Brings the ad SDK up and keeps the small persistent facts the ad rules depend on. Awake
 * subscribes to the SDK's ready signal and then starts it; the answer arrives in OnSdkInitialized,
 * which hooks up revenue reporting before it sets up the formats enabled in `_typeAds`. The launch
 * count and no-ads flag live in PrefStore and the tutorial flag in SaveStore, read from there on
 * each call, so no cached copy can go stale. Ad events go to analytics and into a short in-memory
 * list.
 */
#include "game/ads/ads_manager.h"

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/net/network_reachability.h"
#include "engine/store/pref_store.h"
#include "engine/store/save_store.h"
#include "game/ads/ad_networks.h"
#include "game/ads/aoa_manager.h"
#include "game/ads/house_ad_surface.h"
#include "game/ads/interstitial_capping.h"
#include "game/data/persisted_keys.h"
#include "game/gameplay/game_play_controller.h"
#include "game/services/attribution_manager.h"
#include "game/services/services.h"

namespace game {

engine::Signal<bool>& AdsManager::OnPrepareShowLoopIntersAds() {
    static engine::Signal<bool> signal;
    return signal;
}

sdk::ads::MediationSdk& AdsManager::Sdk() const { return world().Get<AdNetworks>().mediation; }
RemoteValues& AdsManager::Remote() const { return Services::Of(world()).remote(); }
float AdsManager::Now() const { return float(clock().time()); }

void AdsManager::Note(std::string text) {
    lastEvents_.push_back(std::move(text));
    if (lastEvents_.size() > 20) lastEvents_.erase(lastEvents_.begin());
}

// An empty name skips that service. The note keeps the analytics name when there is one, so
// Event("", "af_rewarded_call_show") is noted under its attribution name.
void AdsManager::Event(std::string_view analytics, std::string_view attribution) {
    Analytics& a = Services::Of(world()).analytics();
    if (!attribution.empty()) a.LogAttributionEvent(attribution);
    if (!analytics.empty()) a.LogEvent(analytics);
    Note(std::string(!analytics.empty() ? analytics : attribution));
}

void AdsManager::SetPauseAutoFill(bool value) const {
    if (GamePlayController* session = GamePlayController::I()) session->isPauseAutoFill = value;
}

// --- creation and start-up

void AdsManager::Awake() {
    Singleton::Awake();
    // A second copy stops here; if it subscribed too, one ready signal would set up the formats
    // twice.
    if (Instance() != this) return;
    sdk::ads::MediationSdk& sdk = Sdk();
    // Connected before InitializeSdk, so a ready signal raised inside that call is not missed.
    sdkConnections_.push_back(sdk.initialized.Connect([this] { OnSdkInitialized(); }));
    sdk.InitializeSdk();
}

void AdsManager::Start() {
    _timeCloseIntersAds = -999.0f;
    // The count includes this launch, and ShowAOA's first-time path needs it above 1, so this must
    // run before that path is asked.
    SetCountOpenGame(CountOpenGame() + 1);
    // IsCanShowAOA reads this flag, which starts out false; set any later, the check below would
    // fail and no app-open ad would be preloaded.
    _isCanShowAOAWhenBackToGame = true;
    if (IsCanShowAOA())
        if (AOAManager* aoa = AOAManager::I()) aoa->LoadAd();
}

void AdsManager::OnDestroy() {
    sdkConnections_.clear();
    unitConnections_.clear();
    errorConnections_.clear();
    revenueConnection_.Disconnect();
    // The fake interstitial sets the time scale to 0; destroyed while it is open, the manager
    // would otherwise leave the clock stopped.
    if (fakeOpen_) clock().SetTimeScale(timeScaleBeforeFake_);
    Singleton::OnDestroy();
}

void AdsManager::OnSdkInitialized() {
    engine::Log().info("ads: the ad network is ready, loading the ad formats");
    Note("sdk_initialized");
    if (AttributionManager* attribution = AttributionManager::Instance()) attribution->Init();
    Initialize();
    // Each format is one bit: a `_typeAds` of 5 (Banner 1 + Rewarded 4) skips interstitials and
    // the MREC.
    if (_typeAds & Inters) InitializeInterstitialAds();
    if (_typeAds & Rewarded) InitializeRewardedAds();
    if (_typeAds & Banner) InitializeBannerAds();
    if (_typeAds & Mrec) InitializeMRecAds();
}

void AdsManager::Initialize() {
    // Keeps a repeated call from adding a second subscription, which would report each
    // impression's revenue twice.
    if (revenueConnection_.IsConnected()) return;
    revenueConnection_ = Sdk().revenuePaid.Connect([this](const sdk::ads::AdImpression& paid) { OnAdRevenuePaidEvent(paid); });
}

void AdsManager::OnAdRevenuePaidEvent(const sdk::ads::AdImpression& paid) {
    const AdNetworks& networks = world().Get<AdNetworks>();
    Services::Of(world()).analytics().LogEvent(
        "ad_impression", EventParams{{"ad_platform", networks.settings.revenuePlatform},
                                     {"ad_source", paid.networkName},
                                     {"ad_unit_name", paid.adUnitId},
                                     {"ad_format", std::string(sdk::ads::FormatName(paid.format))},
                                     {"value", fmt::format("{}", paid.revenue)},
                                     {"currency", "USD"}});
    Note("ad_impression");
}

// --- stores

int AdsManager::CountOpenGame() const {
    return world().Get<engine::PrefStore>().GetInt(PrefKeys::CountOpenGame, PrefDefaults::CountOpenGame);
}

void AdsManager::SetCountOpenGame(int value) {
    auto& prefs = world().Get<engine::PrefStore>();
    prefs.SetInt(PrefKeys::CountOpenGame, value);
    prefs.Save();
}

bool AdsManager::IsTutorial() const {
    return world().Get<engine::SaveStore>().Load<bool>(SaveKeys::IsTutorial, SaveDefaults::IsTutorial);
}

void AdsManager::SetIsTutorial(bool value) { world().Get<engine::SaveStore>().Save(SaveKeys::IsTutorial, value); }

bool AdsManager::IsNoAds() const {
    return world().Get<engine::PrefStore>().GetInt(PrefKeys::NoAds, PrefDefaults::NoAds) != 0;
}

void AdsManager::RemoveAds() {
    auto& prefs = world().Get<engine::PrefStore>();
    // The flag is stored before anything is hidden, so ShowBanner and ShowMRec already refuse from
    // here on. Rewarded videos stay available, as ShowRewarded does not read it.
    prefs.SetInt(PrefKeys::NoAds, 1);
    prefs.Save();  // a purchase must never be lost to a kill
    StopLoopIntersAds();
    HideBanner();
    HideMRec();
}

void AdsManager::ShowMessage(std::string_view msg) {
    engine::Log().info("toast: {}", msg);
    if (HouseAdSurface* surface = world().FindObjectOfType<HouseAdSurface>(true)) surface->ShowToast(std::string(msg));
}

// --- network

bool AdsManager::CheckInternet() const { return world().Get<engine::NetworkReachability>().isReachable(); }

void AdsManager::ReInitAdSdk() {
    if (CheckInternet() && !Sdk().IsInitialized()) Sdk().InitializeSdk();
}

void AdsManager::TryInitAndRequestAd() {
    // If the SDK is still starting, the two loads below return without effect and OnSdkInitialized
    // requests the formats once it is ready.
    ReInitAdSdk();
    LoadRewardedAd();
    LoadInterstitial();
    InitializeBannerAds();
}

}  // namespace game
