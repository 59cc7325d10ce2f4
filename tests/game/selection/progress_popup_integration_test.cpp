// The progress popup opened from the HUD's progress bar: what it shows at each stage of the
// model, the session it pauses and both ways out, and when it stays shut (a finished model, a
// model not yet set up, buttons locked).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/gameplay/game_play_controller.h"
#include "game/model/model_controller.h"
#include "game/selection/popup_process_controller.h"
#include "game/selection/process_controller.h"
#include "tests/game/selection/screens_scene.h"

namespace game::test {
namespace {

// Opens the progress popup from the HUD's bar during play and checks its text, its picture and its
// hold on the session. Opening pauses play and auto fill, and either button on the card lifts both
// pauses. The fixture brings a two-part model to the point where it can be played, because the
// popup refuses to open before that. The last test checks the percent text alone, without a scene.
const std::string kPopup = ScreensScene::kHud + "/PopupProcess";
const std::string kCard = kPopup + "/Panel/Card";
const std::string kBar = ScreensScene::kHud + "/Process/BtnProcess";

class ProgressPopupTest : public ::testing::Test {
protected:
    ProgressPopupTest() {
        scene = std::make_unique<ScreensScene>(
            ScreensContent{{{TypeCatergory::Vehicle, {TypeModel::Car}}}, {}, {}, {}, 2, 3, {}});
        scene->OpenFromCatalogue(TypeCatergory::Vehicle, TypeModel::Car);
        // The popup stays shut until the model is set up, so the fixture waits for isIsPlay and
        // then a little longer before a test may tap the bar.
        EXPECT_TRUE(scene->RunUntil([&] { return scene->session().isIsPlay; }, 2));
        scene->Run(0.5);
    }
    PopupProcessController& popup() { return *scene->Find(kPopup)->GetComponent<PopupProcessController>(); }
    GamePlayController& session() { return scene->session(); }
    std::string Percent() { return scene->Find(kCard + "/TmpProcess")->GetComponent<engine::Text>()->text(); }
    float Fill() { return scene->Find(kCard + "/Pictures/ImageModel")->GetComponent<engine::Image>()->fillAmount(); }
    bool UncolouredShown() { return scene->Shown(kCard + "/Pictures/ImageModelDefault"); }

    std::unique_ptr<ScreensScene> scene;
};

// Checks the popup at zero progress and the pause in both directions: set when the popup opens,
// lifted by the continue button.
TEST_F(ProgressPopupTest, ATapOnTheBarShowsTheProgressOverThePausedSession) {
    scene->Tap(kBar);
    ASSERT_TRUE(popup().IsOpen());
    EXPECT_EQ(Percent(), "0%");
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_TRUE(UncolouredShown());
    EXPECT_TRUE(session().isPause);
    EXPECT_TRUE(session().isPauseAutoFill);
    EXPECT_FALSE(session().isAutoFill);
    // The popup covers the HUD: back does not leave the model.
    scene->TapScreen(scene->ScreenCenter(ScreensScene::kHud + "/GroupUIPlay/BtnBack"));
    EXPECT_TRUE(session().gameObject().activeSelf());
    scene->Tap(kCard + "/BtnContinue");
    EXPECT_FALSE(popup().IsOpen());
    EXPECT_FALSE(session().isPause);
    EXPECT_FALSE(session().isPauseAutoFill);
}

// Index 1 means the first of two parts is finished, so progress is 0.5. That is itself a quarter
// mark, so the snapped value and the exact one agree. The other way out, the back button, must
// lift the pauses too.
TEST_F(ProgressPopupTest, HalfwayItShowsHalfTheColouredPictureAndCloseResumes) {
    ASSERT_TRUE(scene->AutoFillUntil([&] { return session().dataPartChoose.IndexPartChoose == 1; }));
    session().SetIsTest(false);
    scene->Run(1.0);
    const float shown = session().Process->processFake;
    ASSERT_NEAR(shown, 0.5f, 1e-4f);
    scene->Tap(kBar);
    ASSERT_TRUE(popup().IsOpen());
    EXPECT_EQ(Percent(), "50%");
    EXPECT_FLOAT_EQ(Fill(), shown);
    EXPECT_TRUE(UncolouredShown());
    scene->Tap(kCard + "/BtnBack");
    EXPECT_FALSE(popup().IsOpen());
    EXPECT_FALSE(session().isPause);
    EXPECT_FALSE(session().isPauseAutoFill);
}

// Calls Show directly, because a model that is really finished keeps the popup shut when its bar
// is tapped.
TEST_F(ProgressPopupTest, AFullBarHidesTheUncolouredPicture) {
    popup().Show(1.0f);
    ASSERT_TRUE(popup().IsOpen());
    EXPECT_EQ(Percent(), "100%");
    EXPECT_FALSE(UncolouredShown());
}

// Each case changes one condition, taps the bar and puts the condition back, so the cases cannot
// hide one another. Auto fill must not be paused either, since no popup would be there to resume
// it.
TEST_F(ProgressPopupTest, ItStaysShutOverAFinishedModelAModelNotSetUpOrLockedButtons) {
    struct Case {
        const char* what;
        std::function<void(GamePlayController&)> make, undo;
    };
    const Case cases[] = {
        {"finished", [](GamePlayController& s) { s.model->isDone = true; },
         [](GamePlayController& s) { s.model->isDone = false; }},
        {"not set up", [](GamePlayController& s) { s.isIsPlay = false; },
         [](GamePlayController& s) { s.isIsPlay = true; }},
        {"locked", [](GamePlayController& s) { s.isLockButton = true; },
         [](GamePlayController& s) { s.isLockButton = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(session());
        scene->Tap(kBar);
        EXPECT_FALSE(popup().IsOpen());
        EXPECT_FALSE(session().isPauseAutoFill);
        c.undo(session());
    }
    // With the conditions restored, the same tap opens the popup, so the refusals above came from
    // the conditions and not from a tap that missed.
    scene->Tap(kBar);
    EXPECT_TRUE(popup().IsOpen());
}

// The percent is cut off, not rounded: 0.999 gives 99%, so 100% is not shown early. Values outside
// 0 to 1 are held to the ends, and a NaN gives 0%.
TEST(ProgressPopupText, IsTheWholePercentOfTheProgress) {
    struct Case {
        float process;
        const char* text;
    };
    for (const Case& c : {Case{0.0f, "0%"}, Case{0.374f, "37%"}, Case{0.999f, "99%"}, Case{1.0f, "100%"},
                          Case{2.0f, "100%"}, Case{-1.0f, "0%"}, Case{std::numeric_limits<float>::quiet_NaN(), "0%"}})
        EXPECT_EQ(PopupProcessController::PercentText(c.process), c.text) << c.process;
}

}  // namespace
}  // namespace game::test
