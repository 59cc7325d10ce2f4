// The win reward popup in the real screens: what each way out pays, once per win, whatever
// the rewarded video does (answers, never answers, answers twice, answers after the player
// left), and the coin labels that show the balance.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/store/save_store.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "game/ads/ads_service.h"
#include "game/data/key_save_manager.h"
#include "game/gameplay/coin_wallet.h"
#include "game/data/persisted_keys.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/owed_win_reward.h"
#include "game/gameplay/popup_rv_gold.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/services/next_frame_calls.h"
#include "game/services/services.h"
#include "game/ui/coin_fly.h"
#include "game/ui/coin_label.h"
#include "game/ui/popup_ui_game_play.h"
#include "game/ui/ui_kit.h"
#include "tests/game/ads/scripted_ads.h"
#include "tests/game/selection/screens_scene.h"

namespace game::test {
namespace {

// The component sits on the outer object and the visible part is the Panel child, so the tests ask
// the component whether the popup is open and look at kPanel to see whether it is drawn.
const std::string kPopup = ScreensScene::kHud + "/PopupRVGold";
const std::string kPanel = kPopup + "/Panel";
const std::string kCard = kPanel + "/Card";

// ScriptedAds keeps the callback of each rewarded video in `rewards` and a test calls it by hand,
// so the test decides when, how often and whether a video answers.
class RewardPopupTest : public ::testing::Test {
protected:
    RewardPopupTest() { MakeScene({TypeModel::Car, TypeModel::Truck}); }
    // A fresh game on these models, for a table's next row.
    void MakeScene(std::vector<TypeModel> models) {
        // The old scene goes first, then the callbacks it registered, so index 0 is the new
        // scene's first video. The banner and interstitial records are not cleared here.
        scene.reset();
        ads.rewards.clear();
        ScreensContent content{{{TypeCatergory::Vehicle, std::move(models)}}, {}, {}, {}, 1, 3, {}};
        // The rating prompt has had its turn: the win goes straight to the reward.
        content.prepare = [](engine::World& w) { w.Get<engine::SaveStore>().Save(KeySaveManager::KeyRating, true); };
        scene = std::make_unique<ScreensScene>(std::move(content));
        // Services belong to the world, so each new scene needs the scripted ads installed again.
        Services::Of(scene->world).adsSlot().Install(&ads);
    }
    // Members are destroyed in reverse order, which would take `ads` before `scene`. Resetting the
    // scene here lets it go while the ads it points to still exist.
    ~RewardPopupTest() override { scene.reset(); }

    // Colours the model to the end and waits for the win sequence to open the popup.
    void Win() {
        // Returns void because gtest's ASSERT macros leave the function with a plain return. The
        // model is always Car, so each scene used with Win must offer it.
        scene->OpenFromCatalogue(TypeCatergory::Vehicle, TypeModel::Car);
        ASSERT_TRUE(scene->RunUntil([&] { return scene->session().isIsPlay; }, 2));
        ASSERT_TRUE(scene->AutoFillUntil([&] { return popup().IsOpen(); }, 60));
        scene->Settle();
    }
    // Looked up on every call, so it follows the scene when MakeScene replaces it; a kept
    // reference would dangle.
    PopupRVGold& popup() { return *scene->Find(kPopup)->GetComponent<PopupRVGold>(); }
    // Reads the saved balance and not a label, because labels lag behind while they count up.
    int Balance() { return CoinWallet(scene->world.Get<engine::SaveStore>()).Balance(); }
    // The zone index's middle, where the arrow is stopped for a press.
    static float ZoneMiddle(int i) { return (float(i) + 0.5f) / float(PopupRVGold::kZoneCount); }
    bool OnCatalogue() { return scene->home().gameObject().activeInHierarchy() && !scene->hud().isActiveAndEnabled(); }

    std::unique_ptr<ScreensScene> scene;
    ScriptedAds ads;
};

TEST_F(RewardPopupTest, ContinuePaysTheBaseAndGoesBackToTheCatalogueBeforeTheInterstitial) {
    Win();
    const int base = popup().amountGoldPlus;
    ASSERT_GE(base, 50);
    EXPECT_TRUE(scene->Shown(kPanel));
    EXPECT_EQ(ads.mrecShown, 1);
    EXPECT_EQ(scene->Find(kCard + "/Reward/TxtGoldPlus")->GetComponent<engine::Text>()->text(), std::to_string(base));
    scene->Tap(kCard + "/BtnContinue");
    EXPECT_EQ(Balance(), base);
    EXPECT_FALSE(scene->Shown(kPanel));
    EXPECT_TRUE(OnCatalogue());
    // Must stop the test on failure, since the next lines index the first entry.
    ASSERT_EQ(ads.interstitials.size(), 1u);
    EXPECT_EQ(ads.interstitials[0].position, "");
    EXPECT_FALSE(ads.interstitials[0].ignoreCapping);
    EXPECT_FALSE(ads.interstitials[0].special);
    // Only a lower bound: hiding the banner more than once is allowed, while showing it was
    // checked as exactly once.
    EXPECT_GE(ads.mrecHidden, 1);
    // The catalogue's label counts up to the new balance.
    scene->Run(CoinLabel::kCountSeconds + 0.2);
    auto* label = scene->Find("Canvas/PopupChooseModel/CoinLabel")->GetComponent<CoinLabel>();
    EXPECT_EQ(label->shown(), base);
    EXPECT_EQ(label->text.Get()->text(), std::to_string(base));
}

// All zones run in one scene, so the balance adds up. With a base of 50 and multipliers 2 and then
// 3, the expected balance is 100 and then 250.
TEST_F(RewardPopupTest, TheVideoPaysTheBaseTimesTheZoneUnderTheArrowAtThePress) {
    Win();
    const int base = popup().amountGoldPlus;
    int expected = 0;
    for (int zone = 0; zone < PopupRVGold::kZoneCount; ++zone) {
        if (zone > 0) {
            // Win already opened the popup for zone 0. Later rounds reopen it, which keeps the
            // same base and allows one more payment.
            popup().Show();  // the next win's opening
            scene->Frame();
        }
        popup().SetArrowPosition(ZoneMiddle(zone));
        const int multiplier = PopupRVGold::kZones[zone];
        EXPECT_EQ(popup().amountGoldPlusAds, base * multiplier);
        // The handler is called directly so that no frame passes between placing the arrow and the
        // press; a frame could move the arrow.
        popup().OnClickButtonAds();
        // The arrow moves on while the video plays; the press decided the amount.
        scene->Run(0.3);
        ASSERT_EQ(ads.rewards.size(), size_t(zone + 1));
        ads.rewards.back()();
        expected += base * multiplier;
        EXPECT_EQ(Balance(), expected) << "zone " << zone;
        EXPECT_FALSE(popup().IsOpen());
    }
    EXPECT_TRUE(ads.interstitials.empty());
    // Unlike Continue, the video leaves the player on the play screen and brings no interstitial.
    EXPECT_TRUE(scene->hud().isActiveAndEnabled());
}

// The callback is registered but never called. A video still pending must not lock the popup or
// block Continue.
TEST_F(RewardPopupTest, AVideoThatNeverAnswersLeavesThePopupOpenAndContinueStillPays) {
    Win();
    const int base = popup().amountGoldPlus;
    scene->Tap(kCard + "/BtnArrow");
    ASSERT_EQ(ads.rewards.size(), 1u);
    scene->Run(2.0);
    EXPECT_TRUE(popup().IsOpen());
    EXPECT_EQ(Balance(), 0);
    scene->Tap(kCard + "/BtnContinue");
    EXPECT_EQ(Balance(), base);
}

TEST_F(RewardPopupTest, ARewardAnsweringTwiceOrAfterThePlayerLeftPaysOnce) {
    struct Case {
        const char* name;
        bool continueFirst;
        int answers;
    };
    // In the first case the second answer must add nothing. In the other two Continue has already
    // paid the base, so every late answer must be ignored.
    for (const Case& c : {Case{"twice", false, 2}, Case{"after continue", true, 1}, Case{"after continue, twice", true, 2}}) {
        SCOPED_TRACE(c.name);
        MakeScene({TypeModel::Car});
        Win();
        const int base = popup().amountGoldPlus;
        popup().SetArrowPosition(ZoneMiddle(3));
        popup().OnClickButtonAds();
        if (c.continueFirst) popup().OnClickButtonContinue();
        // Calls the same callback again and does not start a second video.
        for (int i = 0; i < c.answers; ++i) ads.rewards.at(0)();
        scene->Run(0.5);
        EXPECT_EQ(Balance(), c.continueFirst ? base : base * PopupRVGold::kZones[3]);
    }
}

TEST_F(RewardPopupTest, TheRewardShownIsOwedUntilPaidWhicheverWayThePlayerTakesIt) {
    struct Case {
        const char* name;
        bool video;
    };
    for (const Case& c : {Case{"continue", false}, Case{"video", true}}) {
        SCOPED_TRACE(c.name);
        MakeScene({TypeModel::Car});
        Win();
        engine::SaveStore& store = scene->world.Get<engine::SaveStore>();
        // The debt is the base, not the amount under the arrow, so a game stopped here is later
        // paid the base.
        EXPECT_EQ(OwedWinReward::Amount(store), popup().amountGoldPlus);
        if (c.video) {
            popup().OnClickButtonAds();
            ads.rewards.back()();
        } else {
            popup().OnClickButtonContinue();
        }
        // The key must be gone altogether once the reward is paid, or the next start would pay it
        // again.
        EXPECT_FALSE(store.Exists(SaveKeys::OwedWinReward));
    }
}

TEST_F(RewardPopupTest, AnEarnedRewardFliesFifteenCoinsThatAreAllGoneWithinTheLongestFlight) {
    Win();
    popup().OnClickButtonAds();
    ads.rewards.at(0)();
    // The coins are children of an object beside the popup, not inside it, so they can still fly
    // once the panel is hidden.
    engine::Transform& flying = scene->Find(ScreensScene::kHud + "/CoinAnim")->transform();
    EXPECT_EQ(flying.childCount(), CoinFly::kCount);
    EXPECT_FALSE(scene->Shown(kPanel));
    scene->Run(CoinFly::kMaxSeconds + 0.1);
    EXPECT_EQ(flying.childCount(), 0);
}

TEST_F(RewardPopupTest, TheMultiplierZonesAreDrawnInTheirColoursUnderTheirLabels) {
    Win();
    const auto& quads = scene->world.Get<engine::UiSystem>().drawList().quads;
    // Here `zone` is the multiplier written in the cell's name, not an index into kZones as in the
    // tests above.
    for (int zone : {2, 3, 4, 5}) {
        SCOPED_TRACE(zone);
        engine::GameObject* cell = scene->Find(kCard + "/ArrowBar/x" + std::to_string(zone));
        ASSERT_TRUE(cell);
        const auto corners = engine::RectTransform::Of(*cell).CanvasCorners();
        // Corners 0 and 2 lie opposite each other, so their average is the middle: (100, 40) and
        // (180, 80) give (140, 60).
        const glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
        // Some quad of the cell's colour covers the cell's middle: the cell is painted.
        const glm::vec4 colour = uikit::colors::Accent(zone);
        const bool painted = std::any_of(quads.begin(), quads.end(), [&](const engine::DrawQuad& q) {
            return glm::all(glm::lessThan(glm::abs(q.color - colour), glm::vec4(0.01f))) &&
                   glm::all(glm::lessThanEqual(q.min(), centre)) && glm::all(glm::greaterThanEqual(q.max(), centre));
        });
        EXPECT_TRUE(painted);
    }
}

TEST_F(RewardPopupTest, TheBaseRewardIsTheCatalogues) {
    scene.reset();
    ScreensContent content{{{TypeCatergory::Vehicle, {TypeModel::Car}}}, {}, {}, {}, 1, 3, {}};
    content.extend = [](engine::World&, GameSceneSource& source) {
        // The second number is the win reward the checks below expect.
        source.catalogue.configs.Find(TypeCatergory::Vehicle)->Economy.Set(TypeModel::Car, ModelEconomy{0, 170});
    };
    scene = std::make_unique<ScreensScene>(std::move(content));
    Services::Of(scene->world).adsSlot().Install(&ads);
    Win();
    EXPECT_EQ(popup().amountGoldPlus, 170);
    EXPECT_EQ(scene->Find(kCard + "/Reward/TxtGoldPlus")->GetComponent<engine::Text>()->text(), "170");
    // The label is read with no frame in between, so placing the arrow has to refresh its text at
    // once. A multiplier of 2 would show 340.
    popup().SetArrowPosition(ZoneMiddle(2));
    EXPECT_EQ(scene->Find(kCard + "/BtnArrow/TxtGoldSeeAds")->GetComponent<engine::Text>()->text(),
              std::to_string(170 * PopupRVGold::kZones[2]));
    scene->Tap(kCard + "/BtnContinue");
    EXPECT_EQ(Balance(), 170);
}

// The label stays at 1234 after the win because the reward is only owed until the player picks a
// way out.
TEST_F(RewardPopupTest, TheBalanceIsOnTheHudLabel) {
    scene->world.Get<engine::SaveStore>().Save(KeySaveManager::KeyCoin, 1234);
    Win();
    scene->Run(CoinLabel::kCountSeconds + 0.2);
    auto* label = scene->Find(ScreensScene::kHud + "/CoinLabel")->GetComponent<CoinLabel>();
    EXPECT_EQ(label->text.Get()->text(), "1234");
}

}  // namespace
}  // namespace game::test
