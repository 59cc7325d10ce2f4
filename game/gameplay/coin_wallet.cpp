/*
 * Keeps the coin count in the save store and works out the reward for a win. Credit and Spend both
 * open a batch, read the balance inside it, save the new number and then run the caller's writes,
 * so coins and their cause share one transaction.
 */
#include "game/gameplay/coin_wallet.h"

#include <algorithm>
#include <limits>

#include "engine/store/save_store.h"
#include "game/data/key_save_manager.h"
#include "game/data/persisted_keys.h"

namespace game {

int CoinWallet::SaturatingAdd(int balance, int amount) {
    balance = std::max(balance, 0);
    amount = std::max(amount, 0);
    // Both numbers are at least 0 here, so this subtraction cannot overflow, whereas adding first
    // could.
    if (amount > std::numeric_limits<int>::max() - balance) return std::numeric_limits<int>::max();
    return balance + amount;
}

int CoinWallet::Balance() const {
    return std::max(store_.Load<int>(KeySaveManager::KeyCoin, SaveDefaults::Coin), 0);
}

int CoinWallet::Credit(int amount, const std::function<void(engine::SaveStore&)>& cause) {
    engine::SaveStore::Batch batch(store_);
    const int balance = SaturatingAdd(Balance(), amount);
    store_.Save(KeySaveManager::KeyCoin, balance);
    if (cause) cause(store_);
    return balance;
}

bool CoinWallet::Spend(int price, const std::function<void(engine::SaveStore&)>& purchase) {
    price = std::max(price, 0);
    int left = 0;
    {
        // The inner scope ends the batch before the balance is read back below.
        engine::SaveStore::Batch batch(store_);
        const int balance = Balance();
        if (balance < price) return false;
        left = balance - price;
        if (!store_.Save(KeySaveManager::KeyCoin, left)) return false;
        if (purchase) purchase(store_);
    }
    // A transaction that did not land kept nothing, the old balance included: nothing was bought.
    return Balance() == left;
}

int WinRewardFor(int marbleCount) {
    // One coin per 20 marbles, rounded to tens so the labels read well.
    const int raw = std::max(marbleCount, 0) / 20;
    // Adding 5 before the integer division rounds to the nearest ten: 1500 marbles give raw 75,
    // then 80 / 10 * 10 = 80 coins.
    return std::clamp((raw + 5) / 10 * 10, 50, 300);
}

}  // namespace game
