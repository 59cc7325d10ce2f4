// The HUD's popups hold the session while they are up; the pause panel's home leaves the model.
#include <string>

#include <gtest/gtest.h>

#include "game/gameplay/input_controller.h"
#include "tests/game/ui/gameplay_hud_scene.h"

namespace game::test::hud {
namespace {

struct HoldCase {
    const char* name;
    // Resolved under kPlay, while popup and close are resolved under kHud: "BtnPause" is tapped at
    // kPlay + "/BtnPause", but its panel is looked up at kHud + "/PausePanel".
    std::string open;   // the button that opens the popup
    std::string popup;  // the popup
    std::string close;  // its close button
};

class PopupsHoldTheSession : public HudTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(PopupsHoldTheSession, UntilTheyAreClosed) {
    const HoldCase c = GetParam();
    Build();
    Open();
    GamePlayController& s = scene->session();
    // Checked as active before the popup opens, so the inactive state seen later can only come
    // from opening it.
    auto* input = &scene->objects.inputArea->gameObject();
    ASSERT_TRUE(input->activeSelf());
    scene->Tap(kPlay + "/" + c.open);
    EXPECT_TRUE(scene->Shown(ScreensScene::kHud + "/" + c.popup));
    EXPECT_TRUE(s.isPauseAutoFill);
    EXPECT_TRUE(s.isPause);
    EXPECT_FALSE(input->activeSelf());
    // The popup covers the buttons under it.
    scene->TapScreen(scene->ScreenCenter(kPlay + "/BtnBack"));
    // The tap is aimed at a screen position rather than at a named button, so the popup on top has
    // to take it. A session that is still active shows that BtnBack never got it.
    EXPECT_TRUE(s.gameObject().activeSelf());

    scene->Tap(ScreensScene::kHud + "/" + c.close);
    EXPECT_FALSE(scene->Shown(ScreensScene::kHud + "/" + c.popup));
    EXPECT_FALSE(s.isPauseAutoFill);
    EXPECT_FALSE(s.isPause);
    EXPECT_TRUE(input->activeSelf());
}

// The three colour rows share one opening button and one panel and differ only in the closing
// button, so each way out must release the hold. The names become test suffixes, as in
// UntilTheyAreClosed/colourSaved, and must stay unique.
INSTANTIATE_TEST_SUITE_P(Popups, PopupsHoldTheSession,
                         ::testing::Values(HoldCase{"pause", "BtnPause", "PausePanel", "PausePanel/Card/BtnResume"},
                                           HoldCase{"tips", "BtnTips", "PopupTuT", "PopupTuT/Card/Pages/Page/BtnClose"},
                                           HoldCase{"colourClosed", "BtnColorBg", "PopupChageColorBg/Panel",
                                                    "PopupChageColorBg/Panel/Card/BtnClose"},
                                           HoldCase{"colourSaved", "BtnColorBg", "PopupChageColorBg/Panel",
                                                    "PopupChageColorBg/Panel/Card/BtnSave"},
                                           HoldCase{"colourDefault", "BtnColorBg", "PopupChageColorBg/Panel",
                                                    "PopupChageColorBg/Panel/Card/BtnDefault"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaves through home without tapping BtnResume, so leaving itself has to clear isPauseAutoFill.
// The session object outlives the visit and is only deactivated, which is why its flag can still
// be read here.
TEST_F(HudTest, ThePausePanelsHomeLeavesTheModel) {
    Build();
    Open();
    scene->Tap(kPlay + "/BtnPause");
    scene->Tap(ScreensScene::kHud + "/PausePanel/Card/BtnHome");
    EXPECT_FALSE(scene->session().gameObject().activeSelf());
    EXPECT_TRUE(scene->Shown(ScreensScene::kList + "/Car"));
    EXPECT_FALSE(scene->session().isPauseAutoFill);
}

}  // namespace
}  // namespace game::test::hud
