// Click and win feedback: haptics through the sound controller, or the installed feedback service.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/app/sound_controller.h"
#include "game/services/services.h"
#include "sdk/haptics/haptics.h"
#include "tests/game/ui/gameplay_hud_scene.h"

namespace game::test::hud {
namespace {

TEST_F(HudTest, EveryButtonGivesClickFeedback) {
    Build();
    Open();
    scene->haptics().Clear();
    scene->Tap(kPlay + "/BtnPause");
    scene->Tap(ScreensScene::kHud + "/PausePanel/Card/BtnResume");
    scene->Tap(kPlay + "/BtnTips");
    EXPECT_EQ(scene->haptics().played(), (std::vector<std::string>{"SoftImpact", "SoftImpact", "SoftImpact"}));
    // With vibration off no preset plays.
    SoundController::I()->SetVibrationOn(false);
    scene->Tap(ScreensScene::kHud + "/PopupTuT/Card/Pages/Page/BtnClose");
    scene->Tap(kPlay + "/BtnBack");
    EXPECT_EQ(scene->haptics().played().size(), 3u);
}

// What the buttons and the win play goes to the feedback service installed in the locator,
// whatever it is, not to one sound controller.
class CountedFeedback : public NullSessionFeedback {
public:
    void PlayClick() override { ++clicks; }
    void PlayWin() override { ++wins; }
    int clicks = 0;
    int wins = 0;
};

TEST_F(HudTest, ClicksAndTheWinGoToTheInstalledFeedbackService) {
    Build();
    Open();
    CountedFeedback counted;
    Services::Of(world()).feedbackSlot().Install(&counted);
    scene->haptics().Clear();
    scene->Tap(kPlay + "/BtnPause");
    scene->Tap(ScreensScene::kHud + "/PausePanel/Card/BtnResume");
    EXPECT_EQ(counted.clicks, 2);
    ASSERT_TRUE(scene->AutoFillUntil([&] { return WinShown(); }, 60));
    EXPECT_EQ(counted.wins, 1);
    EXPECT_TRUE(scene->haptics().played().empty()) << "the sound controller was not asked";
    Services::Of(world()).feedbackSlot().Reset();
}

}  // namespace
}  // namespace game::test::hud
