// The rating prompt inside the real HUD: when it shows, how the stars light, where each
// answer leads, what it stores, and the in-app review with its fall-back to the store page.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/faults/fault_injector.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/platform/system_opener.h"
#include "engine/store/pref_store.h"
#include "engine/store/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/app/in_app_review.h"
#include "game/app/panel_rating.h"
#include "game/data/key_save_manager.h"
#include "game/data/persisted_keys.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/reward_popup.h"
#include "game/services/remote_values.h"
#include "game/services/service_settings.h"
#include "game/services/services.h"
#include "game/ui/popup_ui_game_play.h"
#include "tests/game/data/content_fixture.h"
#include "tests/game/selection/screens_scene.h"

namespace game::test {
namespace {

const std::string kPrompt = ScreensScene::kHud + "/PanelRating/Panel";
const std::string kStep1 = kPrompt + "/Card/Step1";
const std::string kStep2 = kPrompt + "/Card/Step2";
// The review dialog sits on the canvas outside the HUD, so it can be up after the prompt itself
// has closed.
const std::string kDialog = "Canvas/InAppReview/Dialog";

// A component, so that the world can own it, and a reward popup, so that the session can point at
// it. The count shows whether an answer gave the reward exactly once.
class CountingReward : public engine::Component, public RewardPopup {
public:
    void Show() override { ++shown; }
    int shown = 0;
};

class RateSwitch : public NullRemoteValues {
public:
    bool open_rate_on_off() const override { return on; }
    bool on = true;
};

class RatingPromptTest : public ::testing::Test {
protected:
    // Tears the scene down before the other members go. Left to the usual reverse order, urls and
    // remote would be destroyed while the world, whose opener writes to urls through this, was
    // still alive.
    ~RatingPromptTest() override { scene.reset(); }
    // A negative isShowRate stores nothing, which stands for a player who was never asked. The
    // model is opened last, so play starts with the remote switch, the stored answer and the
    // reward popup already in place.
    void Build(int isShowRate, bool rateOn = true) {
        ScreensContent content{{{TypeCatergory::Vehicle, {TypeModel::Car}}}, {}, {}, {}, 1, 3, {}};
        const auto prefsFile = dir / "prefs.db";
        // Gives the preferences a real file, which the checks of what is on disk read back.
        content.prepare = [prefsFile](engine::World& w) { w.Get<engine::PrefStore>().Open(prefsFile); };
        scene = std::make_unique<ScreensScene>(std::move(content));
        remote->on = rateOn;
        Services::Of(scene->world).remoteSlot().Install(remote);
        if (isShowRate >= 0) prefs().SetInt(PrefKeys::IsShowRate, isShowRate);
        reward = &scene->world.CreateObject("Reward").AddComponent<CountingReward>();
        scene->session().popupRVGold = reward;
        scene->OpenFromCatalogue(TypeCatergory::Vehicle, TypeModel::Car);
        ASSERT_TRUE(scene->RunUntil([&] { return scene->session().isIsPlay; }, 2));
        scene->Run(0.3);
        opened = &scene->world.Get<engine::SystemOpener>();
        // Collects the addresses in place of opening a browser, and returns true so that the
        // caller takes the page as opened.
        opened->openUrl = [this](const std::string& url, std::string*) {
            urls.push_back(url);
            return true;
        };
    }
    // The prompt as the win sequence asks for it, laid out for the next tap.
    void Show() {
        panel().CheckShow();
        scene->Run(0.1);
    }
    PanelRating& panel() { return *scene->Find(ScreensScene::kHud + "/PanelRating")->GetComponent<PanelRating>(); }
    engine::PrefStore& prefs() { return scene->world.Get<engine::PrefStore>(); }
    // Gives -1 for an answer that was never stored, apart from a stored 0.
    int IsShowRate() { return prefs().GetInt(PrefKeys::IsShowRate, -1); }
    // What a killed game would find on disk.
    int IsShowRateOnDisk() {
        // A second world has its own store, so it sees what was written to the file and not what
        // the running game merely holds in memory.
        engine::World other;
        auto& stored = other.Get<engine::PrefStore>();
        stored.Open(dir / "prefs.db");
        return stored.GetInt(PrefKeys::IsShowRate, -1);
    }
    bool StarLit(int i) {
        auto* img = scene->world.Resolve(panel()._btnArray[size_t(i)])->GetComponent<engine::Image>();
        // Lit means exactly the panel's gold colour, as no other state of the star records it.
        return img->color() == panel()._goldStar;
    }
    int LitStars() {
        int n = 0;
        for (int i = 0; i < 5; ++i) n += StarLit(i);
        return n;
    }
    bool RateEnabled() { return scene->Find(kStep1 + "/BtnRate")->GetComponent<engine::Button>()->interactable(); }
    void SetStoreUrl(const std::string& url) {
        // Works on a copy and hands the whole of it back, so the other settings keep their values.
        ServiceSettings s = Services::Of(scene->world).settings();
        s.store.pageUrl = url;
        Services::Of(scene->world).SetSettings(s);
    }
    // Taps a star without the settling pause, so the lighting can be watched.
    void TapStar(int i) {
        // The index counts from 0 and the object names from 1, so index 3 taps Star4.
        const glm::vec2 at = scene->ScreenCenter(kStep1 + "/Stars/Star" + std::to_string(i + 1));
        engine::PointerEvent e;
        e.type = engine::PointerEvent::Type::Down;
        e.position = at;
        scene->world.Get<engine::Input>().Feed(e);
        // A frame between press and release lets the button see both; the position stays the same,
        // so they make one tap.
        scene->Frame();
        e.type = engine::PointerEvent::Type::Up;
        scene->world.Get<engine::Input>().Feed(e);
        scene->Frame();
    }

    // A folder of this run's own: other runs of the suite (other builds on the machine) use
    // theirs, so none removes or rewrites this one's preferences.
    ScratchDir scratch;
    // Initialised from scratch, so it must stay declared after it.
    const std::filesystem::path dir = scratch.path();
    std::unique_ptr<ScreensScene> scene;
    std::shared_ptr<RateSwitch> remote = std::make_shared<RateSwitch>();
    CountingReward* reward = nullptr;
    engine::SystemOpener* opened = nullptr;
    std::vector<std::string> urls;
};

struct ShowCase {
    const char* name;
    int isShowRate;  // -1: never stored
    bool rateOn;
    bool shows;
};

// Adds the parameter to the shared fixture through the interface class, so the same fixture also
// serves the plain tests below.
class RatingCheckShow : public RatingPromptTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(RatingCheckShow, FollowsTheStoredAnswerAndTheRemoteSwitch) {
    const ShowCase c = GetParam();
    Build(c.isShowRate, c.rateOn);
    Show();
    EXPECT_EQ(panel().IsShowing(), c.shows);
    // Holds for -1 too: showing the prompt must not store a 0 for a player who has not answered.
    EXPECT_EQ(IsShowRate(), c.isShowRate);  // asking changes nothing
    if (c.shows) {
        // A new prompt starts on the first step with no star lit, and its rate button stays off
        // until a star is picked.
        EXPECT_TRUE(scene->Shown(kStep1));
        EXPECT_FALSE(scene->Shown(kStep2));
        EXPECT_EQ(LitStars(), 0);
        EXPECT_FALSE(RateEnabled());
    }
}

// A missing answer or 0 shows the prompt whatever the switch says, 2 shows it only with the switch
// on, and 1 keeps it away in both positions.
INSTANTIATE_TEST_SUITE_P(Table, RatingCheckShow,
                         ::testing::Values(ShowCase{"fresh", -1, false, true}, ShowCase{"neverAnswered", 0, false, true},
                                           ShowCase{"neverAnsweredOn", 0, true, true},
                                           ShowCase{"postponedOn", 2, true, true},
                                           ShowCase{"postponedOff", 2, false, false},
                                           ShowCase{"doneOn", 1, true, false}, ShowCase{"doneOff", 1, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class RatingStars : public RatingPromptTest, public ::testing::WithParamInterface<int> {};

TEST_P(RatingStars, OneToFourStarsThenRateLeadToTheSecondStepWithTheRewardOnce) {
    const int star = GetParam();
    Build(0);
    Show();
    TapStar(star);
    // Lit one by one, a tenth of a second apart.
    EXPECT_EQ(LitStars(), 1);
    // For index 3 this waits 0.45 seconds, by which time the fourth star is lit. The extra 0.05
    // keeps the check off the exact moment of a change.
    scene->Run(0.1 * (star + 1) + 0.05);
    EXPECT_EQ(LitStars(), star + 1);
    EXPECT_TRUE(RateEnabled());
    EXPECT_TRUE(panel().IsShowing());
    scene->Tap(kStep1 + "/BtnRate");
    EXPECT_TRUE(scene->Shown(kStep2));
    EXPECT_FALSE(scene->Shown(kStep1));
    // The reward comes as the second step opens, not when the prompt closes.
    EXPECT_EQ(reward->shown, 1);
    EXPECT_EQ(IsShowRate(), PanelRating::kDone);
    // The answer has to be on disk already, while the prompt is still up, so that a game killed
    // now does not ask again.
    EXPECT_EQ(IsShowRateOnDisk(), PanelRating::kDone);
    // Odd indices leave by one button and even ones by the other, so the four cases cover both
    // ways out.
    scene->Tap(kStep2 + (star % 2 ? "/BtnNoThanks" : "/BtnGiveFeedback"));
    EXPECT_FALSE(panel().IsShowing());
    EXPECT_EQ(reward->shown, 1);  // not again when the step closes
    EXPECT_FALSE(scene->Shown(kDialog));
}

// The parameter is the tapped star's index, so the name counts the stars lit.
INSTANTIATE_TEST_SUITE_P(Stars, RatingStars, ::testing::Values(0, 1, 2, 3),
                         [](const auto& info) { return std::to_string(info.param + 1) + "Lit"; });

TEST_F(RatingPromptTest, FiveStarsGoStraightToTheReview) {
    Build(0);
    Show();
    TapStar(4);
    // The fifth star is lit by 0.45 seconds while the prompt is still up; at 0.6 it has closed by
    // itself, without the rate button. The two waits leave the player a moment with all five
    // stars.
    scene->Run(0.45);
    EXPECT_EQ(LitStars(), 5);
    EXPECT_TRUE(panel().IsShowing());
    scene->Run(0.15);
    EXPECT_FALSE(panel().IsShowing());
    EXPECT_EQ(reward->shown, 1);
    EXPECT_EQ(IsShowRate(), PanelRating::kDone);
    ASSERT_TRUE(scene->RunUntil([&] { return scene->Shown(kDialog); }, 1));
    scene->Tap(kDialog + "/Card/BtnSubmit");
    ASSERT_TRUE(scene->RunUntil([&] { return !InAppReview::I()->running(); }, 1));
    // A review that was submitted must not also send the player to the store page, and the review
    // info it used is dropped.
    EXPECT_EQ(InAppReview::I()->storePageRequests(), 0);
    EXPECT_FALSE(InAppReview::I()->playReviewInfo);
    EXPECT_TRUE(urls.empty());
}

TEST_F(RatingPromptTest, ASecondStarTapStopsTheRunningLighting) {
    Build(0);
    Show();
    TapStar(3);
    // The first tap would light four stars by about 0.3 seconds, so this second tap falls in the
    // middle of that run.
    scene->Run(0.15);
    TapStar(1);
    // Long enough for the first run to have reached its fourth star had it gone on; two lit stars
    // show that it stopped.
    scene->Run(0.6);
    EXPECT_EQ(LitStars(), 2);
    EXPECT_TRUE(StarLit(1));
    EXPECT_FALSE(StarLit(2));
}

// Names the step that fails. A failed request ends the review before its dialog, while a failed
// launch still shows the dialog, which showsDialog tells the test to answer.
struct ReviewFault {
    const char* name;
    const char* operation;
    bool showsDialog;
};

class RatingReviewFails : public RatingPromptTest, public ::testing::WithParamInterface<ReviewFault> {};

TEST_P(RatingReviewFails, AFailedReviewOpensTheStorePageFromTheSettings) {
    Build(0);
    SetStoreUrl("https://example.invalid/marbles");
    // The fault must be in place before the fifth star is tapped, since that starts the review.
    // The ASSERT makes sure the text was understood, or the test would run without a fault.
    ASSERT_TRUE(Services::Of(scene->world).faults().SetFromText(std::string(GetParam().operation) + " fail 3 unavailable", nullptr));
    Show();
    TapStar(4);
    scene->Run(0.7);
    if (GetParam().showsDialog) {
        ASSERT_TRUE(scene->RunUntil([&] { return scene->Shown(kDialog); }, 1));
        scene->Tap(kDialog + "/Card/BtnNotNow");
    }
    ASSERT_TRUE(scene->RunUntil([&] { return !InAppReview::I()->running(); }, 1));
    // Comparing the whole list also checks that the page was opened once and not again.
    EXPECT_EQ(urls, std::vector<std::string>{"https://example.invalid/marbles"});
}

INSTANTIATE_TEST_SUITE_P(Steps, RatingReviewFails,
                         ::testing::Values(ReviewFault{"request", "review.request", false},
                                           ReviewFault{"launch", "review.launch", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RatingPromptTest, AReviewServiceThatNeverAnswersEndsInTheStorePage) {
    Build(0);
    SetStoreUrl("https://example.invalid/marbles");
    Services::Of(scene->world).faults().SetFromText("review.request never", nullptr);
    Show();
    TapStar(4);
    scene->Run(0.7);
    // Still running after 0.7 seconds, which shows that the fault really holds the request open.
    ASSERT_TRUE(InAppReview::I()->running());
    // The review has to give up by itself within these 12 seconds; nothing in the test answers or
    // cancels it.
    ASSERT_TRUE(scene->RunUntil([&] { return !InAppReview::I()->running(); }, 12));
    EXPECT_EQ(urls.size(), 1u);
}

TEST_F(RatingPromptTest, WithNoStoreAddressTheToastSaysWhereItWouldGo) {
    Build(0);
    engine::LogCapture log;
    Services::Of(scene->world).faults().SetFromText("review.request fail", nullptr);
    Show();
    TapStar(4);
    // The request is counted even though no address is set, so the count shows that the fall-back
    // was reached while urls stays empty.
    ASSERT_TRUE(scene->RunUntil([&] { return InAppReview::I()->storePageRequests() == 1; }, 2));
    EXPECT_TRUE(urls.empty());
    EXPECT_TRUE(log.Contains("no address is set in the settings file"));
}

TEST_F(RatingPromptTest, LaterAsksOnceMoreWhenAllowedAndIsFlushed) {
    Build(0);
    // This flag allows one more prompt. With it set, Later stores the postponed answer and clears
    // the flag, so the next Later stores the final one.
    scene->world.Get<engine::SaveStore>().Save(KeySaveManager::KeyRating, true);
    Show();
    scene->Tap(kStep1 + "/BtnLater");
    EXPECT_FALSE(panel().IsShowing());
    EXPECT_EQ(reward->shown, 1);
    EXPECT_EQ(IsShowRate(), PanelRating::kPostponed);
    EXPECT_EQ(IsShowRateOnDisk(), PanelRating::kPostponed);
    // The default is true, so the check passes only if false was really stored.
    EXPECT_FALSE(scene->world.Get<engine::SaveStore>().Load<bool>(KeySaveManager::KeyRating, true));
    // The second prompt; a second later is final.
    Show();
    // The postponed answer shows the prompt again because Build leaves the remote switch on.
    ASSERT_TRUE(panel().IsShowing());
    scene->Tap(kStep1 + "/BtnLater");
    EXPECT_EQ(IsShowRate(), PanelRating::kDone);
    panel().CheckShow();
    EXPECT_FALSE(panel().IsShowing());
}

TEST_F(RatingPromptTest, NeverEndsThePrompting) {
    Build(0);
    Show();
    scene->Tap(kStep1 + "/BtnNever");
    EXPECT_FALSE(panel().IsShowing());
    // A single tap is final here, with no second prompt as after Later, and the reward is still
    // given.
    EXPECT_EQ(IsShowRate(), PanelRating::kDone);
    EXPECT_EQ(reward->shown, 1);
}

TEST_F(RatingPromptTest, LeavingTheModelClosesThePromptForGood) {
    Build(0);
    Show();
    ASSERT_TRUE(panel().IsShowing());
    // Goes away with the prompt unanswered, the one way out in these tests that gives no reward.
    scene->hud().ReturnToCatalogue();
    scene->Run(0.2);
    EXPECT_FALSE(panel().IsShowing());
    // Opens the same model again from the list, to show that the prompt does not come back with
    // the HUD.
    scene->Tap(ScreensScene::kList + "/Car");
    ASSERT_TRUE(scene->RunUntil([&] { return scene->session().isIsPlay; }, 2));
    EXPECT_FALSE(panel().IsShowing());
    EXPECT_EQ(reward->shown, 0);
}

}  // namespace
}  // namespace game::test
