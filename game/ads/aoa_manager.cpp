/*
 * Holds at most one app-open ad. A load drops the held ad, and its callback stores the new one
 * with an expiry time; ShowAd presents it while it is fresh and no other is showing, and its close
 * starts the next load. Callbacks reach the manager through a handle they resolve when they run,
 * so an answer that comes after its end does nothing.
 */
#include "game/ads/aoa_manager.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/time/wall_clock.h"
#include "game/ads/ad_networks.h"
#include "game/ads/ads_manager.h"
#include "game/services/services.h"

namespace game {

AOAManager::UtcTime AOAManager::NowUtc() const { return world().wallClock().Now(); }

void AOAManager::DestroyAd() {
    if (!_appOpenAd) return;
    engine::Log().info("Destroying app open ad.");
    _appOpenAd->Destroy();
    _appOpenAd.reset();
}

void AOAManager::LoadAd() {
    // The held ad goes first, so nothing can be shown until the callback delivers, nor when the
    // unit id is empty.
    DestroyAd();
    const std::string unit = Services::Of(world()).remote().OPEN_AD_UNIT_ID();
    if (unit.empty()) {
        engine::Log().info("ads: no app-open unit id; app-open ads are off");
        return;
    }
    engine::Log().info("Loading app open ad.");
    // Numbers each request. With loads 1 and 2 both under way, the answer to 1 finds loadSerial_
    // at 2 and is dropped, whichever comes first.
    const int serial = ++loadSerial_;
    const engine::Handle<AOAManager> self(this);
    world().Get<AdNetworks>().second.LoadAppOpen(
        unit, [self, serial](std::shared_ptr<sdk::ads::SecondFullScreenAd> ad, std::optional<sdk::ads::AdError> error) {
            AOAManager* me = self.Get();
            if (!me || serial != me->loadSerial_) return;  // gone, or a newer load replaced this one
            if (error) {
                engine::Log().error("App open ad failed to load an ad with error : {}", error->message);
                return;
            }
            if (!ad) {
                engine::Log().error("Unexpected error: App open ad load event fired with  null ad and null error.");
                return;
            }
            engine::Log().info("App open ad loaded with response : {}", ad->ResponseInfo());
            // Counted from the ad's arrival, not from the request: one that arrives at 10:00 UTC
            // can be shown until just before 14:00.
            me->_expireTime = me->NowUtc() + TIMEOUT;
            me->Attach(std::move(ad));
        });
}

// Needs a non-null ad, which LoadAd has checked. The handlers are set here, before ShowAd can
// present it.
void AOAManager::Attach(std::shared_ptr<sdk::ads::SecondFullScreenAd> ad) {
    _appOpenAd = std::move(ad);
    sdk::ads::SecondFullScreenAd& a = *_appOpenAd;
    const engine::Handle<AOAManager> self(this);
    a.OnAdPaid = [](int64_t micros, const std::string& currency) {
        engine::Log().info("App open ad paid {} {}.", micros, currency);
    };
    a.OnAdImpressionRecorded = [] { engine::Log().info("App open ad recorded an impression."); };
    a.OnAdClicked = [] { engine::Log().info("App open ad was clicked."); };
    a.OnAdFullScreenContentOpened = [] { engine::Log().info("App open ad full screen content opened."); };
    a.OnAdFullScreenContentClosed = [self] {
        engine::Log().info("App open ad full screen content closed.");
        AOAManager* me = self.Get();
        if (!me) return;
        me->showing_ = false;
        me->LoadAd();
        if (AdsManager* ads = AdsManager::Instance()) ads->TimeCloseAOA = me->NowUtc();
    };
    a.OnAdFullScreenContentFailed = [self](const sdk::ads::AdError& e) {
        engine::Log().error("App open ad failed to open full screen content with error : {}", e.message);
        // If the flag stayed set, ShowAd would refuse from then on.
        if (AOAManager* me = self.Get()) me->showing_ = false;
    };
}

bool AOAManager::ShowAd() {
    if (_appOpenAd && _appOpenAd->CanShowAd() && NowUtc() < _expireTime && !showing_) {
        engine::Log().info("Showing app open ad.");
        // Set before Show, so a failure reported from inside that call leaves the flag cleared.
        showing_ = true;
        ++shown_;
        _appOpenAd->Show();
        return true;
    }
    engine::Log().error("App open ad is not ready yet.");
    return false;
}

void AOAManager::LogResponseInfo() const {
    if (_appOpenAd) engine::Log().info("{}", _appOpenAd->ResponseInfo());
}

}  // namespace game
