/*
 * Slides a countdown panel in and out on the interstitial loop's signal, which stays connected
 * while the component is enabled. Showing starts a slide and a fresh countdown; hiding only
 * slides. Both go through one method that kills the tween before it, so the latest request decides
 * where the panel ends.
 */
#include "game/ads/ads_warning.h"

#include <fmt/format.h>

#include "engine/core/world.h"
#include "engine/tween/tweens.h"
#include "engine/ui/rect_transform.h"
#include "game/ads/ads_manager.h"
#include "game/ui/widget_sync.h"

namespace game {

void AdsWarning::Awake() { _rect = gameObject().id(); }

void AdsWarning::OnEnable() {
    subscription_ = AdsManager::OnPrepareShowLoopIntersAds().Connect([this](bool b) { OnPrepareShowLoopIntersAds(b); });
}

void AdsWarning::OnDisable() { subscription_.Disconnect(); }

void AdsWarning::OnPrepareShowLoopIntersAds(bool show) {
    if (show) {
        Show();
    } else {
        SlideTo(_posHide);  // a countdown still running ends with its own slide out
    }
}

void AdsWarning::SlideTo(const glm::vec3& to) {
    engine::GameObject* go = world().Resolve(_rect);
    auto* rect = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    world().Get<engine::TweenManager>().Kill(_rect);
    const engine::ObjectId target = _rect;
    engine::World& w = world();
    // The start point is read here, so a slide that interrupts another sets off from where the
    // panel stands.
    engine::DoFloat(
        w, target, [] { return 0.0f; },
        [&w, target, from = rect->anchoredPosition(), to = glm::vec2(to)](float k) {
            engine::GameObject* g = w.Resolve(target);
            if (auto* r = g ? g->GetComponent<engine::RectTransform>() : nullptr) r->SetAnchoredPosition(glm::mix(from, to, k));
        },
        1.0f, _time);
}

void AdsWarning::Show() {
    SlideTo(_posShow);
    // Two countdowns running at once would both write the text.
    StopAllRoutines();
    StartRoutine(Countdown());
}

void AdsWarning::Hide() { SlideTo(_posHide); }

engine::Routine AdsWarning::Countdown() {
    // Four texts of a second each, so the slide out begins about 4 s after Show.
    for (int n = 3; n >= 0; --n) {
        SetText(world(), _tmpContent, fmt::format("Ads start after : {}s", n));
        co_await engine::WaitSeconds{1.0};
    }
    SlideTo(_posHide);
}

}  // namespace game
