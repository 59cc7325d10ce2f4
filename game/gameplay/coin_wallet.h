#pragma once
#include <functional>

namespace engine {
class SaveStore;
}

namespace game {

// The player's coin balance in the save store. The stored number is outside data: a
// negative or missing balance reads as no coins, and credits saturate rather than overflow.
class CoinWallet {
public:
    explicit CoinWallet(engine::SaveStore& store) : store_(store) {}

    int Balance() const;
    // Adds `amount` (clamped at 0) to the balance as it is now, together with whatever `cause`
    // writes, in one save-store transaction: the coins and what earned them land together.
    // Gives the new balance.
    int Credit(int amount, const std::function<void(engine::SaveStore&)>& cause = {});
    // Takes `price` from the balance with what it pays for, in one transaction; false (and
    // nothing kept) when the balance is short or the transaction did not land.
    bool Spend(int price, const std::function<void(engine::SaveStore&)>& purchase = {});

    static int SaturatingAdd(int balance, int amount);

private:
    engine::SaveStore& store_;
};

// The win reward of a model of `marbleCount` marbles: grows with its size, 50 to 300 coins.
int WinRewardFor(int marbleCount);

}  // namespace game
