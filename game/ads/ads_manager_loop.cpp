// The interstitial loop with its warning signal, and the fake interstitial: the MREC on a
// full-screen panel while the game stands still, closable after five seconds of real time.
#include <algorithm>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/ads/ads_manager.h"
#include "game/ads/ad_networks.h"
#include "game/services/services.h"

namespace game {

void AdsManager::StartLoopIntersAds(bool isSpecialCapping) {
    StopLoopIntersAds();
    loopActive_ = true;
    _coLoopIntersAds = StartRoutine(LoopIntersAds(isSpecialCapping));
}

void AdsManager::StopLoopIntersAds() {
    if (_coLoopIntersAds) StopRoutine(_coLoopIntersAds);
    _coLoopIntersAds = {};
    loopActive_ = false;
    ++loopGeneration_;  // a loop ad still on screen does not start the loop again
}

bool AdsManager::isLoopRunning() const { return loopActive_; }

engine::Routine AdsManager::LoopIntersAds(bool isSpecialCapping) {
    co_await engine::WaitSeconds{std::max(0.0, double(Remote().inter_ad_loop_time()) - 3.0)};
    if (Sdk().interstitial.IsReady()) {
        OnPrepareShowLoopIntersAds().Emit(true);
    } else {
        LoadInterstitial();
    }
    co_await engine::WaitSeconds{3.0};
    const engine::Handle<AdsManager> self(this);
    const int generation = loopGeneration_;
    ShowInterstitial(
        [self, generation] {
            AdsManager* me = self.Get();
            if (!me || generation != me->loopGeneration_) return;
            OnPrepareShowLoopIntersAds().Emit(false);
            me->StartLoopIntersAds(false);
        },
        "", false, isSpecialCapping);
}

void AdsManager::ShowIntersFake() {
    if (!_isMrecLoaded || fakeOpen_) return;
    // The requesting flow's continuation runs first (next frame); the panel covers where it led.
    Services::Of(world()).nextFrame().Post([self = engine::Handle<AdsManager>(this)] {
        if (AdsManager* me = self.Get()) me->ShowIntersFakeNow();
    });
}

void AdsManager::ShowIntersFakeNow() {
    if (fakeOpen_) return;
    fakeOpen_ = true;
    timeScaleBeforeFake_ = clock().timeScale();
    clock().SetTimeScale(0);
    _timeCloseIntersAds = Now();
    if (engine::GameObject* close = world().Resolve(_btnCloseMrecFake)) close->SetActive(false);
    if (engine::GameObject* panel = world().Resolve(_panelIntersFake)) panel->SetActive(true);
    ShowMRec();
    Note("fake_inters_shown");
    fakeCloseRoutine_ = StartRoutine(FakeIntersCloseButton());
}

engine::Routine AdsManager::FakeIntersCloseButton() {
    co_await engine::WaitRealSeconds{5.0};
    if (engine::GameObject* close = world().Resolve(_btnCloseMrecFake)) close->SetActive(true);
}

void AdsManager::CloseIntersFake_OnClick() {
    if (!fakeOpen_) return;
    fakeOpen_ = false;
    if (fakeCloseRoutine_) StopRoutine(fakeCloseRoutine_);
    // Back to the pace the game had when the panel opened (a pause stays a pause).
    clock().SetTimeScale(timeScaleBeforeFake_);
    HideMRec();
    if (engine::GameObject* panel = world().Resolve(_panelIntersFake)) panel->SetActive(false);
    _timeCloseIntersAds = Now();
    Note("fake_inters_closed");
}

}  // namespace game
