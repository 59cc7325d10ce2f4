/*
 * Drives the rating prompt from a stored answer through star choice to closing. CheckShow decides
 * whether to open it and OnShow resets it; a tapped star starts a coroutine that lights the row
 * and then enables the rate button. The answer is stored through Answer, and Hide closes the panel
 * and hands over to the reward popup. lighting_ tracks the running star coroutine and rewardShown_
 * keeps the reward to one opening per prompt.
 */
#include "game/app/panel_rating.h"

#include "engine/log/log.h"
#include "engine/store/pref_store.h"
#include "engine/store/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/app/in_app_review.h"
#include "game/data/key_save_manager.h"
#include "game/data/persisted_keys.h"
#include "game/ui/popup_ui_game_play.h"
#include "game/services/services.h"
#include "game/ui/button_feedback.h"

namespace game {

void PanelRating::SetActive(engine::ObjectId id, bool active) {
    if (engine::GameObject* go = world().Resolve(id)) go->SetActive(active);
}

void PanelRating::SetStar(int index, bool gold) {
    // Out-of-range indexes are ignored, so a star count larger than the button array does no harm
    // in the lighting loop.
    if (index < 0 || index >= int(_btnArray.size())) return;
    engine::GameObject* go = world().Resolve(_btnArray[size_t(index)]);
    if (auto* image = go ? go->GetComponent<engine::Image>() : nullptr) image->SetColor(gold ? _goldStar : _silverStar);
}

void PanelRating::SetRateInteractable(bool on) {
    engine::GameObject* go = world().Resolve(_btnRate);
    if (auto* b = go ? go->GetComponent<engine::Button>() : nullptr) b->SetInteractable(on);
}

void PanelRating::CheckShow() {
    const int state = world().Get<engine::PrefStore>().GetInt(PrefKeys::IsShowRate, PrefDefaults::IsShowRate);
    // A stored 2 reopens the prompt only while the remote switch is on; a stored 1 returns on the
    // next line whatever the switch says.
    const bool secondChance = state == kPostponed && Services::Of(world()).remote().open_rate_on_off();
    if (state != kNeverAnswered && !secondChance) return;
    SetActive(_panel, true);
    OnShow();
}

bool PanelRating::IsShowing() const {
    engine::GameObject* go = world().Resolve(_panel);
    // Asks for the whole hierarchy, so a panel under a hidden parent counts as not showing and
    // OnChooseStar ignores taps.
    return go && go->activeInHierarchy();
}

void PanelRating::OnShow() {
    if (lighting_) StopRoutine(lighting_);
    lighting_ = {};
    for (int i = 0; i < int(_btnArray.size()); ++i) SetStar(i, false);
    SetRateInteractable(false);
    SetActive(_step1, true);
    SetActive(_step2, false);
    // Arms the reward for this new prompt; without it a second prompt would close with no reward
    // popup.
    rewardShown_ = false;
}

void PanelRating::Hide() {
    // The panel goes first, so ShowRewardOnce finds it inactive and skips moving the prompt to the
    // front.
    SetActive(_panel, false);
    if (lighting_) StopRoutine(lighting_);
    lighting_ = {};
    ShowRewardOnce();
}

void PanelRating::OnDisable() {
    // The HUD went (the player left the model): the prompt goes with it, without handing over.
    SetActive(_panel, false);
    lighting_ = {};
}

void PanelRating::ShowRewardOnce() {
    // A low rating opens the reward on entering step two, and closing step two calls this again
    // through Hide; the flag makes that second call do nothing.
    if (rewardShown_) return;
    rewardShown_ = true;
    if (PopupUIGamePlay* h = hud.Get()) h->ShowPopupRVGold();
    // Whatever the popup added to the screen lies under the prompt.
    if (engine::GameObject* go = world().Resolve(_panel); go && go->activeSelf())
        gameObject().transform().SetAsLastSibling();
}

void PanelRating::OnChooseStar(int star) {
    if (!IsShowing()) return;
    _rateCount = star;
    // A second tap starts the lighting again from the first star.
    if (lighting_) StopRoutine(lighting_);
    lighting_ = StartRoutine(StarAnimation(engine::Handle<PanelRating>(this)));
}

engine::Routine PanelRating::StarAnimation(engine::Handle<PanelRating> self) {
    PanelRating* s = self.Get();
    if (!s) co_return;
    for (int i = 0; i < int(s->_btnArray.size()); ++i) s->SetStar(i, false);
    const int upTo = s->_rateCount;
    // The count is a zero-based index, so the bound is inclusive: a value of 2 lights stars 0, 1
    // and 2, and the rate button comes on about 0.3 s later.
    for (int i = 0; i <= upTo; ++i) {
        if (!(s = self.Get())) co_return;
        s->SetStar(i, true);
        co_await engine::WaitSeconds{kStarStep};
    }
    if (!(s = self.Get())) co_return;
    // Cleared before Hide is reached below, which would otherwise stop the very routine that is
    // calling it.
    s->lighting_ = {};
    s->SetRateInteractable(true);
    // Index 4 is the fifth star: it asks for the review and closes without waiting for the rate
    // button.
    if (s->_rateCount == 4) {
        if (InAppReview* review = InAppReview::I()) review->StartRequestReview();
        s->Answer(kDone);
        s->Hide();
    }
}

void PanelRating::OnClickRate() {
    ButtonFeedback::Click(world());
    RateForUs(_rateCount);
    Answer(kDone);
}

void PanelRating::RateForUs(int rateCount) {
    _rateCount = rateCount;
    // Values 0 to 3 are one to four stars. The panel stays open on step two, with the reward popup
    // already under it.
    if (rateCount <= 3) {
        ShowRewardOnce();
        SetActive(_step1, false);
        SetActive(_step2, true);
        return;
    }
    if (InAppReview* review = InAppReview::I()) review->StartRequestReview();
    // Five stars (4) close the prompt after 4 * 0.1 + 0.5 = 0.9 s.
    StartRoutine(CloseAfterReview(engine::Handle<PanelRating>(this), rateCount * kStarStep + 0.5));
}

engine::Routine PanelRating::CloseAfterReview(engine::Handle<PanelRating> self, double seconds) {
    co_await engine::WaitSeconds{seconds};
    if (PanelRating* s = self.Get()) s->Hide();
}

void PanelRating::OnClickLater() {
    ButtonFeedback::Click(world());
    world().Get<engine::SaveStore>().Save(KeySaveManager::KeyRating, false);
    // The earlier answer decides the new one, so it must be read before Answer overwrites it: the
    // first "later" turns 0 into 2, the next turns 2 into 1 and ends the prompting.
    const int state = world().Get<engine::PrefStore>().GetInt(PrefKeys::IsShowRate, PrefDefaults::IsShowRate);
    // Flushed at once like every other answer: a killed game would otherwise ask again.
    Answer(state == kPostponed ? kDone : kPostponed);
    Hide();
}

void PanelRating::OnClickNever() {
    ButtonFeedback::Click(world());
    Answer(kDone);
    Hide();
}

void PanelRating::Answer(int isShowRate) {
    auto& prefs = world().Get<engine::PrefStore>();
    prefs.SetInt(PrefKeys::IsShowRate, isShowRate);
    // A failed write is only logged; callers carry on and the prompt closes as usual.
    if (!prefs.Save()) engine::Log().warn("rating: the answer could not be written yet; it is kept for the next save");
}

}  // namespace game
