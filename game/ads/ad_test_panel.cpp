/*
 * Builds a strip of buttons once in Awake, hides it, and lets Update flip its visibility on a key
 * press. Each button looks up its target when pressed, not when built, so a manager that does not
 * exist at that moment makes the press do nothing, except for the ad break, which is created on
 * demand.
 */
#include "game/ads/ad_test_panel.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "game/ads/ads_break.h"
#include "game/ads/ads_manager.h"
#include "game/ads/second_ads_manager.h"
#include "game/gameplay/game_play_controller.h"
#include "game/ui/ui_kit.h"

namespace game {

namespace k = uikit::colors;

void AdTestPanel::Awake() {
    engine::World& w = world();
    engine::GameObject& root = uikit::Placed(w, &transform(), "AdTools", {0.5f, 1}, {0, -260}, {1000, 560});
    uikit::AddImage(root, "Panel", glm::vec4(1, 1, 1, 0.95f));
    strip = root.id();
    // The reward callback may run after this panel is gone, so it holds a handle and counts the
    // reward only if the handle still resolves.
    const engine::Handle<AdTestPanel> self(this);
    struct Entry {
        const char* name;
        const char* label;
        std::function<void()> act;
    };
    const Entry entries[] = {
        {"BtnSecondInterstitial", "Second network: interstitial",
         [] {
             if (SecondAdsManager* s = SecondAdsManager::Instance()) s->ShowInterstitial();
         }},
        {"BtnSecondRewarded", "Second network: rewarded",
         [self] {
             if (SecondAdsManager* s = SecondAdsManager::Instance())
                 s->ShowRewarded([self] {
                     if (AdTestPanel* p = self.Get()) ++p->rewardsPaid;
                 });
         }},
        {"BtnLoop", "Start the interstitial loop",
         [] {
             if (AdsManager* a = AdsManager::Instance()) a->StartLoopIntersAds(false);
         }},
        {"BtnAdBreak", "Ad break",
         [&w] {
             // The first press creates the break and gives it the current play controller; later
             // presses reuse the instance found here.
             AdsBreak* adsBreak = AdsBreak::I();
             if (!adsBreak) {
                 adsBreak = &w.CreateObject("AdsBreak").AddComponent<AdsBreak>();
                 adsBreak->_gamePlayController = engine::Handle<GamePlayController>(GamePlayController::I());
             }
             adsBreak->Show({}, true);
         }},
    };
    // Rows sit at -40, -165, -290 and -415: a step of 125 under a height of 110 leaves a gap of
    // 15.
    float y = -40;
    for (const Entry& e : entries) {
        uikit::TextButton(w, &root.transform(), e.name, e.label, k::kPurple, {0.5f, 1}, {0, y}, {900, 110}, e.act);
        y -= 125;
    }
    root.SetActive(false);
}

void AdTestPanel::Update() {
    if (!world().Get<engine::Input>().GetKeyDown("F9")) return;
    // The strip is a child object, so hiding it leaves this component's own object active to catch
    // the next key press.
    if (engine::GameObject* go = world().Resolve(strip)) go->SetActive(!go->activeSelf());
}

}  // namespace game
