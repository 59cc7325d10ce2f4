// Replay clears a model in one tap; the toast after it takes the replay back, exactly, on
// disk too, for five seconds.
#include <string>

#include <gtest/gtest.h>

#include "engine/store/save_store.h"
#include "game/data/progress_record.h"
#include "game/data/progress_record_store.h"
#include "game/data/record_json.h"
#include "game/gameplay/game_play_controller.h"
#include "game/model/model_controller.h"
#include "game/model/part_the_model.h"
#include "game/selection/process_controller.h"
#include "game/ui/popup_ui_game_play.h"
#include "game/ui/replay_undo.h"
#include "tests/game/selection/screens_scene.h"

namespace game::test {
namespace {

using TC = TypeCatergory;
using TM = TypeModel;

const std::string kToast = ScreensScene::kHud + "/UndoToast";
const std::string kUndo = kToast + "/BtnUndo";
const std::string kReplay = ScreensScene::kHud + "/GroupUIPlay/BtnReplay";
const std::string kFinished = ScreensScene::kHud + "/GroupUIWinWhenOpenModel";
const std::string kLookAtIt = "Canvas/PopupChooseModel/PopupResetDataModel/Card/BtnWatchModel";
const std::string kTilesPlayAgain = "Canvas/PopupChooseModel/PopupResetDataModel/Card/BtnRessetData";

class ReplayUndoTest : public ::testing::Test {
protected:
    void SetUp() override { scene = std::make_unique<ScreensScene>(ScreensContent{{{TC::Vehicle, {TM::Car, TM::Tank}}}, {}, {}, {}, 2, 4}); }
    void Open(TM model) {
        scene->OpenFromCatalogue(TC::Vehicle, model);
        ASSERT_TRUE(scene->RunUntil([&] { return scene->session().isIsPlay; }, 2));
        scene->Run(0.5);
    }
    // Back on the model list, its tile again.
    void LeaveAndReopen(TM model) {
        scene->hud().ReturnToCatalogue();
        scene->Settle();
        scene->Tap(ScreensScene::kList + "/" + std::string(ToString(model)));
        // A finished model's tile asks first: looking at it keeps it finished.
        if (scene->Shown(kLookAtIt)) scene->Tap(kLookAtIt);
        ASSERT_TRUE(scene->RunUntil([&] { return scene->session().isIsPlay; }, 2));
        scene->Run(0.5);
    }
    ProgressRecord& records() { return scene->world.Get<ProgressRecord>(); }
    int ColouredIds() {
        int n = 0;
        for (const auto& [type, part] : records().openRecord()->DataPartTheModel) n += int(part->listIdMarblesFillColor.size());
        return n;
    }
    // Part 0 coloured and one marble of part 1: auto-fill, then off, and every marble landed.
    void ColourAPartAndABit() {
        ASSERT_TRUE(scene->AutoFillUntil([&] { return ColouredIds() >= 5; }, 30));
        scene->session().OnClickBtnAutoFillTestOff();
        scene->Run(1.0);
        ASSERT_EQ(scene->session().FallingMarblesInFlight(), 0);
    }
    nlohmann::ordered_json Stored(TM model) {
        auto record = ProgressRecordStore::Load(scene->world.Get<engine::SaveStore>());
        EXPECT_TRUE(record.has_value());
        const DataModel* m = record ? record->FindModel(TC::Vehicle, model) : nullptr;
        return m ? ToJson(*m) : nlohmann::ordered_json();
    }
    // Replay as a player does, then the view's one-second turn back.
    void Replay(const std::string& button) {
        scene->Tap(button);
        scene->Run(GamePlayController::kViewResetSeconds + 0.2);
    }

    std::unique_ptr<ScreensScene> scene;
};

TEST_F(ReplayUndoTest, UndoPutsTheRecordBackExactlyAndOnDiskAndTheModelWithIt) {
    Open(TM::Car);
    ColourAPartAndABit();
    const nlohmann::ordered_json before = ToJson(*records().openRecord());
    const float barBefore = scene->session().Process->FillAmount;

    Replay(kReplay);
    ASSERT_EQ(ColouredIds(), 0) << "replay clears in one tap";
    EXPECT_NE(Stored(TM::Car), before);
    ASSERT_TRUE(scene->Shown(kUndo));

    scene->Tap(kUndo);
    EXPECT_EQ(ToJson(*records().openRecord()), before);
    EXPECT_EQ(Stored(TM::Car), before);
    EXPECT_FALSE(scene->Shown(kToast));
    // The model is back where the player was: part 1 current, part 0 coloured, the bar at half.
    EXPECT_EQ(scene->session().CurrentPart()->Index, 1);
    EXPECT_EQ(scene->session().model->PartTheModelList[0]->quantityMarblesUncolor, 0);
    EXPECT_FLOAT_EQ(scene->session().Process->FillAmount, barBefore);
    // And colouring goes on from there to the win.
    EXPECT_TRUE(scene->AutoFillUntil([&] { return records().openRecord()->IsDone; }, 30));
}

struct AfterReplay {
    const char* name;
    bool leaveAndReopen;  // else: let the toast run out
};

class OfferEnds : public ReplayUndoTest, public ::testing::WithParamInterface<AfterReplay> {};

TEST_P(OfferEnds, AndTheReplayStands) {
    Open(TM::Car);
    ColourAPartAndABit();
    Replay(kReplay);
    ASSERT_TRUE(scene->Shown(kUndo));
    if (GetParam().leaveAndReopen) {
        LeaveAndReopen(TM::Car);
    } else {
        // The toast came up less than half a second ago.
        scene->Run(ReplayUndo::kShowSeconds - 1.0);
        ASSERT_TRUE(scene->Shown(kUndo)) << "the toast lasts its five seconds";
        scene->Run(1.0);
    }
    EXPECT_FALSE(scene->Shown(kToast));
    EXPECT_FALSE(scene->hud().replayUndo->offered());
    EXPECT_EQ(ColouredIds(), 0);
    EXPECT_FALSE(Stored(TM::Car)["IsPlay"].get<bool>());
}

INSTANTIATE_TEST_SUITE_P(Ways, OfferEnds,
                         ::testing::Values(AfterReplay{"runsOut", false}, AfterReplay{"leftAndReopened", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReplayUndoTest, PlayAgainOnAFinishedModelIsTakenBackToFinished) {
    Open(TM::Car);
    ASSERT_TRUE(scene->AutoFillUntil([&] { return scene->hud().winSequenceRunning(); }, 60));
    scene->Run(1.0);
    LeaveAndReopen(TM::Car);
    ASSERT_TRUE(scene->Shown(kFinished));
    const nlohmann::ordered_json before = ToJson(*records().openRecord());

    Replay(kFinished + "/BtnReplay");
    ASSERT_FALSE(records().openRecord()->IsDone);
    scene->Tap(kUndo);
    EXPECT_EQ(ToJson(*records().openRecord()), before);
    EXPECT_TRUE(Stored(TM::Car)["IsDone"].get<bool>());
    EXPECT_TRUE(scene->Shown(kFinished));
    EXPECT_FALSE(scene->Shown(ScreensScene::kHud + "/GroupUIPlay"));
}

// The finished tile's own "Play again" (on the model list) clears in one tap too.
TEST_F(ReplayUndoTest, AFinishedTilesPlayAgainIsTakenBackToFinishedAndTheTileWithIt) {
    Open(TM::Car);
    ASSERT_TRUE(scene->AutoFillUntil([&] { return scene->hud().winSequenceRunning(); }, 60));
    scene->Run(1.0);
    scene->hud().ReturnToCatalogue();
    scene->Settle();
    const nlohmann::ordered_json before = ToJson(*records().Find(TC::Vehicle, TM::Car));
    ASSERT_TRUE(before["IsDone"].get<bool>());

    scene->Tap(ScreensScene::kList + "/Car");
    scene->Tap(kTilesPlayAgain);
    ASSERT_TRUE(scene->session().isIsPlay);
    ASSERT_EQ(ColouredIds(), 0) << "play again clears in one tap";
    ASSERT_FALSE(Stored(TM::Car)["IsDone"].get<bool>());
    ASSERT_TRUE(scene->Shown(kUndo));

    scene->Run(ReplayUndo::kShowSeconds - 1.0);
    scene->Tap(kUndo);
    EXPECT_EQ(ToJson(*records().openRecord()), before);
    EXPECT_EQ(Stored(TM::Car), before);
    EXPECT_TRUE(scene->Shown(kFinished));
    EXPECT_FALSE(scene->Shown(kToast));
    // Back on the list, the tile is finished again.
    scene->hud().ReturnToCatalogue();
    scene->Settle();
    EXPECT_TRUE(scene->Shown(ScreensScene::kList + "/Car/ImgDone"));
}

TEST_F(ReplayUndoTest, AModelWithNothingToLoseOffersNoUndo) {
    Open(TM::Tank);
    Replay(kReplay);
    EXPECT_FALSE(scene->Shown(kToast));
    EXPECT_FALSE(scene->hud().replayUndo->offered());
}

}  // namespace
}  // namespace game::test
