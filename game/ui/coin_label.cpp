/*
 * Polls the wallet on each update and eases the shown number towards the balance.
 */
#include "game/ui/coin_label.h"

#include <algorithm>
#include <string>

#include "engine/store/save_store.h"
#include "engine/time/clock.h"
#include "engine/ui/text.h"
#include "game/gameplay/coin_wallet.h"

namespace game {

void CoinLabel::Start() {
    shown_ = from_ = target_ = CoinWallet(world().Get<engine::SaveStore>()).Balance();
    // Marks the count as complete, so the first balance appears without counting up from zero.
    elapsed_ = kCountSeconds;
    Render();
}

void CoinLabel::Update() {
    const int balance = CoinWallet(world().Get<engine::SaveStore>()).Balance();
    if (balance != target_) {
        // A change during a count starts again from the number on screen, which avoids a jump.
        from_ = shown_;
        target_ = balance;
        elapsed_ = 0.0f;
    }
    if (shown_ == target_) return;
    elapsed_ = std::min(elapsed_ + clock().deltaTime(), kCountSeconds);
    const double t = elapsed_ / kCountSeconds;
    // From 100 to 200, 0.4 of the 0.8 seconds shows 150.
    shown_ = t >= 1.0 ? target_ : int(from_ + (double(target_) - from_) * t);
    Render();
}

void CoinLabel::Render() {
    if (auto* t = text.Get()) t->SetText(std::to_string(shown_));
}

}  // namespace game
