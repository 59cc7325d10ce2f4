// The rating prompt at the win: asked once while the flag is false, holding back the reward.
#include <string>

#include <gtest/gtest.h>

#include "engine/store/save_store.h"
#include "game/data/key_save_manager.h"
#include "tests/game/ui/gameplay_hud_scene.h"

namespace game::test::hud {
namespace {

struct RatingCase {
    const char* name;
    int stored;  // -1 absent, 0 false, 1 true
    bool promptShows;
    int checks;
    bool keyAfter;
    int rewards;
};

class RatingCheck : public HudTest, public ::testing::WithParamInterface<RatingCase> {};

TEST_P(RatingCheck, RunsOnceWhenTheFlagIsFalseAndHoldsBackTheRewardWhileShown) {
    const RatingCase c = GetParam();
    ScreensContent content{{{TC::Vehicle, {TM::Car}}}, {}, {}, {}, 1, 3};
    content.freshInstall = true;
    content.prepare = [c](engine::World& w) {
        if (c.stored >= 0) w.Get<engine::SaveStore>().Save(KeySaveManager::KeyRating, c.stored == 1);
    };
    Build(content);
    rating->showsPrompt = c.promptShows;
    scene->hud()._panelRating = rating;
    Open();
    ASSERT_TRUE(scene->AutoFillUntil([&] { return scene->Shown(ScreensScene::kHud + "/GroupShowWin"); }, 60));
    EXPECT_EQ(rating->checks, c.checks);
    auto& store = world().Get<engine::SaveStore>();
    // An absent flag is stored as false when the game scene is made (a fresh install).
    EXPECT_TRUE(store.Exists(KeySaveManager::KeyRating));
    EXPECT_EQ(store.Load<bool>(KeySaveManager::KeyRating, true), c.keyAfter);
    EXPECT_EQ(reward->shown, c.rewards);
}

INSTANTIATE_TEST_SUITE_P(Flags, RatingCheck,
                         ::testing::Values(RatingCase{"absentAtLaunch", -1, true, 1, true, 0},
                                           RatingCase{"postponed", 0, true, 1, true, 0},
                                           RatingCase{"postponedNoPrompt", 0, false, 1, true, 1},
                                           RatingCase{"alreadyAsked", 1, true, 0, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::test::hud
