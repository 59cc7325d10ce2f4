// The developer reset in the running game: the game scene is made again from the fresh
// stores, nothing of the old progress is written back, and the reset holds after a restart.
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/pref_store.h"
#include "engine/store/save_store.h"
#include "engine/store/temp_dir_support.h"
#include "game/app/developer_panel.h"
#include "game/data/progress_record.h"
#include "game/gameplay/game_play_controller.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/game_start.h"
#include "game/selection/popup_choose_model_controller.h"

namespace game {
namespace {

// Plays one life of the game in an inner block, resets it through the developer panel, then sets
// up a second world over the same temporary directory to see what was kept. Both worlds use the
// same start options, so the directory is what carries state from one to the other. Three values
// saved by hand before the scene loads show that the reset is selective: the coins outlive it,
// while the colour and the rate flag do not.
constexpr double kStep = 1.0 / 60.0;

// Advances the world by whole steps without waiting in real time. The added 0.5 rounds to the
// nearest count: 0.5 s is 30 ticks even if the division lands just under 30, where a plain cast
// would give 29.
void RunFor(engine::World& world, double seconds) {
    for (int i = 0; i < int(seconds / kStep + 0.5); ++i) world.Tick(kStep);
}

// Coloured marbles of the car in the record as stored.
size_t StoredCarMarbles(engine::World& world) {
    auto doc = world.Get<engine::SaveStore>().Load<engine::Document>("DataProgressModels", engine::Document());
    size_t n = 0;
    // The lookups run on a local copy of the document, so they leave the store as it was. A path
    // that does not end in an object counts as 0 marbles.
    const auto& car = doc["Catergorys"]["Vehicle"]["DataAll"]["Car"]["DataPartTheModel"];
    if (!car.is_object()) return 0;
    for (const auto& [part, data] : car.items()) n += data["listIdMarblesFillColor"].size();
    return n;
}

TEST(DeveloperReset, ReloadsTheGameSceneFromTheFreshStoresAndHoldsAfterARestart) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    engine::TempDir dir;
    const GameStartOptions start{MARBLES_TEST_CONTENT_DIR, dir.path().string(), ""};
    {
        engine::World world;
        std::ostringstream err;
        ASSERT_EQ(SetUpGameWorld(world, start, err), 0) << err.str();
        world.Get<engine::SaveStore>().Save("Coin", 120);
        world.Get<engine::SaveStore>().Save("ColorR", 0.3f);
        world.Get<engine::PrefStore>().SetInt("IS_SHOW_RATE", 1);
        world.LoadScene(kGameSceneIndex);
        RunFor(world, 0.5);
        ASSERT_TRUE(OpenModelDirect(world, {TypeCatergory::Vehicle, TypeModel::Car}));
        RunFor(world, 1.0);
        GamePlayController* session = FindGameScene(world)->session.Get();
        session->OnClickButtonAutofill();
        RunFor(world, 3.0);
        // This pointer belongs to the progress before the reset, which is why the record is asked
        // again afterwards instead of reusing it.
        const DataModel* before = world.Get<ProgressRecord>().Find(TypeCatergory::Vehicle, TypeModel::Car);
        ASSERT_TRUE(before && before->IsPlay) << "auto-fill coloured some of the car";

        DeveloperPanel* panel = world.FindObjectOfType<DeveloperPanel>(true);
        ASSERT_NE(panel, nullptr);
        panel->ResetAndReload();
        RunFor(world, 2.0);
        ASSERT_EQ(world.activeScene(), kGameSceneIndex);
        EXPECT_EQ(StoredCarMarbles(world), 0u) << "the old scene's progress was not written back";
        const DataModel* after = world.Get<ProgressRecord>().Find(TypeCatergory::Vehicle, TypeModel::Car);
        ASSERT_NE(after, nullptr);
        EXPECT_FALSE(after->IsPlay);
        // Gives whatever saves on quitting its chance to write, so the zero count after the
        // restart covers the exit as well as the reload.
        world.SendApplicationQuit();
    }
    // The second world is set up but loads no scene, so no play can have changed the values read
    // here.
    engine::World world;
    std::ostringstream err;
    ASSERT_EQ(SetUpGameWorld(world, start, err), 0) << err.str();
    auto& save = world.Get<engine::SaveStore>();
    EXPECT_EQ(StoredCarMarbles(world), 0u);
    EXPECT_FALSE(save.Exists("ColorR"));
    EXPECT_EQ(save.Load<int>("Coin", 0), 120);
    // The default of -1 tells a stored 0 from a key that is absent.
    EXPECT_EQ(world.Get<engine::PrefStore>().GetInt("IS_SHOW_RATE", -1), 0);
}

}  // namespace
}  // namespace game
