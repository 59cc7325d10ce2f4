// A win reward the player never took (the game stopped at the win or with the reward popup
// open) is paid at the next start, once, from the save folder as that game left it.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/app/fixed_step_loop.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/save_store.h"
#include "engine/store/temp_dir_support.h"
#include "game/data/key_save_manager.h"
#include "game/data/persisted_keys.h"
#include "game/gameplay/owed_win_reward.h"
#include "game/scenes/game_start.h"

namespace game {
namespace {

TEST(OwedWinReward, AGameStoppedWithTheRewardShownPaysItOnceAtTheNextStart) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    struct Case {
        int owed, paid;
    };
    for (const Case& c : {Case{120, 120}, Case{0, 0}, Case{-40, 0}}) {
        SCOPED_TRACE(c.owed);
        engine::TempDir dir;
        const GameStartOptions start{MARBLES_TEST_CONTENT_DIR, dir.path().string(), ""};
        std::ostringstream err;
        {
            engine::World world;
            ASSERT_EQ(SetUpGameWorld(world, start, err), 0) << err.str();
            auto& store = world.Get<engine::SaveStore>();
            store.Save(KeySaveManager::KeyCoin, 1000);
            store.Save(SaveKeys::OwedWinReward, c.owed);
        }
        for (int run = 0; run < 2; ++run) {
            engine::World world;
            ASSERT_EQ(SetUpGameWorld(world, start, err), 0) << err.str();
            auto& store = world.Get<engine::SaveStore>();
            EXPECT_EQ(store.Load<int>(KeySaveManager::KeyCoin, 0), 1000 + c.paid) << "start " << run + 1;
            EXPECT_FALSE(store.Exists(SaveKeys::OwedWinReward));
        }
    }
}

// An autoplay run that exits as soon as its model is won (before the reward popup comes up)
// leaves the model's reward owed; a debt an earlier game left is paid at that win, not lost.
TEST(OwedWinReward, ARunThatEndsAtTheWinLeavesItsRewardOwedForTheNextStart) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    constexpr int kPurpleReward = 90;  // the shipped catalogue's reward for Rainbow_Friends/Purple
    for (int earlierDebt : {0, 50}) {
        SCOPED_TRACE(earlierDebt);
        engine::TempDir dir;
        std::ostringstream err;
        {
            engine::World world;
            ASSERT_EQ(SetUpGameWorld(world, {MARBLES_TEST_CONTENT_DIR, dir.path().string(), ""}, err), 0) << err.str();
            world.Get<engine::SaveStore>().Save(KeySaveManager::KeyCoin, 1000);
        }
        {
            engine::World world;
            ASSERT_EQ(SetUpGameWorld(world, {MARBLES_TEST_CONTENT_DIR, dir.path().string(), "Rainbow_Friends/Purple"}, err), 0)
                << err.str();
            auto& store = world.Get<engine::SaveStore>();
            if (earlierDebt) OwedWinReward::Hold(store, earlierDebt);
            engine::FixedStepLoop loop(world);
            loop.Run(AutoplayFrameBudget(world), [&] { return AutoplayDone(world); });
            ASSERT_TRUE(AutoplayDone(world));
            EXPECT_EQ(OwedWinReward::Amount(store), kPurpleReward);
            EXPECT_EQ(store.Load<int>(KeySaveManager::KeyCoin, 0), 1000 + earlierDebt);
        }
        engine::World next;
        ASSERT_EQ(SetUpGameWorld(next, {MARBLES_TEST_CONTENT_DIR, dir.path().string(), ""}, err), 0) << err.str();
        auto& store = next.Get<engine::SaveStore>();
        EXPECT_EQ(store.Load<int>(KeySaveManager::KeyCoin, 0), 1000 + earlierDebt + kPurpleReward);
        EXPECT_FALSE(store.Exists(SaveKeys::OwedWinReward));
    }
}

}  // namespace
}  // namespace game
