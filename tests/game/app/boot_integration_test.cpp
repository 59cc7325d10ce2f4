// Boot in the real scenes: the loading scene's bar and its hand-over to the game scene, the
// welcome screen of a first launch and the first-run flags it stores.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/store/save_store.h"
#include "game/app/boot_flow.h"
#include "game/app/loading_controller.h"
#include "game/app/popup_well_come.h"
#include "game/data/key_save_manager.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/reward_popup.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/services/services.h"
#include "game/ui/hud_call_points.h"
#include "game/ui/popup_ui_game_play.h"
#include "tests/game/selection/screens_scene.h"

namespace game::test {
namespace {

using TC = TypeCatergory;
using TM = TypeModel;

const std::string kWelcome = "Canvas/PopupWellCome";

// Counts how often the game asks for the rating prompt and never reports itself as showing.
class FakeRating : public engine::Component, public RatingPrompt {
public:
    void CheckShow() override { ++checks; }
    bool IsShowing() const override { return false; }
    int checks = 0;
};

// Takes the place of the reward popup in the session and shows nothing when asked.
class FakeRewardPopup : public engine::Component, public RewardPopup {
public:
    void Show() override {}
};

class WelcomeTest : public ::testing::Test {
protected:
    // Everything a test wants in place from the start has to go through prepare, because the scene
    // already runs its first frames while it is being built. The launch kind is set before the
    // test's own preparation, which could therefore still change it.
    void Build(bool playerLaunch, std::function<void(engine::World&)> prepare = {}) {
        ScreensContent content{{{TC::Vehicle, {TM::Car}}}, {}, {}, {}, 1, 3};
        content.freshInstall = true;
        // Captures by value, because the function moves into the scene with the content and must
        // not refer to the parameters of Build.
        content.prepare = [playerLaunch, prepare](engine::World& w) {
            w.Get<BootFlow>().welcome = playerLaunch;
            // An empty std::function throws when called, and the default argument is one.
            if (prepare) prepare(w);
        };
        scene = std::make_unique<ScreensScene>(std::move(content));
    }
    engine::SaveStore& store() { return scene->world.Get<engine::SaveStore>(); }
    std::unique_ptr<ScreensScene> scene;
};

TEST_F(WelcomeTest, AFirstLaunchShowsTheWelcomeScreenUntilPlayIsPressed) {
    Build(true);
    EXPECT_TRUE(scene->Shown(kWelcome));
    EXPECT_FALSE(scene->Shown("Canvas/PopupChooseModel")) << "the catalogue waits behind the welcome screen";
    EXPECT_FALSE(scene->Shown(kWelcome + "/BtnPlay")) << "play shows once the bar is full";
    scene->Run(0.5);
    EXPECT_FALSE(scene->Shown(kWelcome + "/BtnPlay"));
    // 1.2 s in all: the bar is still filling at 0.5 s and is full by now, as no app-open ad is
    // being waited for.
    scene->Run(0.7);
    ASSERT_TRUE(scene->Shown(kWelcome + "/BtnPlay"));
    scene->Tap(kWelcome + "/BtnPlay");
    EXPECT_FALSE(scene->Shown(kWelcome));
    EXPECT_TRUE(scene->Shown(ScreensScene::kCategories + "/Vehicle"));
}

// The two flags are independent: one may be stored while the other is missing. A missing flag
// becomes false, and a stored one keeps its value.
TEST(FirstRunFlags, OnlyAbsentFlagsAreStoredAsFalse) {
    struct Case {
        // An empty value means the key is not stored at all, which is not the same as a stored
        // false.
        std::optional<bool> rating, tut;  // stored before
        bool ratingAfter, tutAfter;
    };
    const Case cases[] = {{std::nullopt, std::nullopt, false, false},
                          {true, std::nullopt, true, false},
                          {std::nullopt, true, false, true},
                          {true, true, true, true},
                          {false, false, false, false}};
    for (const Case& c : cases) {
        // A new world for each case, so that no flag is carried over from the one before.
        engine::World world;
        auto& store = world.Get<engine::SaveStore>();
        if (c.rating) store.Save(KeySaveManager::KeyRating, *c.rating);
        if (c.tut) store.Save(KeySaveManager::KeyTut, *c.tut);
        // One missing flag is enough to make it a first launch.
        EXPECT_EQ(PopupWellCome::IsFirstLaunch(store), !c.rating || !c.tut);
        PopupWellCome::CreateFirstRunKeys(store);
        // The fallback is the opposite of the expected value. If the key had not been written,
        // Load would return that fallback and the check would fail: for an expected false it would
        // get true.
        EXPECT_EQ(store.Load<bool>(KeySaveManager::KeyRating, !c.ratingAfter), c.ratingAfter);
        EXPECT_EQ(store.Load<bool>(KeySaveManager::KeyTut, !c.tutAfter), c.tutAfter);
        EXPECT_FALSE(PopupWellCome::IsFirstLaunch(store));
    }
}

// Says that an app-open ad can be shown, which makes the welcome bar wait for it.
class AppOpenAds : public NullAdsService {
public:
    using NullAdsService::NullAdsService;
    bool IsCanShowAOA() const override { return true; }
};

TEST_F(WelcomeTest, ItsBarGivesAnAppOpenAdSixSeconds) {
    Build(true, [](engine::World& w) {
        // Installed during preparation, so the welcome screen finds this service in its first
        // frames.
        Services::Of(w).adsSlot().Install(std::make_shared<AppOpenAds>(Services::Of(w).nextFrame()));
    });
    // The scene's first frames ran as it was built.
    scene->Run(5.8 - scene->world.clock().time());
    // The clock stands at about 5.8 s here and at 6.2 s after the next run, one on each side of
    // the six seconds. Without an app-open ad the button was there after 1.2 s.
    EXPECT_FALSE(scene->Shown(kWelcome + "/BtnPlay"));
    scene->Run(0.4);
    EXPECT_TRUE(scene->Shown(kWelcome + "/BtnPlay"));
}

struct KeysCase {
    const char* name;
    bool playerLaunch;
};

class FirstRunKeys : public WelcomeTest, public ::testing::WithParamInterface<KeysCase> {};

TEST_P(FirstRunKeys, AStoredTrueIsNeverOverwrittenAndNoWelcomeIsShownAgain) {
    // The flags are stored before the scene runs its first frame, as on the launch of a returning
    // player.
    Build(GetParam().playerLaunch, [](engine::World& w) {
        w.Get<engine::SaveStore>().Save(KeySaveManager::KeyRating, true);
        w.Get<engine::SaveStore>().Save(KeySaveManager::KeyTut, true);
    });
    scene->Run(2.0);
    // The fallback is false, so a missing key fails here just like an overwritten one.
    EXPECT_TRUE(store().Load<bool>(KeySaveManager::KeyRating, false));
    EXPECT_TRUE(store().Load<bool>(KeySaveManager::KeyTut, false));
    EXPECT_FALSE(scene->Shown(kWelcome));
    EXPECT_TRUE(scene->Shown("Canvas/PopupChooseModel"));
}

INSTANTIATE_TEST_SUITE_P(Launches, FirstRunKeys,
                         ::testing::Values(KeysCase{"PlayerLaunch", true}, KeysCase{"ScriptedPlay", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Whichever way the game starts, the first win of a fresh install asks for a rating.
class FreshInstallWin : public WelcomeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FreshInstallWin, TheFirstWinAsksTheRatingPrompt) {
    Build(GetParam());
    engine::GameObject& fakes = scene->world.CreateObject("Fakes");
    auto* rating = &fakes.AddComponent<FakeRating>();
    // The fakes are put in after the scene is built but before a picture is opened, so they are in
    // place when the win looks for them.
    scene->hud()._panelRating = rating;
    scene->session().popupRVGold = &fakes.AddComponent<FakeRewardPopup>();
    // Only the launch with a welcome screen has one to get past; the scripted launch starts at the
    // catalogue.
    if (scene->Shown(kWelcome)) {
        ASSERT_TRUE(scene->RunUntil([&] { return scene->Shown(kWelcome + "/BtnPlay"); }, 3));
        scene->Tap(kWelcome + "/BtnPlay");
    }
    scene->OpenFromCatalogue(TC::Vehicle, TM::Car);
    ASSERT_TRUE(scene->RunUntil([&] { return scene->session().isIsPlay; }, 2));
    // Fills the picture automatically until the win reaches the prompt, for at most 60 s.
    ASSERT_TRUE(scene->AutoFillUntil([&] { return rating->checks > 0; }, 60));
    EXPECT_EQ(rating->checks, 1);
    // The win also stores the rating flag as true. The fallback is false, so the key must really
    // have been written.
    EXPECT_TRUE(store().Load<bool>(KeySaveManager::KeyRating, false));
}

INSTANTIATE_TEST_SUITE_P(Launches, FreshInstallWin, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "WithWelcome" : "Scripted"; });

}  // namespace
}  // namespace game::test
