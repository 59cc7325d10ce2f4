// Interstitials and rewarded videos of the ads manager: loading with back-off, capping,
// showing, and the continuation that hands control back.
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/ads/ad_networks.h"
#include "game/ads/ads_manager.h"
#include "game/ads/interstitial_capping.h"
#include "game/gameplay/game_play_controller.h"
#include "game/services/services.h"

namespace game {

// Both limits are read from the remote values on each call, so a changed value counts from the
// next request.
bool AdsManager::PassesCappingNow(bool ignoreCapping, bool special) const {
    const RemoteValues& remote = Remote();
    return PassesCapping(Now(), _timeCloseIntersAds, float(remote.inter_ad_capping_time()),
                         float(remote.special_inter_ad_capping_time()), ignoreCapping, special);
}

void AdsManager::ScheduleLoadInterstitial(double seconds) {
    // One pending reload at most: the newest schedule replaces the older, so the 0.5 seconds after
    // an ad ends also cut short a longer back-off.
    CancelInvoke(interstitialReload_);
    interstitialReload_ = Invoke([this] { LoadInterstitial(); }, seconds);
}

void AdsManager::ScheduleLoadRewarded(double seconds) {
    CancelInvoke(rewardedReload_);
    rewardedReload_ = Invoke([this] { LoadRewardedAd(); }, seconds);
}

// --- interstitial

void AdsManager::InitializeInterstitialAds() {
    // Handlers go in before the first load, so its result is counted and a failure gets its retry.
    ConnectInterstitial();
    LoadInterstitial();
}

void AdsManager::ConnectInterstitial() {
    auto& s = Sdk().interstitial.signals;
    unitConnections_.push_back(s.loaded.Connect([this](const std::string&) {
        _interstitialRetryAttempt = 0;
        Note("inters_loaded");
    }));
    errorConnections_.push_back(s.loadFailed.Connect([this](const std::string&, const sdk::ads::AdError& e) {
        // Counts failures in a row: after three the delay is computed for attempt 3, and one
        // successful load puts the count back to 0.
        ++_interstitialRetryAttempt;
        Note("inters_load_failed " + e.message);
        ScheduleLoadInterstitial(RetryDelaySeconds(_interstitialRetryAttempt));
    }));
    unitConnections_.push_back(s.displayed.Connect([this](const std::string&) {
        // From here the ad may stay up as long as it likes; the timeout covers only the wait for
        // it to appear.
        interstitialDisplayed_ = true;
        CancelInvoke(showWatchdog_);
        Event("fb_inters_displayed", "v1_af_inters_displayed");
    }));
    errorConnections_.push_back(s.displayFailed.Connect([this](const std::string&, const sdk::ads::AdError& e) {
        Note("inters_display_failed " + e.message);
        // A failed display still hands control back, but leaves the capping time alone because the
        // player saw no ad.
        EndInterstitial(false);
    }));
    unitConnections_.push_back(s.clicked.Connect([this](const std::string&) { Note("inters_clicked"); }));
    unitConnections_.push_back(s.hidden.Connect([this](const std::string&) { EndInterstitial(true); }));
}

// Every ending of a shown interstitial: the continuation once, the session released, a reload.
void AdsManager::EndInterstitial(bool closed) {
    // Cancelled first, or a timer left from this show could end the next one.
    CancelInvoke(showWatchdog_);
    interstitialDisplayed_ = false;
    // Only an ending that finds a continuation counts as the end of a request. If the timeout
    // fires at 10 seconds and the ad is hidden at 40, the second ending runs nothing and leaves
    // the capping time alone; it just allows app-open ads and reloads.
    if (auto done = std::move(_callBackInters)) {
        // A moved-from std::function is not guaranteed to be empty. It is cleared before done()
        // runs, so the continuation cannot run twice and a new request made inside it finds the
        // slot free.
        _callBackInters = nullptr;
        if (closed) {
            _timeCloseIntersAds = Now();
            if (GamePlayController* session = GamePlayController::I()) session->isLockButton = false;
        }
        SetPauseAutoFill(false);
        done();
    }
    _isCanShowAOAWhenBackToGame = true;
    ScheduleLoadInterstitial(0.5);
}

void AdsManager::LoadInterstitial() {
    engine::Log().info("Load Full Ads");
    sdk::ads::MediationSdk& sdk = Sdk();
    // Callers may ask at any time: before the SDK is ready, without a unit id or with an ad
    // already loaded, the call ends without a request.
    if (!sdk.IsInitialized() || sdk.interstitial.unitId().empty()) return;
    if (sdk.interstitial.IsReady()) {
        engine::Log().info("Load Full Ads - AdsIsReady - Not Load");
        return;
    }
    sdk.interstitial.Load();
}

void AdsManager::ShowInterstitial(std::function<void()> actionDone, std::string_view, bool ignoreCapping,
                                  bool isSpecialCapping) {
    Event("fb_inters_call_show", "v1_af_inters_call_show");
    // Held false while the ad is up, so that returning from it to the game does not put an
    // app-open ad on top. Each path that shows nothing sets it back; a real show leaves that to
    // EndInterstitial.
    _isCanShowAOAWhenBackToGame = false;
    // Control always comes back at a later frame, never inside this call.
    auto handBack = [this](std::function<void()> fn) {
        if (fn) Services::Of(world()).nextFrame().Post(std::move(fn));
    };
    if (!PassesCappingNow(ignoreCapping, isSpecialCapping) || IsNoAds()) {
        engine::Log().info("miss time");
        _isCanShowAOAWhenBackToGame = true;
        SetPauseAutoFill(false);
        handBack(std::move(actionDone));
        return;
    }
    SetPauseAutoFill(true);
    Event("fb_inters_passed_capping_time", "v1_af_inters_passed_capping_time");
    // With no ad loaded, the flow goes on at once and the load serves a later request. The
    // continuation is posted before ShowIntersFake posts its panel, so the panel covers the screen
    // the continuation led to.
    if (!Sdk().interstitial.IsReady()) {
        LoadInterstitial();
        _isCanShowAOAWhenBackToGame = true;
        engine::Log().info("ad not ready");
        SetPauseAutoFill(false);
        handBack(std::move(actionDone));
        ShowIntersFake();
        return;
    }
    Event("fb_inters_available", "v1_af_inters_available");
    engine::Log().info("ad ready, show ad");
    if (_callBackInters) {
        // A show is already under way: this request gets its answer now, the first keeps its own.
        SetPauseAutoFill(true);
        handBack(std::move(actionDone));
        return;
    }
    // A null continuation becomes an empty function, because a filled slot is what marks a show as
    // under way: the check above, the timeout and EndInterstitial all test it.
    _callBackInters = actionDone ? std::move(actionDone) : [] {};
    interstitialDisplayed_ = false;
    // A network that never answers must not keep the game waiting for good.
    showWatchdog_ = world().delayedCalls().After(
        kShowAnswerTimeout,
        [this] {
            // Both tests matter: an ad already on screen must not be cut off, and a request that
            // has ended must not be ended again.
            if (!interstitialDisplayed_ && _callBackInters) {
                engine::Log().warn("ads: the interstitial did not answer; going on without it");
                EndInterstitial(false);
            }
        },
        id(), true);
    // Called after the continuation and the timer are in place, since the network may answer
    // inside this call.
    Sdk().interstitial.Show();
    // A special request counts from the moment of showing: shown at 100 and closed at 130, the
    // time is 100 at first and 130 after the close. If the display fails later, it stays at 100.
    if (isSpecialCapping) _timeCloseIntersAds = Now();
}

bool AdsManager::IsReadyToShowInterstitail(bool ignoreCapping, bool ignoreSpecialCapping) {
    // Asking changes nothing about app-open ads: the flag is left as it was found.
    if (!PassesCappingNow(ignoreCapping, ignoreSpecialCapping) || IsNoAds()) return false;
    // A loaded MREC counts as ready because ShowInterstitial falls back to the fake interstitial
    // when no real one is loaded.
    if (Sdk().interstitial.IsReady() || _isMrecLoaded) return true;
    LoadInterstitial();
    return false;
}

// --- rewarded

void AdsManager::InitializeRewardedAds() {
    ConnectRewarded();
    ScheduleLoadRewarded(0.5);
}

void AdsManager::ConnectRewarded() {
    auto& s = Sdk().rewarded.signals;
    unitConnections_.push_back(s.loaded.Connect([this](const std::string&) {
        engine::Log().info("Rewarded ad loaded");
        _rewardedRetryAttempt = 0;
        Note("rewarded_loaded");
    }));
    errorConnections_.push_back(s.loadFailed.Connect([this](const std::string&, const sdk::ads::AdError& e) {
        ++_rewardedRetryAttempt;
        Note("rewarded_load_failed " + e.message);
        ScheduleLoadRewarded(RetryDelaySeconds(_rewardedRetryAttempt));
    }));
    unitConnections_.push_back(s.displayed.Connect([this](const std::string&) { Event("", "af_rewarded_ad_displayed"); }));
    errorConnections_.push_back(s.displayFailed.Connect([this](const std::string&, const sdk::ads::AdError& e) {
        Note("rewarded_display_failed " + e.message);
        // The reward is dropped without being run, since no video was seen.
        _callBackReward = nullptr;
        ScheduleLoadRewarded(0.5);
        _isCanShowAOAWhenBackToGame = true;
    }));
    unitConnections_.push_back(s.clicked.Connect([](const std::string&) { engine::Log().info("Rewarded ad clicked"); }));
    unitConnections_.push_back(s.rewardReceived.Connect([this](const std::string&) {
        // One reward per request, however often the network reports it.
        auto reward = std::move(_callBackReward);
        // Emptied before the reward runs, so a second report finds nothing to pay out.
        _callBackReward = nullptr;
        if (reward) reward();
        _isCanShowAOAWhenBackToGame = true;
        Event("", "af_rewarded_ad_completed");
    }));
    unitConnections_.push_back(s.hidden.Connect([this](const std::string&) {
        // Closing the video early forfeits the reward. A reward has to be reported before this
        // signal; one reported after it finds the slot empty.
        _callBackReward = nullptr;
        // A rewarded video counts as a full-screen ad for the capping, so an interstitial does not
        // follow right behind it unless the request ignores capping.
        _timeCloseIntersAds = Now();
        ScheduleLoadRewarded(0.5);
        _isCanShowAOAWhenBackToGame = true;
        Note("rewarded_hidden");
    }));
}

void AdsManager::LoadRewardedAd() {
    sdk::ads::MediationSdk& sdk = Sdk();
    if (!sdk.IsInitialized() || sdk.rewarded.unitId().empty()) return;
    if (sdk.rewarded.IsReady()) return;
    sdk.rewarded.Load();
}

bool AdsManager::AdsRewardedRedy() const { return Sdk().rewarded.IsReady(); }

void AdsManager::ShowRewarded(std::function<void()> actionDone, std::string_view) {
    Event("", "af_rewarded_call_show");
    // Leaves before the continuation is stored, so a request with no video ready is forgotten and
    // cannot be paid by a later one.
    if (!Sdk().rewarded.IsReady()) return;  // nothing shown: the app-open flag stays as it was
    _isCanShowAOAWhenBackToGame = false;
    Event("", "af_rewarded_available");
    // Stored before Show, so a result reported inside that call finds it.
    _callBackReward = std::move(actionDone);
    Sdk().rewarded.Show();
}

}  // namespace game
