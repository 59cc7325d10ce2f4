/*
 * Decides when to offer the daily gift and pays for the answer. Update looks about once a second
 * until it has made its one check for the date, and opens the popup if the gift is due. Each of
 * the three answers stores the day, and the two paid ones do so together with their coins. While
 * open_ is false the button handlers do nothing, so a second press cannot pay again.
 */
#include "game/ui/popup_daily.h"

#include <memory>

#include "engine/log/log.h"
#include "engine/store/save_store.h"
#include "engine/time/clock.h"
#include "engine/time/wall_clock.h"
#include "game/data/progress_record.h"
#include "game/gameplay/coin_wallet.h"
#include "game/notifications/notification_plan.h"
#include "game/services/services.h"
#include "game/ui/button_feedback.h"
#include "game/ui/daily_gift_day.h"

namespace game {

namespace {

// A model's part entries are made when it is first opened.
bool AnyModelPlayed(const DataCatergory& record) {
    for (const auto& [catergory, models] : record.Catergorys) {
        if (!models) continue;
        for (const auto& [model, data] : models->DataAll) {
            // One started or finished model is enough; empty entries are skipped.
            if (data && (data->IsPlay || data->IsDone || !data->DataPartTheModel.empty())) return true;
        }
    }
    return false;
}

// Coins and the day they answer for, in one transaction.
int Pay(engine::World& world, int coins) {
    // The date is fixed before the transaction, so the callback stores this day even if midnight
    // passes meanwhile.
    const auto today = LocalDate(world.wallClock().Now());
    return CoinWallet(world.Get<engine::SaveStore>()).Credit(coins, [today](engine::SaveStore& store) {
        DailyGiftDay::Save(store, today);
    });
}

}  // namespace

void PopupDaily::OnEnable() {
    // The wait for "no thanks" stops with the screen; it starts again when the screen is back.
    noThanks_ = {};
    // If the button was still hidden, the full three seconds run again.
    if (engine::GameObject* btn = world().Resolve(BtnNoThank); open_ && btn && !btn->activeSelf()) ShowBtnNoThanks();
}

std::chrono::year_month_day PopupDaily::Today() const { return LocalDate(world().wallClock().Now()); }

bool PopupDaily::IsDue() const {
    // Checked first, so the stored day is not even read for a player without a played model.
    if (!world().Has<ProgressRecord>() || !AnyModelPlayed(world().Get<ProgressRecord>().record())) return false;
    return DailyGiftDay::IsDue(DailyGiftDay::Load(world().Get<engine::SaveStore>()), Today());
}

void PopupDaily::Update() {
    if (open_) return;
    // The counter starts at the full interval, so the first update already looks.
    sinceLook_ += clock().unscaledDeltaTime();
    if (sinceLook_ < kLookEverySeconds) return;
    sinceLook_ = 0;
    const auto today = Today();
    if (lookedOn_ == today) return;
    // Returns before the day is marked as looked on, so the check is repeated a second later until
    // the tips are gone.
    if (engine::GameObject* over = world().Resolve(waitWhileShown); over && over->activeInHierarchy()) return;
    lookedOn_ = today;
    if (IsDue()) Show();
}

void PopupDaily::Show() {
    if (open_) return;
    open_ = true;
    // A fresh opening: the video's answer for an earlier one no longer closes this one.
    videoPaid_ = std::make_shared<bool>(false);
    SetShown(panel, true);
    SetShown(BtnNoThank, false);
    ShowBtnNoThanks();
}

void PopupDaily::ShowBtnNoThanks() {
    // Ends an earlier wait, so only one routine can reveal the button.
    if (noThanks_) StopRoutine(noThanks_);
    noThanks_ = StartRoutine(NoThanksAfterDelay(engine::Handle<PopupDaily>(this)));
}

engine::Routine PopupDaily::NoThanksAfterDelay(engine::Handle<PopupDaily> self) {
    co_await engine::WaitSeconds{kNoThanksDelaySeconds};
    if (PopupDaily* p = self.Get()) {
        // The wait is over, so the handle is cleared and Hide has nothing left to stop.
        p->noThanks_ = {};
        if (p->open_) p->SetShown(p->BtnNoThank, true);
    }
}

void PopupDaily::OnClickBtnWatchAds() {
    if (!open_) return;
    ButtonFeedback::ClickSound(world());
    engine::Handle<PopupDaily> self(this);
    // The callback shares the flag of this opening. If the popup was closed and opened again, the
    // pointers differ: the coins are still paid, but the new opening stays up.
    std::shared_ptr<bool> paid = videoPaid_;
    Services::Of(world()).ads().ShowRewarded(
        [self, paid] {
            // One reward per opening, and paid on arrival even when the popup went meanwhile:
            // the video was watched to the end.
            engine::World* w = engine::World::Current();
            if (*paid || !w) return;
            *paid = true;
            const int balance = Pay(*w, kVideoCoins);
            engine::Log().info("coins: +{} for the daily gift video, balance {}", kVideoCoins, balance);
            if (PopupDaily* p = self.Get(); p && p->videoPaid_ == paid) p->Hide();
        },
        "");
}

void PopupDaily::OnClickBtnNoThank() {
    if (!open_) return;
    ButtonFeedback::ClickSound(world());
    const int balance = Pay(world(), kNoThanksCoins);
    engine::Log().info("coins: +{} for the daily gift, balance {}", kNoThanksCoins, balance);
    Hide();
}

void PopupDaily::OnClickBtnClose() {
    if (!open_) return;
    auto& store = world().Get<engine::SaveStore>();
    {
        // No coins here, but the day is two keys, so both are written inside one batch that ends
        // before the popup hides.
        engine::SaveStore::Batch batch(store);
        DailyGiftDay::Save(store, Today());
    }
    Hide();
}

void PopupDaily::Hide() {
    open_ = false;
    // Stops a wait still running, so it cannot act on a later opening.
    if (noThanks_) StopRoutine(noThanks_);
    noThanks_ = {};
    SetShown(panel, false);
}

void PopupDaily::SetShown(engine::ObjectId id, bool shown) {
    if (engine::GameObject* go = world().Resolve(id)) go->SetActive(shown);
}

}  // namespace game
