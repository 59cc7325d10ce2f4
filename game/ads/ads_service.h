#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace game {

class NextFrameCalls;

// The ad layer as the screens see it. Every call returns at once; what an ad decides comes
// back through the callbacks.
class AdsService {
public:
    virtual ~AdsService() = default;
    // Shows an interstitial when capping and readiness allow. `done` runs exactly once in every
    // case (no ad, capped, ads removed, shown and closed, failed to show), never inside this call.
    virtual void ShowInterstitial(std::function<void()> done, std::string_view position, bool ignoreCapping,
                                  bool isSpecialCapping) = 0;
    // Shows a rewarded video when one is ready. `onReward` runs at most once, and only when the
    // video was watched to the end; with none ready nothing runs at all.
    virtual void ShowRewarded(std::function<void()> onReward, std::string_view position) = 0;
    // Whether an interstitial could be shown now; starts loading one when none is ready.
    virtual bool IsReadyToShowInterstitail(bool ignoreCapping, bool special) = 0;
    virtual bool AdsRewardedRedy() const = 0;
    virtual void ShowMRec() = 0;
    virtual void HideMRec() = 0;
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    // Ads were removed by a purchase.
    virtual bool IsNoAds() const = 0;
    virtual bool IsCanShowAOA() const = 0;
    // Shows an app-open ad when allowed; never blocks and may show nothing.
    virtual void ShowAOA(bool isFirstTime) = 0;
    // How many times the app has been started, this start included.
    virtual int CountOpenGame() const = 0;
    // Starts the ad SDK when it is not started and asks for every format again.
    virtual void TryInitAndRequestAd() = 0;
    virtual bool CheckInternet() const = 0;
    // The "is_tutorial" flag: no model completed yet.
    virtual bool IsTutorial() const = 0;
    virtual void SetIsTutorial(bool value) = 0;
    // A short transient message over the current screen.
    virtual void ShowMessage(std::string_view message) = 0;
};

// No ad layer: no ad is ever ready or shown, the device counts as online. `done` of an
// interstitial runs at the start of the next frame; rewarded callbacks are dropped.
class NullAdsService : public AdsService {
public:
    explicit NullAdsService(NextFrameCalls& nextFrame) : nextFrame_(nextFrame) {}

    void ShowInterstitial(std::function<void()> done, std::string_view position, bool ignoreCapping,
                          bool isSpecialCapping) override;
    void ShowRewarded(std::function<void()>, std::string_view) override {}
    bool IsReadyToShowInterstitail(bool, bool) override { return false; }
    bool AdsRewardedRedy() const override { return false; }
    void ShowMRec() override {}
    void HideMRec() override {}
    void ShowBanner() override {}
    void HideBanner() override {}
    bool IsNoAds() const override { return false; }
    bool IsCanShowAOA() const override { return false; }
    void ShowAOA(bool) override {}
    int CountOpenGame() const override { return 1; }
    void TryInitAndRequestAd() override {}
    bool CheckInternet() const override { return true; }
    bool IsTutorial() const override { return isTutorial_; }
    void SetIsTutorial(bool value) override { isTutorial_ = value; }
    // Written to the log, the only place a headless run can show it.
    void ShowMessage(std::string_view message) override;

private:
    NextFrameCalls& nextFrame_;
    bool isTutorial_ = false;
};

}  // namespace game
