/*
 * Runs the coin reward of a won model, from the saved debt to the payment. Owe stores the base
 * reward as a debt, Show opens the popup and stores it again, and Update sweeps the arrow that
 * sets the multiplied amount. Both buttons lead to Pay, which credits the wallet and passes it the
 * call that clears the debt. Continue also returns to the catalogue, while the video's answer only
 * starts the coin animation and hides the popup.
 */
#include "game/gameplay/popup_rv_gold.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/log/log.h"
#include "engine/store/save_store.h"
#include "engine/time/clock.h"
#include "engine/ui/text.h"
#include "game/app/panel_rating.h"
#include "game/data/progress_record.h"
#include "game/gameplay/coin_wallet.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/input_controller.h"
#include "game/gameplay/owed_win_reward.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/services/services.h"
#include "game/ui/button_feedback.h"
#include "game/ui/coin_fly.h"
#include "game/ui/popup_ui_game_play.h"

namespace game {

int PopupRVGold::ZoneAt(float t) {
    // A value that is not finite counts as 0, since converting it to int below would be undefined.
    t = std::clamp(std::isfinite(t) ? t : 0.0f, 0.0f, 1.0f);
    // The cap matters only at the far end: t = 1 gives 7, cut to index 6 and zone 2. In the
    // middle, t = 0.5 gives 3.5, so index 3 and zone 5.
    const int i = std::min(int(t * kZoneCount), kZoneCount - 1);
    return kZones[i];
}

bool PopupRVGold::IsOpen() const { return open_; }

void PopupRVGold::Owe() {
    auto& store = world().Get<engine::SaveStore>();
    // What an earlier win still owes (it never reached its popup) is paid, not overwritten.
    OwedWinReward::PayLeftOver(store);
    OwedWinReward::Hold(store, BaseReward());
}

void PopupRVGold::Show() {
    // At most one opening per win: a second call while it is open changes nothing.
    if (open_) return;
    amountGoldPlus = BaseReward();
    // Numbers this opening, so a video answer that arrives during a later one can be told apart.
    ++opening_;
    paid_ = false;
    sweepTime_ = 0.0f;
    // Has to follow amountGoldPlus, because moving the arrow also recomputes the multiplied amount
    // from it.
    SetArrowPosition(0.0f);
    if (auto* t = txtGoldPlus.Get()) t->SetText(std::to_string(amountGoldPlus));
    // Writes the same key as Owe, so calling both for one win leaves one debt, not two.
    OwedWinReward::Hold(world().Get<engine::SaveStore>(), amountGoldPlus);
    SetOpen(true);
}

int PopupRVGold::BaseReward() const {
    GamePlayController* s = session.Get();
    // The catalogue's reward for the model being played; a model it gives none for (a
    // player's own) earns by its size.
    if (const PopupChooseModelController* home = s ? s->PopupChooseModelController.Get() : nullptr) {
        // The record names the category and model that are open; a model without a configured
        // reward falls through to the amount based on AmountGoldReceived.
        const auto& records = world().Get<ProgressRecord>();
        if (auto reward = home->catalogue().Config(records.openCatergory()).EconomyOf(records.openModel()).reward)
            return *reward;
    }
    return WinRewardFor(s ? s->AmountGoldReceived : 0);
}

void PopupRVGold::SetOpen(bool open) {
    open_ = open;
    if (engine::GameObject* p = world().Resolve(panel)) p->SetActive(open);
    GamePlayController* s = session.Get();
    if (s) {
        // The play area is inactive while the popup is open, and comes back when it closes.
        if (InputController* input = s->InputController.Get()) input->gameObject().SetActive(!open);
    }
    AdsService& ads = Services::Of(world()).ads();
    if (!open) {
        ads.HideMRec();
        return;
    }
    PopupUIGamePlay* h = hud.Get();
    RatingPrompt* rating = h ? h->_panelRating.Get() : nullptr;
    // The banner is held back while the rating prompt is showing.
    if (!(rating && rating->IsShowing())) ads.ShowMRec();
}

void PopupRVGold::Hide() {
    if (open_) SetOpen(false);
}

void PopupRVGold::MultiplyAmountGold(int number) {
    amountGoldPlusAds = CoinWallet::SaturatingAdd(0, std::max(number, 0) * std::max(amountGoldPlus, 0));
    if (auto* t = txtGoldSeeAds.Get()) t->SetText(std::to_string(amountGoldPlusAds));
}

void PopupRVGold::SetArrowPosition(float t) {
    arrowPosition_ = std::clamp(t, 0.0f, 1.0f);
    if (engine::GameObject* a = world().Resolve(arrow)) {
        glm::vec3 p = a->transform().localPosition();
        // Maps 0..1 onto both sides of the centre: with a half width of 300, position 0.25 gives x
        // = -150.
        p.x = (arrowPosition_ * 2.0f - 1.0f) * arrowHalfWidth;
        a->transform().SetLocalPosition(p);
    }
    MultiplyAmountGold(ZoneAt(arrowPosition_));
}

void PopupRVGold::Update() {
    if (!open_) return;
    // Wraps after a full trip there and back, 2.4 s, so the time stays small however long the
    // popup is open.
    sweepTime_ = std::fmod(sweepTime_ + clock().deltaTime(), 2.0f * kSweepSeconds);
    const float phase = sweepTime_ / kSweepSeconds;  // 0..2: there and back
    // The second half runs backwards: at 1.8 s the phase is 1.5 and the arrow is at 0.5 on its way
    // back.
    SetArrowPosition(phase <= 1.0f ? phase : 2.0f - phase);
}

void PopupRVGold::Pay(int amount) {
    // Both buttons pass through this check, so the first payment of an opening wins and later ones
    // do nothing.
    if (paid_) return;
    paid_ = true;
    const int balance = CoinWallet(world().Get<engine::SaveStore>()).Credit(amount, OwedWinReward::Clear);
    engine::Log().info("coins: +{} for the win, balance {}", amount, balance);
}

void PopupRVGold::Animate() {
    engine::GameObject* from = world().Resolve(iconGold);
    engine::GameObject* to = world().Resolve(coinTarget);
    engine::GameObject* parent = world().Resolve(parentCoinAnim);
    if (from && to && parent) CoinFly::Start(world(), parent->transform(), from->transform(), to->transform());
}

void PopupRVGold::OnClickButtonContinue() {
    if (!open_) return;
    ButtonFeedback::Click(world());
    // Pays the base amount before the popup closes and the catalogue returns, whatever zone the
    // arrow is on.
    Pay(amountGoldPlus);
    Hide();
    if (PopupUIGamePlay* h = hud.Get()) h->ReturnToCatalogue();
    Services::Of(world()).ads().ShowInterstitial([] {}, "", false, false);
}

void PopupRVGold::OnClickButtonAds() {
    if (!open_ || paid_) return;
    ButtonFeedback::Click(world());
    // The amount the button shows at the press is what the video pays.
    const int amount = amountGoldPlusAds;
    // Captured by value with the amount, because the arrow keeps sweeping and the popup may be
    // opened again before the answer comes.
    const int opening = opening_;
    engine::Handle<PopupRVGold> self(this);
    Services::Of(world()).ads().ShowRewarded(
        [self, amount, opening] {
            PopupRVGold* p = self.Get();
            // A late answer for an opening already paid (continue, or a second answer) pays nothing.
            if (!p || p->opening_ != opening || p->paid_) return;
            p->Pay(amount);
            p->Animate();
            p->Hide();
        },
        "");
}

}  // namespace game
