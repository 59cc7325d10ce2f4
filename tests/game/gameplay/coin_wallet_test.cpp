// The coin balance as stored outside data, credits that saturate, purchases that are all or
// nothing, and the win reward's range.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/world.h"
#include "engine/store/save_store.h"
#include "game/data/key_save_manager.h"
#include "game/gameplay/coin_wallet.h"

namespace game::test {
namespace {

constexpr int kMax = std::numeric_limits<int>::max();

class CoinWalletTest : public ::testing::Test {
protected:
    // The fixture relies on declaration order: the store comes out of the world and the wallet is
    // built on the store.
    engine::World world;
    engine::SaveStore& store = world.Get<engine::SaveStore>();
    CoinWallet wallet{store};
};

TEST_F(CoinWalletTest, AStoredBalanceReadsAsNoCoinsWhenMissingOrNegative) {
    EXPECT_EQ(wallet.Balance(), 0);
    store.Save(KeySaveManager::KeyCoin, -40);
    EXPECT_EQ(wallet.Balance(), 0);
    // The credit starts from the balance as read, 0, and not from the stored -40, so the result is
    // 100 and not 60.
    EXPECT_EQ(wallet.Credit(100), 100);
    EXPECT_EQ(store.Load<int>(KeySaveManager::KeyCoin, 0), 100);
}

TEST_F(CoinWalletTest, CreditsSaturateAtTheLargestBalance) {
    // Ten below the limit, a credit of 600 would overflow an int; it must stop at kMax. A negative
    // credit then takes nothing away.
    store.Save(KeySaveManager::KeyCoin, kMax - 10);
    EXPECT_EQ(wallet.Credit(600), kMax);
    EXPECT_EQ(wallet.Credit(-5), kMax);
    EXPECT_EQ(CoinWallet::SaturatingAdd(kMax, kMax), kMax);
}

TEST_F(CoinWalletTest, TheCauseIsWrittenWithTheCoins) {
    // The callback gets the store, so the reason for the credit is saved along with the coins.
    wallet.Credit(200, [](engine::SaveStore& s) { s.Save("GiftDay", std::string("2027-01-01")); });
    EXPECT_EQ(wallet.Balance(), 200);
    EXPECT_EQ(store.Load<std::string>("GiftDay", ""), "2027-01-01");
}

TEST_F(CoinWalletTest, SpendingTakesThePriceOnlyWhenTheBalanceCoversIt) {
    struct Case {
        int balance, price;
        bool bought;
        int after;
    };
    // One coin short, the exact price, plenty, and a free item on an empty balance, which still
    // counts as bought.
    for (const Case& c : {Case{299, 300, false, 299}, Case{300, 300, true, 0}, Case{1000, 300, true, 700},
                          Case{0, 0, true, 0}}) {
        store.Save(KeySaveManager::KeyCoin, c.balance);
        // Reset for each case, or an earlier purchase would hide a refusal that still unlocked.
        store.Save("Unlocked", false);
        EXPECT_EQ(wallet.Spend(c.price, [](engine::SaveStore& s) { s.Save("Unlocked", true); }), c.bought)
            << c.balance << " for " << c.price;
        EXPECT_EQ(wallet.Balance(), c.after);
        EXPECT_EQ(store.Load<bool>("Unlocked", false), c.bought);
    }
}

TEST(WinReward, GrowsWithTheModelWithinItsRange) {
    struct Case {
        int marbles, reward;
    };
    // Zero, negative and small models get the floor of 50; 6000 marbles already reach the ceiling
    // of 300, and kMax must not overflow on the way there.
    for (const Case& c : {Case{0, 50}, Case{-3, 50}, Case{8, 50}, Case{2000, 100}, Case{3900, 200},
                          Case{6000, 300}, Case{kMax, 300}})
        EXPECT_EQ(WinRewardFor(c.marbles), c.reward) << c.marbles;
}

}  // namespace
}  // namespace game::test
