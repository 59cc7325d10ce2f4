// A win reward shown by a game that was stopped before the player took it is paid at the next
// start, once, from the save folder as that game left it.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/save_store.h"
#include "engine/store/temp_dir_support.h"
#include "game/data/key_save_manager.h"
#include "game/data/persisted_keys.h"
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

}  // namespace
}  // namespace game
