// A player's launch with the shipped content: the loading screen is up while the game scene's
// pictures are decoded off the game thread, so the frame that builds the game scene decodes none.
#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "engine/app/fixed_step_loop.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/temp_dir_support.h"
#include "engine/time/frame_stats.h"
#include "engine/ui/image_store.h"
#include "game/scenes/game_scene.h"
#include "game/scenes/game_start.h"
#include "game/scenes/loading_scene.h"

namespace game {
namespace {

bool Lists(const engine::FrameStats::Frame& frame, const char* label) {
    for (int i = 0; i < frame.workCount; ++i)
        if (std::strcmp(frame.work[size_t(i)].label, label) == 0) return true;
    return false;
}

TEST(GameStart, TheLoadingScreenDecodesTheGameScenesPicturesSoItsBuildDecodesNone) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    engine::TempDir dir;
    engine::World world;
    std::ostringstream err;
    ASSERT_EQ(SetUpGameWorld(world, {MARBLES_TEST_CONTENT_DIR, dir.path().string(), ""}, err), 0) << err.str();
    engine::LogCapture log;
    world.LoadScene(kLoadingSceneIndex);
    auto& images = world.Get<engine::ImageStore>();
    // A fixed step runs the loading screen's second far faster than the clock: let the worker
    // finish first, as it does within the second a player sees.
    for (int i = 0; i < 1000 && images.PrefetchesUnderWay() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(images.PrefetchesUnderWay(), 0u);

    // The first frame also holds the loading screen's own pictures, decoded as it was built.
    engine::FixedStepLoop::Step(world);
    for (int i = 0; i < 60 * 10 && world.activeScene() != kGameSceneIndex; ++i) engine::FixedStepLoop::Step(world);
    ASSERT_EQ(world.activeScene(), kGameSceneIndex);
    for (int i = 0; i < 3; ++i) engine::FixedStepLoop::Step(world);

    const engine::FrameStats::Summary stats = world.Get<engine::FrameStats>().Summarise();
    bool gameSceneListed = false;
    for (const auto& frame : stats.worstOwn) {
        if (frame.index == 0) continue;
        gameSceneListed = gameSceneListed || Lists(frame, "scene load");
        EXPECT_FALSE(Lists(frame, "picture decode")) << "frame " << frame.index;
    }
    EXPECT_TRUE(gameSceneListed) << "the frame that built the game scene is among those with the most own work";
    // Every picture was there to be taken: the UI art, the category icons, the tile pictures.
    for (const char* path : {"Sprites/UI/Panel", "Sprites/UI/coin", "Sprites/Catergory/Vehicle", "Sprites/Models/Car_FullColor"})
        EXPECT_NE(images.Find(path), engine::kWhiteTexture) << path;
    EXPECT_FALSE(log.Contains("unreadable"));
    world.SendApplicationQuit();
}

}  // namespace
}  // namespace game
