// The playing controls: view reset, replay, buttons held while a model completes, their size,
// and taps that reach the model under the HUD.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/scene/camera.h"
#include "engine/ui/rect_transform.h"
#include "game/data/progress_record.h"
#include "game/gameplay/item_color_bucket.h"
#include "game/model/marbles.h"
#include "game/model/model_controller.h"
#include "game/model/part_the_model.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/selection/prefab_item_model.h"
#include "game/selection/process_controller.h"
#include "tests/game/ui/gameplay_hud_scene.h"

namespace game::test::hud {
namespace {

TEST_F(HudTest, TheViewResetButtonTurnsTheModelBack) {
    Build();
    Open();
    ModelController* model = scene->session().model.Get();
    ASSERT_TRUE(model);
    const glm::quat start = model->transform().localRotation();
    // A turn of 200 degrees gives the button something to undo.
    model->transform().SetLocalEulerAngles({0, 200, 0});
    scene->Tap(kPlay + "/BtnScale");
    scene->Run(1.2);
    const glm::quat now = model->transform().localRotation();
    // A quaternion and its negative describe the same rotation, so a dot product of 1 or -1 both
    // mean the model is back at its start; abs folds the two together.
    EXPECT_NEAR(std::abs(glm::dot(start, now)), 1.0f, 1e-4);
    EXPECT_FALSE(scene->session().isPause);
}

TEST_F(HudTest, ReplayClearsTheModelAndItsTile) {
    Build({{{TC::Vehicle, {TM::Car}}}, {}, {}, {}, 3, 3});
    Open();
    GamePlayController& s = scene->session();
    ASSERT_TRUE(scene->AutoFillUntil([&] { return s.dataPartChoose.IndexPartChoose == 1; }));
    // Auto fill is stopped before the replay, since it could otherwise fill marbles again while
    // the cleared record is being checked.
    s.OnClickBtnAutoFillTestOff();
    scene->Run(0.5);
    DataModel* record = scene->home().DataProgressModels().FindModel(TC::Vehicle, TM::Car);
    ASSERT_TRUE(record->IsPlay);

    scene->DoubleTap(kPlay + "/BtnReplay");
    EXPECT_TRUE(scene->hud().replayPending());
    scene->Run(1.2);
    EXPECT_FALSE(scene->hud().replayPending());
    // The record is looked up again so that the checks don't rest on a pointer taken before the
    // replay reset the data.
    record = scene->home().DataProgressModels().FindModel(TC::Vehicle, TM::Car);
    EXPECT_FALSE(record->IsPlay);
    EXPECT_FALSE(record->IsDone);
    ASSERT_EQ(record->DataPartTheModel.size(), 3u);
    for (const auto& [part, data] : record->DataPartTheModel) {
        if (part == record->DataPartTheModel.First()->first) continue;  // current again
        EXPECT_TRUE(data->listIdMarblesFillColor.empty());
    }
    EXPECT_FLOAT_EQ(scene->Tile(TM::Car)->ProcessController->FillAmount, 0.0f);
    EXPECT_EQ(s.dataPartChoose.IndexPartChoose, 0);
    EXPECT_TRUE(scene->Shown(kPlay));
}

TEST_F(HudTest, ButtonsWaitWhileTheModelCompletes) {
    Build();
    Open();
    GamePlayController& s = scene->session();
    s.isLockButton = true;
    for (const char* button : {"BtnBack", "BtnTips", "BtnPause", "BtnReplay"}) {
        scene->Tap(kPlay + "/" + std::string(button));
        EXPECT_TRUE(s.gameObject().activeSelf()) << button;
        EXPECT_FALSE(scene->Shown(ScreensScene::kHud + "/PopupTuT")) << button;
        EXPECT_FALSE(scene->Shown(ScreensScene::kHud + "/PausePanel")) << button;
        EXPECT_FALSE(scene->hud().replayPending()) << button;
    }
    s.isLockButton = false;
    // The tap that had no effect under the lock must now leave the model, which shows that the
    // lock held it back and not a missed button.
    scene->Tap(kPlay + "/BtnBack");
    EXPECT_FALSE(s.gameObject().activeSelf());
}

TEST_F(HudTest, TouchTargetsAreAtLeast120Units) {
    Build();
    Open();
    for (const char* button : {"BtnBack", "BtnPause", "BtnTips", "BtnReplay", "BtnScale"}) {
        // Corners 0 and 2 are diagonal, so their differences give the width and the height.
        auto c = engine::RectTransform::Of(*scene->Find(kPlay + "/" + std::string(button))).CanvasCorners();
        EXPECT_GE(c[2].x - c[0].x, 120.0f) << button;
        EXPECT_GE(c[2].y - c[0].y, 120.0f) << button;
    }
}

TEST_F(HudTest, ATapOnTheModelColoursItDespiteTheHudAboveIt) {
    Build({{{TC::Vehicle, {TM::Car}}}, {}, {}, {}, 2, 6});
    Open();
    GamePlayController& s = scene->session();
    PartTheModel* part = s.CurrentPart();
    ASSERT_TRUE(part);
    ItemColorBucket* bucket = s.SelectedBucket();
    ASSERT_TRUE(bucket);
    const int before = bucket->Quantity;
    // The loop doesn't stop at the first match, so target ends as the last unfilled marble with
    // the selected bucket's number. It points into the part's own list.
    const Marbles* target = nullptr;
    for (const Marbles& m : part->MarblesList)
        if (m.Number == bucket->Number && !m.isFillColor) target = &m;
    ASSERT_TRUE(target);
    // The marble's position is local to its part, so it goes through the part's transform into
    // world space and then through the camera to the screen. The tap needs only x and y, so the
    // depth is dropped.
    const glm::vec3 w = part->transform().TransformPoint(target->localPosition());
    const glm::vec3 screen = scene->camera().WorldToScreenPoint(w);
    scene->TapScreen(glm::vec2(screen));
    scene->Run(1.0);
    // A lower Quantity is enough, whatever the amount.
    EXPECT_LT(bucket->Quantity, before);
}

}  // namespace
}  // namespace game::test::hud
