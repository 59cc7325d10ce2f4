/*
 * Keeps at most one interstitial and one rewarded ad and runs both through the same private steps,
 * chosen by a bool. Load empties the slot, asks the network and hands the ad that arrives to
 * Attach, which stores it and hooks up the logging. The show methods play a stored ad that can
 * still be shown; otherwise they start a load and return. A loading flag for each format keeps a
 * second request from starting while one is under way.
 */
#include "game/ads/second_ads_manager.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/ads/ad_networks.h"

namespace game {

// Does nothing on an empty slot, so Load can call it without checking. The ad's own Destroy runs
// before this manager lets go of its reference.
void SecondAdsManager::Destroy(bool rewarded) {
    auto& ad = rewarded ? _rewardedAd : _interstitialAd;
    if (!ad) return;
    engine::Log().info("Destroying {} ad.", rewarded ? "rewarded" : "interstitial");
    ad->Destroy();
    ad.reset();
}

void SecondAdsManager::DestroyInterstitial() { Destroy(false); }
void SecondAdsManager::DestroyRewarded() { Destroy(true); }
void SecondAdsManager::LoadInterstitial() { Load(false); }
void SecondAdsManager::LoadRewarded() { Load(true); }

void SecondAdsManager::Load(bool rewarded) {
    bool& loading = rewarded ? loadingRewarded_ : loadingInterstitial_;
    if (loading) return;  // one load at a time: a show meanwhile waits for it
    // The old ad goes before the unit id is checked, so a format without an id ends up with an
    // empty slot.
    Destroy(rewarded);
    const AdNetworks& networks = world().Get<AdNetworks>();
    const std::string unit = rewarded ? networks.settings.secondRewardedUnitId : networks.settings.secondInterstitialUnitId;
    const char* word = rewarded ? "Rewarded" : "Interstitial";
    if (unit.empty()) {
        engine::Log().info("ads: no second network {} unit id; that format is off", rewarded ? "rewarded" : "interstitial");
        return;
    }
    engine::Log().info("Loading {} ad.", rewarded ? "rewarded" : "interstitial");
    // Set before the request, so an answer that comes inside the call still leaves the flag
    // cleared.
    loading = true;
    // The answer may come after the manager is gone; a handle then gives null, where a plain
    // pointer would dangle.
    const engine::Handle<SecondAdsManager> self(this);
    auto done = [self, rewarded, word](std::shared_ptr<sdk::ads::SecondFullScreenAd> ad,
                                       std::optional<sdk::ads::AdError> error) {
        SecondAdsManager* me = self.Get();
        if (!me) return;
        (rewarded ? me->loadingRewarded_ : me->loadingInterstitial_) = false;
        if (error) {
            engine::Log().error("{} ad failed to load an ad with error : {}", word, error->message);
            return;
        }
        if (!ad) {
            engine::Log().error("Unexpected error: {} load event fired with null ad and null error.", word);
            return;
        }
        engine::Log().info("{} ad loaded with response : {}", word, ad->ResponseInfo());
        me->Attach(rewarded, std::move(ad));
    };
    auto& second = world().Get<AdNetworks>().second;
    if (rewarded) {
        second.LoadRewarded(unit, done);
    } else {
        second.LoadInterstitial(unit, done);
    }
}

void SecondAdsManager::Attach(bool rewarded, std::shared_ptr<sdk::ads::SecondFullScreenAd> ad) {
    (rewarded ? _rewardedAd : _interstitialAd) = ad;
    const std::string word = rewarded ? "Rewarded" : "Interstitial";
    // The handlers own a copy of the word and hold no pointer to the manager, so they can run
    // after it is gone.
    ad->OnAdPaid = [word](int64_t micros, const std::string& currency) {
        engine::Log().info("{} ad paid {} {}.", word, micros, currency);
    };
    ad->OnAdImpressionRecorded = [word] { engine::Log().info("{} ad recorded an impression.", word); };
    ad->OnAdClicked = [word] { engine::Log().info("{} ad was clicked.", word); };
    ad->OnAdFullScreenContentOpened = [word] { engine::Log().info("{} ad full screen content opened.", word); };
    ad->OnAdFullScreenContentClosed = [word] { engine::Log().info("{} ad full screen content closed.", word); };
    ad->OnAdFullScreenContentFailed = [word](const sdk::ads::AdError& e) {
        engine::Log().error("{} ad failed to open full screen content with error : {}", word, e.message);
    };
}

void SecondAdsManager::ShowInterstitial() {
    if (_interstitialAd && _interstitialAd->CanShowAd()) {
        engine::Log().info("Showing interstitial ad.");
        _interstitialAd->Show();
        return;
    }
    LoadInterstitial();
    engine::Log().error("Interstitial ad is not ready yet.");
}

void SecondAdsManager::ShowRewarded(std::function<void()> callBack) {
    if (_rewardedAd && _rewardedAd->CanShowAd()) {
        engine::Log().info("Showing rewarded ad.");
        // Paid once, however often the network reports the reward.
        auto pending = std::make_shared<std::function<void()>>(std::move(callBack));
        _rewardedAd->Show([pending](const sdk::ads::Reward& reward) {
            // Emptied before it is called, so a reward reported again, even from inside the
            // callback, finds nothing to run. Copies of this handler share the one pointer.
            if (auto fn = std::exchange(*pending, nullptr)) fn();
            engine::Log().info("Rewarded ad granted a reward: {} {}", reward.amount, reward.type);
        });
        return;
    }
    // The callback is not kept for this load; the next show brings its own.
    LoadRewarded();
    engine::Log().error("Rewarded ad is not ready yet.");
}

}  // namespace game
