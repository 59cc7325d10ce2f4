// The win as a player sees it in the real game scene: confetti in the model's own colours
// over the whole screen at once, the bar sweeping to full, the finished model turning on its
// own until a finger takes it, and the won controls growing in.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/data/data_asset.h"
#include "game/gameplay/game_play_controller.h"
#include "game/model/model_controller.h"
#include "game/selection/process_controller.h"
#include "game/selection/process_view.h"
#include "game/ui/popup_ui_game_play.h"
#include "game/ui/win_confetti.h"
#include "game/ui/win_moment.h"
#include "tests/game/gameplay/session_scene.h"
#include "tests/game/selection/screens_scene.h"

namespace game::test {
namespace {

using TC = TypeCatergory;
using TM = TypeModel;

const std::string kWon = ScreensScene::kHud + "/GroupShowWin";
const std::string kBar = ScreensScene::kHud + "/Process";

// Car is painted in 2 (five marbles), 5 (two) and 6 (one); Tank in 3 only.
ScreensContent Content() {
    ScreensContent c{{{TC::Vehicle, {TM::Car, TM::Tank}}}, {}, {}, {}, 2, 4};
    c.templates[TM::Car] = MakeGridModel("Car", {GridPart{{{2, 2, 5, 2}}}, GridPart{{{6, 2, 5, 2}}}});
    c.templates[TM::Tank] = MakeGridModel("Tank", {GridPart{{{3, 3, 3}}}});
    return c;
}

float DegreesBetween(const glm::quat& a, const glm::quat& b) {
    const float d = std::min(1.0f, std::abs(glm::dot(a, b)));
    return glm::degrees(2.0f * std::acos(d));
}

class WinMomentTest : public ::testing::Test {
protected:
    void SetUp() override { scene = std::make_unique<ScreensScene>(Content()); }
    void Open(TM model) {
        scene->OpenFromCatalogue(TC::Vehicle, model);
        ASSERT_TRUE(scene->RunUntil([&] { return scene->session().isIsPlay; }, 2));
        scene->Run(0.5);
    }
    bool WinShown() const { return scene->hud().winSequenceRunning(); }
    WinConfetti& confetti() const { return *scene->hud().winMoment->confetti.Get(); }
    glm::quat ModelRotation() const { return scene->session().model->transform().rotation(); }

    std::unique_ptr<ScreensScene> scene;
};

TEST_F(WinMomentTest, ConfettiInTheModelsColoursCoversTheScreenFromTheFirstMomentThenEnds) {
    Open(TM::Car);
    ASSERT_TRUE(scene->AutoFillUntil([&] { return WinShown(); }, 60));
    scene->Frame();
    ASSERT_TRUE(confetti().running());

    const DataAsset& palette = *DataAsset::I();
    const glm::vec4 expected[] = {palette.PaletteColor(2), palette.PaletteColor(5), palette.PaletteColor(6)};
    std::set<int> coloursSeen;
    int onScreen = 0;
    bool third[3] = {false, false, false};
    for (const WinConfetti::Piece& p : confetti().pieces()) {
        ASSERT_TRUE(p.live);
        const auto it = std::find(std::begin(expected), std::end(expected), p.color);
        ASSERT_NE(it, std::end(expected)) << "a piece in a colour the model does not have";
        coloursSeen.insert(int(it - std::begin(expected)));
        const bool visible = std::abs(p.position.x) <= 540 && std::abs(p.position.y) <= 960;
        if (!visible) continue;
        ++onScreen;
        third[std::clamp(int((p.position.x + 540) / 360), 0, 2)] = true;
        EXPECT_TRUE(scene->world.Resolve(p.object)->activeSelf());
    }
    EXPECT_EQ(coloursSeen.size(), 3u);
    EXPECT_GE(onScreen, WinConfetti::kPieces / 4) << "the screen should be full of confetti at once";
    EXPECT_TRUE(third[0] && third[1] && third[2]) << "confetti across the whole width";

    // The most used colour gives the most pieces.
    const auto count = [&](glm::vec4 c) {
        return std::count_if(confetti().pieces().begin(), confetti().pieces().end(),
                             [&](const WinConfetti::Piece& p) { return p.color == c; });
    };
    EXPECT_GT(count(expected[0]), count(expected[2]));

    // Still raining two seconds in; gone well before the player is done with the popup.
    scene->Run(2.0);
    EXPECT_GT(confetti().livePieces(), WinConfetti::kPieces / 2);
    ASSERT_TRUE(scene->RunUntil([&] { return !confetti().running(); }, WinConfetti::kEndsBy - 2.0));
    for (const WinConfetti::Piece& p : confetti().pieces()) EXPECT_FALSE(scene->world.Resolve(p.object)->activeSelf());
}

TEST_F(WinMomentTest, TheBarStaysAndSweepsToFullAsTheLastPartLands) {
    Open(TM::Car);
    ProcessController& bar = *scene->session().Process.Get();
    ProcessView& view = *scene->Find(kBar)->GetComponent<ProcessView>();
    ASSERT_TRUE(scene->AutoFillUntil([&] { return bar.FillAmount >= 1.0f; }, 60));
    const float atLanding = view.shownFill();
    EXPECT_LT(atLanding, 0.7f) << "the bar jumped instead of sweeping";

    // Up, never down, and counting in its percent on the way.
    float last = atLanding;
    bool countedAlong = false;
    double swept = 0;
    while (view.shownFill() < 1.0f && swept < 2.0) {
        scene->Frame();
        swept += ScreensScene::kStep;
        EXPECT_GE(view.shownFill(), last);
        last = view.shownFill();
        const std::string text = scene->Find(kBar + "/Percent")->GetComponent<engine::Text>()->text();
        if (last < 0.95f && text == std::to_string(int(std::floor(last * 100))) + "%") countedAlong = true;
    }
    EXPECT_FLOAT_EQ(view.shownFill(), 1.0f);
    EXPECT_GE(swept, 0.3);
    EXPECT_LE(swept, 1.2);
    EXPECT_TRUE(countedAlong);
    EXPECT_EQ(scene->Find(kBar + "/Percent")->GetComponent<engine::Text>()->text(), "100%");
    // Through the celebration the full bar stays up, with the won controls under it later.
    ASSERT_TRUE(scene->RunUntil([&] { return scene->Shown(kWon); }, 8));
    EXPECT_TRUE(scene->Shown(kBar));
}

TEST_F(WinMomentTest, TheFinishedModelTurnsOnItsOwnUntilAFingerTakesIt) {
    Open(TM::Car);
    ASSERT_TRUE(scene->AutoFillUntil([&] { return WinShown(); }, 60));
    // First the view turns back to the starting pose (one second), then the slow turn.
    scene->Run(WinMoment::kTurnDelaySeconds + 0.1);
    const glm::quat a = ModelRotation();
    scene->Run(1.0);
    const glm::quat b = ModelRotation();
    EXPECT_NEAR(DegreesBetween(a, b), WinMoment::kTurnDegreesPerSecond, 1.0);
    // About the vertical axis: the model's up stays up.
    EXPECT_NEAR(glm::dot(a * glm::vec3(0, 1, 0), b * glm::vec3(0, 1, 0)), 1.0f, 1e-4f);

    // A touch stops it for good; the model stays where the finger left it.
    scene->TapScreen({540, 1100});
    const glm::quat c = ModelRotation();
    scene->Run(1.0);
    EXPECT_LT(DegreesBetween(c, ModelRotation()), 0.01f);
}

TEST_F(WinMomentTest, ReplayStopsTheCelebrationAndTheWonControlsGrowIn) {
    Open(TM::Tank);
    ASSERT_TRUE(scene->AutoFillUntil([&] { return scene->Shown(kWon); }, 60));
    engine::Transform& home = scene->Find(kWon + "/BtnHome")->transform();
    EXPECT_LT(home.localScale().x, 0.9f);
    scene->Run(WinMoment::kPopSeconds + 0.5);
    EXPECT_FLOAT_EQ(home.localScale().x, 1.0f);

    ASSERT_TRUE(scene->hud().winMoment->turning());
    // The reward popup covers the won controls here; replay as its button would.
    scene->hud().OnClickBtnRepPlay();
    EXPECT_FALSE(scene->hud().winMoment->turning());
    EXPECT_FALSE(confetti().running());
    // The replayed model comes back to its starting pose and stays there.
    scene->Run(2.0);
    const glm::quat settled = ModelRotation();
    scene->Run(1.0);
    EXPECT_LT(DegreesBetween(settled, ModelRotation()), 0.01f);
}

}  // namespace
}  // namespace game::test
