/*
 * Keeps a single owed amount under one save key, raised to at least zero both when written and
 * when read.
 */
#include "game/gameplay/owed_win_reward.h"

#include <algorithm>

#include "engine/log/log.h"
#include "engine/store/save_store.h"
#include "game/data/persisted_keys.h"
#include "game/gameplay/coin_wallet.h"

namespace game::OwedWinReward {

void Hold(engine::SaveStore& store, int amount) { store.Save(SaveKeys::OwedWinReward, std::max(amount, 0)); }

void Clear(engine::SaveStore& store) { store.Delete(SaveKeys::OwedWinReward); }

int Amount(const engine::SaveStore& store) { return std::max(store.Load<int>(SaveKeys::OwedWinReward, 0), 0); }

int PayLeftOver(engine::SaveStore& store) {
    // A missing key returns before the wallet is touched, while a stored zero still reaches Credit
    // together with Clear.
    if (!store.Exists(SaveKeys::OwedWinReward)) return 0;
    const int owed = Amount(store);
    const int balance = CoinWallet(store).Credit(owed, Clear);
    if (owed > 0) engine::Log().info("coins: +{} for a win whose reward was not taken, balance {}", owed, balance);
    return owed;
}

}  // namespace game::OwedWinReward
