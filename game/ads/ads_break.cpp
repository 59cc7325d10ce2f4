/*
 * Asks the ad service whether an interstitial is ready, frees the play screen only if so, and then
 * makes the show request in either case, passing the action along.
 */
#include "game/ads/ads_break.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/gameplay/game_play_controller.h"
#include "game/services/services.h"
#include "game/view/rotate_with_mouse.h"

namespace game {

void AdsBreak::Show(std::function<void()> action, bool ignoreCapping) {
    const char* flag = ignoreCapping ? "True" : "False";
    engine::Log().info("call Ads break nè:  {}", flag);
    AdsService& ads = Services::Of(world()).ads();
    // With nothing to show the action still runs: a break never swallows what comes after it.
    const bool ready = ads.IsReadyToShowInterstitail(ignoreCapping, false);
    if (ready) {
        engine::Log().info("call Ads break hide popup:  {}", flag);
        // Without a live play controller the release is skipped and the interstitial is still
        // requested.
        if (GamePlayController* session = _gamePlayController.Get()) {
            session->isLockButton = false;
            session->isPauseAutoFill = false;
            if (RotateWithMouse* rotate = RotateWithMouse::I()) rotate->isPause = false;
            session->UnLock();
        }
    }
    // An empty action is swapped for one that does nothing, so the service is always handed
    // something callable.
    ads.ShowInterstitial(action ? std::move(action) : [] {}, "", ignoreCapping, false);
}

}  // namespace game
