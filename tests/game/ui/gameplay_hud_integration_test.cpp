// The gameplay HUD in the real game scene: its buttons, the popups that hold the session,
// the background colour and the timed win display.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/particles.h"
#include "engine/scene/camera.h"
#include "game/app/sound_controller.h"
#include "engine/store/save_store.h"
#include "engine/ui/rect_transform.h"
#include "game/data/key_save_manager.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/input_controller.h"
#include "game/gameplay/item_color_bucket.h"
#include "game/model/marbles.h"
#include "game/model/part_the_model.h"
#include "game/gameplay/reward_popup.h"
#include "game/model/model_controller.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/selection/prefab_item_model.h"
#include "game/selection/process_controller.h"
#include "game/services/services.h"
#include "game/ui/hud_call_points.h"
#include "game/ui/popup_ui_game_play.h"
#include "sdk/haptics/haptics.h"
#include "tests/game/selection/screens_scene.h"

namespace game::test {
namespace {

using TC = TypeCatergory;
using TM = TypeModel;

// Path of the playing controls, which the tests join with a button name to tap it. The group is
// hidden once the win celebration starts, so the later taps go to GroupShowWin or
// GroupUIWinWhenOpenModel instead.
const std::string kPlay = ScreensScene::kHud + "/GroupUIPlay";

// Stands in for the reward popup and records how often and at what game time it was shown.
// WinSequence compares that time with the step in which the won controls appeared.
class FakeRewardPopup : public engine::Component, public RewardPopup {
public:
    void Show() override {
        ++shown;
        shownAt = clock().time();
    }
    int shown = 0;
    double shownAt = -1;
};

// Scripted rating prompt: showsPrompt decides beforehand what CheckShow will do. Nothing closes
// it, so once showing is true it stays so until a CheckShow with showsPrompt false, and the reward
// stays held back for the rest of the test.
class FakeRating : public engine::Component, public RatingPrompt {
public:
    void CheckShow() override {
        ++checks;
        showing = showsPrompt;
    }
    bool IsShowing() const override { return showing; }
    bool showsPrompt = true;
    int checks = 0;
    bool showing = false;
};

// A scene with one small one-part model per category and a reward popup to hand over to.
class HudTest : public ::testing::Test {
protected:
    // The scene comes first because the fakes are components in its world. Only the reward popup
    // is wired up here; a test that needs the rating prompt hands it to the HUD itself.
    void Build(ScreensContent content) {
        scene = std::make_unique<ScreensScene>(std::move(content));
        engine::GameObject& go = scene->world.CreateObject("Fakes");
        reward = &go.AddComponent<FakeRewardPopup>();
        rating = &go.AddComponent<FakeRating>();
        scene->session().popupRVGold = reward;
    }
    void Build() { Build({{{TC::Vehicle, {TM::Car, TM::Tank}}}, {}, {}, {}, 1, 3}); }
    // Opens a model the way a player does and waits until the session is in play, for 2 seconds at
    // most. The extra half second lets the opening settle before a test taps anything. The ASSERT
    // macros need a function that returns void, so failures aren't passed back as a value.
    void Open(TM model = TM::Car) {
        scene->OpenFromCatalogue(TC::Vehicle, model);
        ASSERT_TRUE(scene->session().gameObject().activeSelf());
        ASSERT_TRUE(scene->RunUntil([&] { return scene->session().isIsPlay; }, 2));
        scene->Run(0.5);
    }
    // The effect object becomes active at the start of the celebration, well before GroupShowWin
    // appears, so this marks the beginning of the win sequence and not its end.
    bool WinShown() const { return scene->hud().fxWin->gameObject().activeSelf(); }
    engine::World& world() { return scene->world; }

    // Owns the world and with it both fakes; reward and rating are plain pointers that are valid
    // only while the scene lives.
    std::unique_ptr<ScreensScene> scene;
    FakeRewardPopup* reward = nullptr;
    FakeRating* rating = nullptr;
};

// Running at 1.0 and at 0.5 tells the game clock from the real one, as both agree at normal speed.
struct WinCase {
    float timeScale;
};

class WinSequence : public HudTest, public ::testing::WithParamInterface<WinCase> {};

TEST_P(WinSequence, RunsItsStepsAtTheirTimesOnTheGameClock) {
    Build();
    Open();
    // The scale is set before the model is filled, so the whole win sequence runs under it.
    world().clock().SetTimeScale(GetParam().timeScale);
    ASSERT_TRUE(scene->AutoFillUntil([&] { return WinShown(); }, 60));
    // The celebration starts at once: playing controls away, effects, win haptic.
    const double t0 = world().clock().time();
    const double r0 = world().clock().unscaledTime();
    EXPECT_FALSE(scene->Shown(kPlay));
    EXPECT_TRUE(scene->hud().fxWin2->gameObject().activeSelf());
    EXPECT_TRUE(scene->hud().fxWin->isPlaying());
    const auto& played = scene->haptics().played();
    // The preset is searched for and not compared with the full list, because the haptics recorder
    // wasn't cleared and may hold earlier presets.
    EXPECT_NE(std::find(played.begin(), played.end(), "Success"), played.end());
    EXPECT_FALSE(scene->Shown(ScreensScene::kHud + "/GroupShowWin"));
    EXPECT_TRUE(scene->hud().winSequenceRunning());

    // 4.5 seconds of game time later the won controls and the reward popup come up together.
    ASSERT_TRUE(scene->RunUntil(
        [&] {
            // This check runs on each poll, not just at the end, so a reward popup that came up
            // even one step before the won controls would fail the test.
            EXPECT_EQ(reward->shown, scene->Shown(ScreensScene::kHud + "/GroupShowWin") ? 1 : 0);
            return scene->Shown(ScreensScene::kHud + "/GroupShowWin");
        },
        20));
    const double t1 = world().clock().time();
    // One step advances game time by kStep times the scale. The sequence can only end on a step,
    // so it may finish up to one step late but not early; 1e-6 absorbs rounding.
    const double step = ScreensScene::kStep * GetParam().timeScale;
    EXPECT_GE(t1 - t0, PopupUIGamePlay::kWinSequenceSeconds - 1e-6);
    EXPECT_LE(t1 - t0, PopupUIGamePlay::kWinSequenceSeconds + step + 1e-6);
    // Unscaled time stretches as the scale shrinks: 4.5 game seconds take 4.5 real seconds at
    // scale 1.0 and 4.5 / 0.5 = 9 at half speed.
    EXPECT_NEAR(world().clock().unscaledTime() - r0, PopupUIGamePlay::kWinSequenceSeconds / GetParam().timeScale,
                ScreensScene::kStep * 2);
    EXPECT_EQ(reward->shown, 1);
    // Both values are read from the game clock within the same step, so they must be equal and not
    // merely close.
    EXPECT_DOUBLE_EQ(reward->shownAt, t1);
    EXPECT_FALSE(scene->hud().winSequenceRunning());

    // Until the reward popup exists, home goes back to the catalogue with the model done.
    world().clock().SetTimeScale(1);
    scene->Tap(ScreensScene::kHud + "/GroupShowWin/BtnHome");
    EXPECT_FALSE(scene->session().gameObject().activeSelf());
    PrefabItemModel* tile = scene->Tile(TM::Car);
    ASSERT_TRUE(tile);
    // The result is checked twice, on the tile the player sees and in the progress record behind
    // it.
    EXPECT_TRUE(tile->doneShown());
    EXPECT_EQ(tile->ProcessController->txtProcess, "100%");
    EXPECT_TRUE(scene->home().DataProgressModels().FindModel(TC::Vehicle, TM::Car)->IsDone);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, WinSequence, ::testing::Values(WinCase{1.0f}, WinCase{0.5f}),
                         [](const auto& info) { return info.param.timeScale == 1.0f ? "normal" : "halfSpeed"; });

TEST_F(HudTest, LeavingDuringTheWinSequenceStopsIt) {
    Build();
    Open();
    ASSERT_TRUE(scene->AutoFillUntil([&] { return WinShown(); }, 60));
    scene->Run(1.0);
    scene->hud().ReturnToCatalogue();
    // One second has passed since the celebration began, so 5 more reach 6, past the 4.5 at which
    // the reward would appear. A sequence that was still running would show up in the counter.
    scene->Run(5.0);
    EXPECT_EQ(reward->shown, 0);
    EXPECT_FALSE(scene->Shown(ScreensScene::kHud));
}

// One row per state of the rating flag. The stored value decides whether the prompt is checked at
// all, and promptShows decides whether the reward then has to wait. For example, "postponed" and
// "postponedNoPrompt" both store false and both expect one check, but only the second expects a
// reward.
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
        // A stored value of -1 writes nothing, so the scene starts without the key; 0 saves false
        // and 1 saves true.
        if (c.stored >= 0) w.Get<engine::SaveStore>().Save(KeySaveManager::KeyRating, c.stored == 1);
    };
    Build(content);
    // The fake exists only after Build, and its answer must be set before the win, when CheckShow
    // reads it.
    rating->showsPrompt = c.promptShows;
    scene->hud()._panelRating = rating;
    Open();
    ASSERT_TRUE(scene->AutoFillUntil([&] { return scene->Shown(ScreensScene::kHud + "/GroupShowWin"); }, 60));
    EXPECT_EQ(rating->checks, c.checks);
    auto& store = world().Get<engine::SaveStore>();
    // An absent flag is stored as false when the game scene is made (a fresh install).
    EXPECT_TRUE(store.Exists(KeySaveManager::KeyRating));
    // The fallback is true, the same as the expected value, so the Exists check above is what
    // shows that the key is really there.
    EXPECT_EQ(store.Load<bool>(KeySaveManager::KeyRating, true), c.keyAfter);
    // A prompt on screen leaves the counter at 0 even though GroupShowWin is already up.
    EXPECT_EQ(reward->shown, c.rewards);
}

INSTANTIATE_TEST_SUITE_P(Flags, RatingCheck,
                         ::testing::Values(RatingCase{"absentAtLaunch", -1, true, 1, true, 0},
                                           RatingCase{"postponed", 0, true, 1, true, 0},
                                           RatingCase{"postponedNoPrompt", 0, false, 1, true, 1},
                                           RatingCase{"alreadyAsked", 1, true, 0, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// keysStored counts from R onwards, so 3 leaves R, G and B in the save and only A absent.
struct ColourCase {
    const char* name;
    int keysStored;  // how many of R, G, B, A an earlier run left
    bool loaded;
};

class BackgroundColour : public HudTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(BackgroundColour, IsLoadedWhenAllFourKeysExistAndStoredOtherwise) {
    const ColourCase c = GetParam();
    const glm::vec4 earlier{0.2f, 0.4f, 0.6f, 0.9f};
    const std::string keys[] = {KeySaveManager::KeyColorR, KeySaveManager::KeyColorG, KeySaveManager::KeyColorB,
                                KeySaveManager::KeyColorA};
    ScreensContent content{{{TC::Vehicle, {TM::Car}}}, {}, {}, {}, 1, 3};
    content.prepare = [&](engine::World& w) {
        // Saves the first keysStored channels, with keys and earlier both indexed in R, G, B, A
        // order.
        for (int i = 0; i < c.keysStored; ++i) w.Get<engine::SaveStore>().Save(keys[i], earlier[i]);
    };
    Build(content);
    Open();
    // The stored and the default colour aren't mixed: in the "some" case the saved 0.2 for R must
    // give way to the default's R.
    const glm::vec4 expected = c.loaded ? earlier : PopupUIGamePlay::kDefaultBackground;
    auto& store = world().Get<engine::SaveStore>();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(store.Exists(keys[i])) << keys[i];
        EXPECT_FLOAT_EQ(store.Load<float>(keys[i], -1.0f), expected[i]) << keys[i];
    }
    EXPECT_EQ(scene->camera().backgroundColor, expected);
    EXPECT_EQ(scene->hud().backgroundColor(), expected);
    EXPECT_EQ(scene->hud().pickerColor, expected);
}

INSTANTIATE_TEST_SUITE_P(StoredKeys, BackgroundColour,
                         ::testing::Values(ColourCase{"none", 0, false}, ColourCase{"some", 3, false},
                                           ColourCase{"all", 4, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudTest, AnUnsavedPickIsDroppedWhenThePickerIsReset) {
    Build();
    Open();
    scene->hud().OnPickerColorChanged({1, 0, 0, 1});
    // A pick shows in the picker at once, before anything is saved.
    EXPECT_EQ(scene->hud().pickerColor, glm::vec4(1, 0, 0, 1));
    scene->hud().SetUpResset();
    EXPECT_EQ(scene->hud().pickerColor, PopupUIGamePlay::kDefaultBackground);
    // Saving a pick stores it and colours the backdrop.
    scene->hud().OnPickerColorChanged({0, 1, 0, 1});
    scene->hud().SetUpUIBG(false);
    // The saved colour must reach the backdrop as well as the store.
    EXPECT_EQ(scene->camera().backgroundColor, glm::vec4(0, 1, 0, 1));
    EXPECT_FLOAT_EQ(world().Get<engine::SaveStore>().Load<float>(KeySaveManager::KeyColorG, -1), 1.0f);
}

// open is relative to the playing controls, while popup and close are relative to the HUD root.
// The three colour rows share a popup and differ in the button that closes it, so each way out has
// to release the session.
struct HoldCase {
    const char* name;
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
    auto* input = &scene->objects.inputArea->gameObject();
    ASSERT_TRUE(input->activeSelf());
    scene->Tap(kPlay + "/" + c.open);
    EXPECT_TRUE(scene->Shown(ScreensScene::kHud + "/" + c.popup));
    // Opening a popup sets two separate flags and switches off the touch area; closing it must
    // undo all three, or the session would stay partly held.
    EXPECT_TRUE(s.isPauseAutoFill);
    EXPECT_TRUE(s.isPause);
    EXPECT_FALSE(input->activeSelf());
    // The popup covers the buttons under it.
    scene->TapScreen(scene->ScreenCenter(kPlay + "/BtnBack"));
    // The tap was aimed at a screen position and not at a named button, so it lands on whatever is
    // on top. Had BtnBack received it, the session object would be inactive by now.
    EXPECT_TRUE(s.gameObject().activeSelf());

    scene->Tap(ScreensScene::kHud + "/" + c.close);
    EXPECT_FALSE(scene->Shown(ScreensScene::kHud + "/" + c.popup));
    EXPECT_FALSE(s.isPauseAutoFill);
    EXPECT_FALSE(s.isPause);
    EXPECT_TRUE(input->activeSelf());
}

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

TEST_F(HudTest, ThePausePanelsHomeLeavesTheModel) {
    Build();
    Open();
    scene->Tap(kPlay + "/BtnPause");
    scene->Tap(ScreensScene::kHud + "/PausePanel/Card/BtnHome");
    EXPECT_FALSE(scene->session().gameObject().activeSelf());
    EXPECT_TRUE(scene->Shown(ScreensScene::kList + "/Car"));
    // Home leaves the pause panel without passing through resume, so the hold on auto fill has to
    // be released on this path too.
    EXPECT_FALSE(scene->session().isPauseAutoFill);
}

TEST_F(HudTest, TheViewResetButtonTurnsTheModelBack) {
    Build();
    Open();
    ModelController* model = scene->session().model.Get();
    ASSERT_TRUE(model);
    const glm::quat start = model->transform().localRotation();
    // The rotation is set directly on the transform, without a drag through the input area.
    model->transform().SetLocalEulerAngles({0, 200, 0});
    scene->Tap(kPlay + "/BtnScale");
    scene->Run(1.2);
    const glm::quat now = model->transform().localRotation();
    // Only the size of the dot product matters, as its sign may flip although the model faces the
    // same way.
    EXPECT_NEAR(std::abs(glm::dot(start, now)), 1.0f, 1e-4);
    EXPECT_FALSE(scene->session().isPause);
}

TEST_F(HudTest, ReplayClearsTheModelAndItsTile) {
    Build({{{TC::Vehicle, {TM::Car}}}, {}, {}, {}, 3, 3});
    Open();
    GamePlayController& s = scene->session();
    // Index 1 means the first of the three parts is finished and the second is current, so the
    // record holds progress for the replay to clear.
    ASSERT_TRUE(scene->AutoFillUntil([&] { return s.dataPartChoose.IndexPartChoose == 1; }));
    s.OnClickBtnAutoFillTestOff();
    scene->Run(0.5);
    DataModel* record = scene->home().DataProgressModels().FindModel(TC::Vehicle, TM::Car);
    ASSERT_TRUE(record->IsPlay);

    scene->DoubleTap(kPlay + "/BtnReplay");
    // The replay isn't immediate: the flag is up right after the taps and must be down 1.2 seconds
    // later, and only then is the record read.
    EXPECT_TRUE(scene->hud().replayPending());
    scene->Run(1.2);
    EXPECT_FALSE(scene->hud().replayPending());
    record = scene->home().DataProgressModels().FindModel(TC::Vehicle, TM::Car);
    EXPECT_FALSE(record->IsPlay);
    EXPECT_FALSE(record->IsDone);
    ASSERT_EQ(record->DataPartTheModel.size(), 3u);
    for (const auto& [part, data] : record->DataPartTheModel) {
        if (part == record->DataPartTheModel.First()->first) continue;  // current again
        EXPECT_TRUE(data->listIdMarblesFillColor.empty());
    }
    EXPECT_FLOAT_EQ(scene->Tile(TM::Car)->ProcessController->FillAmount, 0.0f);
    // The session must step back as well as the saved data, from part 1 to part 0.
    EXPECT_EQ(s.dataPartChoose.IndexPartChoose, 0);
    EXPECT_TRUE(scene->Shown(kPlay));
}

TEST_F(HudTest, ButtonsWaitWhileTheModelCompletes) {
    Build();
    Open();
    GamePlayController& s = scene->session();
    // Setting the lock by hand spares the test from timing its taps to the moment a model
    // completes.
    s.isLockButton = true;
    for (const char* button : {"BtnBack", "BtnTips", "BtnPause", "BtnReplay"}) {
        scene->Tap(kPlay + "/" + std::string(button));
        // Each button would leave its own trace: BtnBack an inactive session, BtnTips and BtnPause
        // an open popup, BtnReplay a pending replay. Checking all four after each tap also catches
        // a button that does another's work.
        EXPECT_TRUE(s.gameObject().activeSelf()) << button;
        EXPECT_FALSE(scene->Shown(ScreensScene::kHud + "/PopupTuT")) << button;
        EXPECT_FALSE(scene->Shown(ScreensScene::kHud + "/PausePanel")) << button;
        EXPECT_FALSE(scene->hud().replayPending()) << button;
    }
    s.isLockButton = false;
    scene->Tap(kPlay + "/BtnBack");
    EXPECT_FALSE(s.gameObject().activeSelf());
}

TEST_F(HudTest, AFinishedModelOpensOnItsFinishedControlsWithoutACelebration) {
    Build();
    Open();
    // Waits for the won controls and not just the effects, so the first celebration has run to its
    // end before the counters are cleared.
    ASSERT_TRUE(scene->AutoFillUntil([&] { return scene->Shown(ScreensScene::kHud + "/GroupShowWin"); }, 60));
    scene->Tap(ScreensScene::kHud + "/GroupShowWin/BtnHome");
    scene->haptics().Clear();
    // With the haptics list and this counter emptied, what the later checks find can only come
    // from reopening the model.
    reward->shown = 0;

    // Its tile offers it again; "Look at it" opens it as it is.
    scene->Tap(ScreensScene::kList + "/Car");
    scene->Tap("Canvas/PopupChooseModel/PopupResetDataModel/Card/BtnWatchModel");
    // Six seconds exceed the 4.5 of a win sequence, so a celebration started by mistake would have
    // reached the reward popup by now.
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
    scene->Run(1.2);
    EXPECT_TRUE(scene->Shown(kPlay));
    // The finished mark has to go from the record too, or the model would still count as done
    // while it is played again.
    EXPECT_FALSE(scene->home().DataProgressModels().FindModel(TC::Vehicle, TM::Car)->IsDone);
}

TEST_F(HudTest, EveryButtonGivesClickFeedback) {
    Build();
    Open();
    scene->haptics().Clear();
    scene->Tap(kPlay + "/BtnPause");
    scene->Tap(ScreensScene::kHud + "/PausePanel/Card/BtnResume");
    scene->Tap(kPlay + "/BtnTips");
    // Three taps give three presets: opening the pause panel, resuming and opening the tips.
    EXPECT_EQ(scene->haptics().played(), (std::vector<std::string>{"SoftImpact", "SoftImpact", "SoftImpact"}));
    // With vibration off no preset plays.
    SoundController::I()->SetVibrationOn(false);
    scene->Tap(ScreensScene::kHud + "/PopupTuT/Card/Pages/Page/BtnClose");
    scene->Tap(kPlay + "/BtnBack");
    // The list isn't cleared after vibration is turned off, so two further taps must leave it at
    // 3.
    EXPECT_EQ(scene->haptics().played().size(), 3u);
}

// What the buttons and the win play goes to the feedback service installed in the locator,
// whatever it is, not to one sound controller.
class CountedFeedback : public NullSessionFeedback {
public:
    // Counts without calling the sound controller, which is why the haptics list is expected to
    // stay empty.
    void PlayClick() override { ++clicks; }
    void PlayWin() override { ++wins; }
    int clicks = 0;
    int wins = 0;
};

TEST_F(HudTest, ClicksAndTheWinGoToTheInstalledFeedbackService) {
    Build();
    Open();
    CountedFeedback counted;
    // The slot is given the address of a local, so counted has to outlive every call made through
    // it.
    Services::Of(world()).feedbackSlot().Install(&counted);
    scene->haptics().Clear();
    scene->Tap(kPlay + "/BtnPause");
    scene->Tap(ScreensScene::kHud + "/PausePanel/Card/BtnResume");
    EXPECT_EQ(counted.clicks, 2);
    ASSERT_TRUE(scene->AutoFillUntil([&] { return WinShown(); }, 60));
    EXPECT_EQ(counted.wins, 1);
    EXPECT_TRUE(scene->haptics().played().empty()) << "the sound controller was not asked";
    // counted is destroyed when the test body ends, but the scene belongs to the fixture and lives
    // on until later. The reset keeps the slot from pointing at a dead object during teardown.
    Services::Of(world()).feedbackSlot().Reset();
}

TEST_F(HudTest, TouchTargetsAreAtLeast120Units) {
    Build();
    Open();
    for (const char* button : {"BtnBack", "BtnPause", "BtnTips", "BtnReplay", "BtnScale"}) {
        auto c = engine::RectTransform::Of(*scene->Find(kPlay + "/" + std::string(button))).CanvasCorners();
        // Subtracting corner 0 from its diagonal opposite, corner 2, yields both sides of the
        // button.
        EXPECT_GE(c[2].x - c[0].x, 120.0f) << button;
        EXPECT_GE(c[2].y - c[0].y, 120.0f) << button;
    }
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

TEST_F(HudTest, ATapOnTheModelColoursItDespiteTheHudAboveIt) {
    // Two parts, so filling marbles of the first doesn't finish the model during the test.
    Build({{{TC::Vehicle, {TM::Car}}}, {}, {}, {}, 2, 6});
    Open();
    GamePlayController& s = scene->session();
    PartTheModel* part = s.CurrentPart();
    ASSERT_TRUE(part);
    ItemColorBucket* bucket = s.SelectedBucket();
    ASSERT_TRUE(bucket);
    const int before = bucket->Quantity;
    const Marbles* target = nullptr;
    // Only a marble with the selected bucket's number that is still unfilled can use up that
    // bucket, so others are no use as a target.
    for (const Marbles& m : part->MarblesList)
        if (m.Number == bucket->Number && !m.isFillColor) target = &m;
    ASSERT_TRUE(target);
    const glm::vec3 w = part->transform().TransformPoint(target->localPosition());
    const glm::vec3 screen = scene->camera().WorldToScreenPoint(w);
    // A raw screen tap passes through the HUD's hit testing first, which a call on the session
    // would bypass; it colours the marble only if the HUD lets it through.
    scene->TapScreen(glm::vec2(screen));
    scene->Run(1.0);
    EXPECT_LT(bucket->Quantity, before);
}

}  // namespace
}  // namespace game::test
