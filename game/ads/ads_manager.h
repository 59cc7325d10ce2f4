#pragma once
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/signal.h"
#include "engine/core/singleton.h"
#include "engine/routine/routine.h"
#include "engine/timer/delayed_calls.h"
#include "game/ads/ads_service.h"

namespace sdk::ads {
struct AdError;
struct AdImpression;
class MediationSdk;
}  // namespace sdk::ads

namespace game {

class AdNetworks;
class RemoteValues;

// The one door to the ad networks: keeps an interstitial and a rewarded video loaded (with a
// growing retry delay), applies the interstitial capping, hands control back through the
// caller's continuation, reports revenue and the ad funnel, and holds the no-ads flag, the
// launch count and the tutorial flag. Lives on the persistent services object.
class AdsManager : public engine::Singleton<AdsManager>, public AdsService {
public:
    enum TypeAds { Banner = 1, Inters = 2, Rewarded = 4, Mrec = 8 };
    using UtcTime = std::chrono::system_clock::time_point;

    static AdsManager* Instance() { return I(); }
    // True: a loop interstitial is about to show; false: the loop's interstitial is over.
    static engine::Signal<bool>& OnPrepareShowLoopIntersAds();

    int _typeAds = Banner | Inters | Rewarded | Mrec;
    engine::ObjectId _panelIntersFake;
    engine::ObjectId _btnCloseMrecFake;

    // --- screens' interface
    void ShowInterstitial(std::function<void()> actionDone, std::string_view position, bool ignoreCapping,
                          bool isSpecialCapping) override;
    void ShowRewarded(std::function<void()> actionDone, std::string_view position) override;
    bool IsReadyToShowInterstitail(bool ignoreCapping, bool ignoreSpecialCapping) override;
    bool AdsRewardedRedy() const override;
    void ShowMRec() override;
    void HideMRec() override;
    void ShowBanner() override;
    void HideBanner() override;
    bool IsNoAds() const override;
    bool IsCanShowAOA() const override;
    void ShowAOA(bool isFirstTime) override;
    int CountOpenGame() const override;
    void TryInitAndRequestAd() override;
    bool CheckInternet() const override;
    bool IsTutorial() const override;
    void SetIsTutorial(bool value) override;
    void ShowMessage(std::string_view msg) override;

    void RemoveAds();
    void SetCountOpenGame(int value);
    void ReInitAdSdk();
    void LoadInterstitial();
    void LoadRewardedAd();
    void InitializeBannerAds();
    void LoadBanner();
    void InitializeMRecAds();
    // The interstitial loop, its fake interstitial (the MREC on a full-screen panel).
    void StartLoopIntersAds(bool isSpecialCapping);
    void StopLoopIntersAds();
    bool isLoopRunning() const;
    void ShowIntersFake();
    void CloseIntersFake_OnClick();

    // When the last app-open ad closed; empty while none has.
    std::optional<UtcTime> TimeCloseAOA;

    // State for the dump and tests.
    float timeCloseIntersAds() const { return _timeCloseIntersAds; }
    bool isCanShowAOAWhenBackToGame() const { return _isCanShowAOAWhenBackToGame; }
    bool isMrecLoaded() const { return _isMrecLoaded; }
    bool isFakeIntersOpen() const { return fakeOpen_; }
    int interstitialRetryAttempt() const { return _interstitialRetryAttempt; }
    int rewardedRetryAttempt() const { return _rewardedRetryAttempt; }
    int bannerRetryAttempt() const { return _bannerRetryAttempt; }
    bool hasInterstitialContinuation() const { return bool(_callBackInters); }
    bool hasRewardContinuation() const { return bool(_callBackReward); }
    // The last ad events, newest last (at most 20).
    const std::vector<std::string>& lastEvents() const { return lastEvents_; }

    // How long a show request may go unanswered before it counts as a failed display.
    static constexpr double kShowAnswerTimeout = 10.0;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;

private:
    sdk::ads::MediationSdk& Sdk() const;
    RemoteValues& Remote() const;
    void Event(std::string_view analytics, std::string_view attribution);
    void Note(std::string text);
    float Now() const;
    bool PassesCappingNow(bool ignoreCapping, bool special) const;
    void SetPauseAutoFill(bool value) const;
    void OnSdkInitialized();
    void Initialize();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void ConnectInterstitial();
    void ConnectRewarded();
    void OnAdRevenuePaidEvent(const sdk::ads::AdImpression& paid);
    void EndInterstitial(bool moveCapping);
    void ScheduleLoadInterstitial(double seconds);
    void ScheduleLoadRewarded(double seconds);
    void ShowIntersFakeNow();
    engine::Routine LoopIntersAds(bool isSpecialCapping);
    engine::Routine FakeIntersCloseButton();

    std::function<void()> _callBackReward;
    std::function<void()> _callBackInters;
    int _interstitialRetryAttempt = 0;
    int _bannerRetryAttempt = 0;
    int _rewardedRetryAttempt = 0;
    std::optional<UtcTime> _timeStartPause;
    float _timeCloseIntersAds = -999.0f;
    bool _isCanShowAOAWhenBackToGame = false;
    bool _isMrecLoaded = false;
    engine::RoutineHandle _coLoopIntersAds;

    bool interstitialDisplayed_ = false;
    engine::TimerHandle showWatchdog_;
    engine::TimerHandle interstitialReload_;
    engine::TimerHandle rewardedReload_;
    engine::TimerHandle bannerSetUp_;
    bool bannerHandlersRegistered_ = false;
    bool fakeOpen_ = false;
    bool launchAdShown_ = false;
    bool loopActive_ = false;  // from its start until stopped, its ad on screen included
    int loopGeneration_ = 0;
    float timeScaleBeforeFake_ = 1.0f;
    engine::RoutineHandle fakeCloseRoutine_;
    std::vector<std::string> lastEvents_;
    std::vector<engine::Signal<>::Connection> sdkConnections_;
    std::vector<engine::Signal<const std::string&>::Connection> unitConnections_;
    std::vector<engine::Signal<const std::string&, const sdk::ads::AdError&>::Connection> errorConnections_;
    engine::Signal<const sdk::ads::AdImpression&>::Connection revenueConnection_;
};

}  // namespace game
