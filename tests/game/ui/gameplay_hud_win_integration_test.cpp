// The timed win display on the game clock, leaving during it, and a finished model opened again.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/data/progress_record.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/selection/prefab_item_model.h"
#include "game/selection/process_controller.h"
#include "sdk/haptics/haptics.h"
#include "tests/game/ui/gameplay_hud_scene.h"

namespace game::test::hud {
namespace {

struct WinCase {
    float timeScale;
};

class WinSequence : public HudTest, public ::testing::WithParamInterface<WinCase> {};

// Measures the sequence on both clocks: t0 and t1 are scaled game time, r0 is unscaled time. The
// length must stay the same in game time and stretch in real time as the scale drops.
TEST_P(WinSequence, RunsItsStepsAtTheirTimesOnTheGameClock) {
    Build();
    Open();
    world().clock().SetTimeScale(GetParam().timeScale);
    ASSERT_TRUE(scene->AutoFillUntil([&] { return WinShown(); }, 60));
    // The celebration starts at once: playing controls away, effects, win haptic.
    const double t0 = world().clock().time();
    const double r0 = world().clock().unscaledTime();
    EXPECT_FALSE(scene->Shown(kPlay));
    EXPECT_TRUE(scene->hud().fxWin2->gameObject().activeSelf());
    EXPECT_TRUE(scene->hud().fxWin->isPlaying());
    const auto& played = scene->haptics().played();
    EXPECT_NE(std::find(played.begin(), played.end(), "Success"), played.end());
    EXPECT_FALSE(scene->Shown(ScreensScene::kHud + "/GroupShowWin"));
    EXPECT_TRUE(scene->hud().winSequenceRunning());

    // 4.5 seconds of game time later the won controls and the reward popup come up together.
    ASSERT_TRUE(scene->RunUntil(
        [&] {
            // Checked each time the condition is evaluated, not just at the end, so the popup and
            // the won controls may not appear even one evaluation apart.
            EXPECT_EQ(reward->shown, scene->Shown(ScreensScene::kHud + "/GroupShowWin") ? 1 : 0);
            return scene->Shown(ScreensScene::kHud + "/GroupShowWin");
        },
        20));
    const double t1 = world().clock().time();
    // One frame advances the game clock by kStep times the scale, and the sequence can only end on
    // a frame. It may therefore run over by up to one such step, but never end early; 1e-6 absorbs
    // rounding.
    const double step = ScreensScene::kStep * GetParam().timeScale;
    EXPECT_GE(t1 - t0, PopupUIGamePlay::kWinSequenceSeconds - 1e-6);
    EXPECT_LE(t1 - t0, PopupUIGamePlay::kWinSequenceSeconds + step + 1e-6);
    // At scale 0.5 the 4.5 game seconds take 4.5 / 0.5 = 9 real seconds; at scale 1 they take 4.5.
    EXPECT_NEAR(world().clock().unscaledTime() - r0, PopupUIGamePlay::kWinSequenceSeconds / GetParam().timeScale,
                ScreensScene::kStep * 2);
    EXPECT_EQ(reward->shown, 1);
    // The fake popup stores the game time inside Show(), so equality with t1 proves it was called
    // in the very frame that revealed the won controls.
    EXPECT_DOUBLE_EQ(reward->shownAt, t1);
    EXPECT_FALSE(scene->hud().winSequenceRunning());

    // Until the reward popup exists, home goes back to the catalogue with the model done.
    world().clock().SetTimeScale(1);
    scene->Tap(ScreensScene::kHud + "/GroupShowWin/BtnHome");
    EXPECT_FALSE(scene->session().gameObject().activeSelf());
    PrefabItemModel* tile = scene->Tile(TM::Car);
    ASSERT_TRUE(tile);
    EXPECT_TRUE(tile->doneShown());
    EXPECT_EQ(tile->ProcessController->txtProcess, "100%");
    EXPECT_TRUE(scene->home().DataProgressModels().FindModel(TC::Vehicle, TM::Car)->IsDone);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, WinSequence, ::testing::Values(WinCase{1.0f}, WinCase{0.5f}),
                         [](const auto& info) { return info.param.timeScale == 1.0f ? "normal" : "halfSpeed"; });

// Leaves one second in, then runs five more. That passes the 4.5 second mark, so a sequence still
// alive would have shown the reward by then.
TEST_F(HudTest, LeavingDuringTheWinSequenceStopsIt) {
    Build();
    Open();
    ASSERT_TRUE(scene->AutoFillUntil([&] { return WinShown(); }, 60));
    scene->Run(1.0);
    scene->hud().ReturnToCatalogue();
    scene->Run(5.0);
    EXPECT_EQ(reward->shown, 0);
    EXPECT_FALSE(scene->Shown(ScreensScene::kHud));
}

TEST_F(HudTest, AFinishedModelOpensOnItsFinishedControlsWithoutACelebration) {
    Build();
    Open();
    ASSERT_TRUE(scene->AutoFillUntil([&] { return scene->Shown(ScreensScene::kHud + "/GroupShowWin"); }, 60));
    scene->Tap(ScreensScene::kHud + "/GroupShowWin/BtnHome");
    // The first win left a "Success" haptic and a reward count of 1. Both are wiped so that the
    // checks below see only what reopening the model causes.
    scene->haptics().Clear();
    reward->shown = 0;

    // Its tile offers it again; "Look at it" opens it as it is.
    scene->Tap(ScreensScene::kList + "/Car");
    scene->Tap("Canvas/PopupChooseModel/PopupResetDataModel/Card/BtnWatchModel");
    // Longer than the 4.5 second win sequence, so a celebration started by mistake would have
    // reached its reward popup before the checks.
    scene->Run(6.0);
    EXPECT_TRUE(scene->Shown(ScreensScene::kHud + "/GroupUIWinWhenOpenModel"));
    EXPECT_FALSE(scene->Shown(kPlay));
    EXPECT_FALSE(scene->Shown(ScreensScene::kHud + "/GroupShowWin"));
    EXPECT_FALSE(WinShown());
    EXPECT_EQ(reward->shown, 0);
    const auto& played = scene->haptics().played();
    EXPECT_EQ(std::find(played.begin(), played.end(), "Success"), played.end());

    // Playing it again starts from empty.
    scene->Tap(ScreensScene::kHud + "/GroupUIWinWhenOpenModel/BtnReplay");
    // Leaves time for the view's one-second turn back after a replay before the playing controls
    // are checked.
    scene->Run(1.2);
    EXPECT_TRUE(scene->Shown(kPlay));
    EXPECT_FALSE(scene->home().DataProgressModels().FindModel(TC::Vehicle, TM::Car)->IsDone);
}

}  // namespace
}  // namespace game::test::hud
