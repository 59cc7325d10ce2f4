/*
 * Runs the loading bar as a single coroutine, started from Start. It empties the bar, waits a
 * frame, asks the ads service which of two durations applies, fills the bar for that long, then
 * shows the app-open ad if the longer one was picked and loads the game scene.
 */
#include "game/app/loading_controller.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/tween/ease.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "game/app/boot_fill.h"
#include "game/scenes/game_scene.h"
#include "game/services/services.h"

namespace game {

void LoadingController::Start() {
    // Frame pacing stays with the display (vsync): the desktop has no reason to spin faster.
    StartRoutine(Load(engine::Handle<LoadingController>(this)));
}

engine::Routine LoadingController::Load(engine::Handle<LoadingController> self) {
    if (LoadingController* s = self.Get()) {
        s->loadTime_ = kLoadSeconds;
        SetFill(s->world(), s->_imgFillLoading, 0.0f);
    }
    co_await engine::NextFrame{};
    LoadingController* s = self.Get();
    if (!s) co_return;
    AdsService& ads = Services::Of(s->world()).ads();
    if (ads.CountOpenGame() > 1 && ads.IsCanShowAOA()) s->loadTime_ = kLoadSecondsWithAd;
    const double loadTime = s->loadTime_;
    FillOver(s->world(), s->_imgFillLoading, float(loadTime));
    co_await engine::WaitSeconds{loadTime};
    // The component may have gone during the wait, so the handle is resolved again before any
    // member is used.
    s = self.Get();
    if (!s) co_return;
    // Exact comparison of doubles works here because loadTime is a copy of one of the two
    // constants, never a computed value.
    if (loadTime == kLoadSecondsWithAd) Services::Of(s->world()).ads().ShowAOA(true);
    s->world().LoadScene(kGameSceneIndex);
}

}  // namespace game
