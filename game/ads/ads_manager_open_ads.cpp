// App-open rules of the ads manager: whether one may show, the first-time and capping rules,
// and the return from the background.
#include <chrono>

#include "engine/core/world.h"
#include "game/ads/ads_manager.h"
#include "game/ads/aoa_manager.h"
#include "game/services/services.h"

namespace game {

namespace {
double SecondsBetween(AdsManager::UtcTime from, AdsManager::UtcTime to) {
    return std::chrono::duration<double>(to - from).count();
}
}  // namespace

bool AdsManager::IsCanShowAOA() const {
    // With no app-open unit the format is off: no loading screen waits for an ad that cannot come.
    return Remote().open_ad_on_off() && !IsNoAds() && _isCanShowAOAWhenBackToGame &&
           !Remote().OPEN_AD_UNIT_ID().empty();
}

void AdsManager::ShowAOA(bool isFirstTime) {
    AOAManager* aoa = AOAManager::I();
    if (!aoa) return;
    if (isFirstTime) {
        // The boot and the scene loads of one launch share one app-open ad.
        if (CountOpenGame() > 1 && !launchAdShown_) launchAdShown_ = aoa->ShowAd();
        return;
    }
    // Never closed yet: the capping rule passes.
    const bool capped = TimeCloseAOA &&
                        SecondsBetween(*TimeCloseAOA, world().wallClock().Now()) < double(Remote().open_ad_capping_time());
    if (!capped) aoa->ShowAd();
}

void AdsManager::OnApplicationPause(bool paused) {
    const UtcTime now = world().wallClock().Now();
    if (paused) {
        _timeStartPause = now;
        return;
    }
    if (!_timeStartPause) return;
    const double away = SecondsBetween(*_timeStartPause, now);
    _timeStartPause.reset();
    if (IsCanShowAOA() && away >= double(Remote().time_pause_to_show_AOA())) ShowAOA(false);
}

}  // namespace game
