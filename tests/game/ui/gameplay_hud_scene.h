// What the gameplay HUD tests share: the real game scene with a small model open, and stand-ins
// for the reward popup and the rating prompt that count what they were asked.
#pragma once
#include <memory>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "engine/core/component.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/reward_popup.h"
#include "game/ui/hud_call_points.h"
#include "game/ui/popup_ui_game_play.h"
#include "tests/game/selection/screens_scene.h"

namespace game::test::hud {

using TC = TypeCatergory;
using TM = TypeModel;

inline const std::string kPlay = ScreensScene::kHud + "/GroupUIPlay";

class FakeRewardPopup : public engine::Component, public RewardPopup {
public:
    void Show() override {
        ++shown;
        shownAt = clock().time();
    }
    int shown = 0;
    double shownAt = -1;
};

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
    void Build(ScreensContent content) {
        scene = std::make_unique<ScreensScene>(std::move(content));
        engine::GameObject& go = scene->world.CreateObject("Fakes");
        reward = &go.AddComponent<FakeRewardPopup>();
        rating = &go.AddComponent<FakeRating>();
        scene->session().popupRVGold = reward;
    }
    void Build() { Build({{{TC::Vehicle, {TM::Car, TM::Tank}}}, {}, {}, {}, 1, 3}); }
    void Open(TM model = TM::Car) {
        scene->OpenFromCatalogue(TC::Vehicle, model);
        ASSERT_TRUE(scene->session().gameObject().activeSelf());
        ASSERT_TRUE(scene->RunUntil([&] { return scene->session().isIsPlay; }, 2));
        scene->Run(0.5);
    }
    bool WinShown() const { return scene->hud().fxWin->gameObject().activeSelf(); }
    engine::World& world() { return scene->world; }

    std::unique_ptr<ScreensScene> scene;
    FakeRewardPopup* reward = nullptr;
    FakeRating* rating = nullptr;
};

}  // namespace game::test::hud
