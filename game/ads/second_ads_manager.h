#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/singleton.h"

namespace sdk::ads {
class SecondFullScreenAd;
}

namespace game {

// Interstitials and rewarded videos of the second ad network, loaded on demand: a show with
// nothing loaded starts a load, and a later show shows it. No capping, no retry.
class SecondAdsManager : public engine::Singleton<SecondAdsManager> {
public:
    static SecondAdsManager* Instance() { return I(); }

    void ShowInterstitial();
    void ShowRewarded(std::function<void()> callBack);
    void LoadInterstitial();
    void LoadRewarded();
    void DestroyInterstitial();
    void DestroyRewarded();

    bool hasInterstitial() const { return bool(_interstitialAd); }
    bool hasRewarded() const { return bool(_rewardedAd); }
    bool isLoadingInterstitial() const { return loadingInterstitial_; }
    bool isLoadingRewarded() const { return loadingRewarded_; }

private:
    void Load(bool rewarded);
    void Destroy(bool rewarded);
    void Attach(bool rewarded, std::shared_ptr<sdk::ads::SecondFullScreenAd> ad);

    std::shared_ptr<sdk::ads::SecondFullScreenAd> _interstitialAd;
    std::shared_ptr<sdk::ads::SecondFullScreenAd> _rewardedAd;
    bool loadingInterstitial_ = false;
    bool loadingRewarded_ = false;
};

}  // namespace game
