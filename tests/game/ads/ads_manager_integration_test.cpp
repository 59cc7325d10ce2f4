// The ads manager against the stand-in mediation network: capping, continuations under every
// fault, rewarded videos, back-off and the no-ads flag.
#include "engine/store/pref_store.h"
#include "tests/game/ads/ads_world.h"

namespace game::test {
namespace {

using Kind = sdk::ads::Outcome::Kind;

class AdsManagerTest : public AdsWorld {};

TEST_F(AdsManagerTest, FirstInterstitialShowsThenCappingHoldsTheNextBack) {
    Run(2.0);
    int done = 0;
    ads->ShowInterstitial([&] { ++done; }, "", false, false);
    Frame();
    ASSERT_TRUE(surface().cardShown()) << "the first request of a run passes capping";
    EXPECT_EQ(done, 0) << "control comes back when the ad closes";
    surface().CloseCard();
    Run(0.1);
    EXPECT_EQ(done, 1);

    // About 10.1 s have passed since the close. That is inside the normal 30 s period, so this
    // request is refused, but beyond the special 10 s, which lets the last request of the test
    // through.
    Run(10.0);
    ads->ShowInterstitial([&] { ++done; }, "", false, false);
    // A refused request still gives control back, but on the next frame. Callers can finish their
    // own work before the continuation runs, just as they can when an ad is shown.
    EXPECT_EQ(done, 1) << "never inside the call";
    Frame();
    EXPECT_EQ(done, 2);
    EXPECT_FALSE(surface().cardShown());
    EXPECT_TRUE(log.Contains("miss time"));

    ads->ShowInterstitial([&] { ++done; }, "", false, true);
    Frame();
    EXPECT_TRUE(surface().cardShown()) << "special capping (10 s) has passed";
}

// One way the network may answer a show request, and how long to wait before the continuation must
// have run.
struct ShowFault {
    const char* name;
    sdk::ads::Outcome outcome;
    // Seconds run after the card, if there was one, has been closed.
    double wait;
};

class InterstitialShowFaults : public AdsWorld, public ::testing::WithParamInterface<ShowFault> {};

// The game waits on this continuation, so losing it would leave the game stuck and running it
// twice would repeat the step behind it. Each mode is checked once when the answer is due and
// again 20 s later, when stray notifications have had time to arrive.
TEST_P(InterstitialShowFaults, ContinuationRunsExactlyOnce) {
    Run(2.0);
    Fault("ads.interstitial.show", GetParam().outcome);
    int done = 0;
    ads->ShowInterstitial([&] { ++done; }, "", false, false);
    Run(1.0);
    // Whether a card is up after one second depends on the mode, so it is closed only if it is
    // there.
    if (surface().cardShown()) surface().CloseCard();
    Run(GetParam().wait);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(ads->hasInterstitialContinuation());
    Run(20.0);
    EXPECT_EQ(done, 1) << "a late or repeated notification runs nothing more";
}

// The waits follow the modes. An answer 3.0 s late gets 3.5 s, and a missing one gets the
// manager's own kShowAnswerTimeout, which the second already run after the request exceeds. The
// others are due almost at once and get 0.2 s.
INSTANTIATE_TEST_SUITE_P(Modes, InterstitialShowFaults,
                         ::testing::Values(ShowFault{"normal", {}, 0.2},
                                           ShowFault{"fail", {Kind::Fail, {5, "display"}, 0}, 0.2},
                                           ShowFault{"never", {Kind::Never, {}, 0}, AdsManager::kShowAnswerTimeout},
                                           ShowFault{"twice", {Kind::Twice, {}, 0}, 0.2},
                                           ShowFault{"late", {Kind::Late, {}, 3.0}, 3.5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsManagerTest, NotReadyInterstitialHandsBackAndAsksForALoad) {
    // The load stays unanswered, so the request finds no interstitial. The same set-up opens the
    // fake interstitial in AdsFormatsTest, which cardShown() does not count.
    Fault("ads.interstitial.load", {Kind::Never, {}, 0});
    Run(2.0);
    int done = 0;
    ads->ShowInterstitial([&] { ++done; }, "", false, false);
    Frame();
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(log.Contains("ad not ready"));
    EXPECT_FALSE(surface().cardShown());
}

TEST_F(AdsManagerTest, NoAdsHandsBackAtOnceButRewardedStillShows) {
    Run(2.0);
    ads->RemoveAds();
    EXPECT_EQ(world.Get<engine::PrefStore>().GetInt("NoAds"), 1);
    EXPECT_FALSE(world.Get<engine::PrefStore>().HasUnsavedChanges()) << "flushed at once";
    int done = 0;
    // Capping is told to be ignored here, so only the no-ads flag can hold the ad back.
    ads->ShowInterstitial([&] { ++done; }, "", true, false);
    Frame();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(surface().cardShown());
    // The no-ads flag does not cover rewarded videos, so this card must still come up.
    ads->ShowRewarded([] {}, "");
    Frame();
    EXPECT_TRUE(surface().cardShown());
}

TEST_F(AdsManagerTest, RewardOnlyWhenWatchedToTheEnd) {
    Run(2.0);
    ASSERT_TRUE(ads->AdsRewardedRedy());
    int paid = 0;
    ads->ShowRewarded([&] { ++paid; }, "");
    // After 3.5 s the close button is up but the reward is not yet earned. The 6 s of the second
    // round go past that point.
    Run(3.5);
    ASSERT_TRUE(surface().closeShown());
    const float before = ads->timeCloseIntersAds();
    surface().CloseCard();
    Run(0.2);
    EXPECT_EQ(paid, 0) << "closed before the reward";
    EXPECT_GT(ads->timeCloseIntersAds(), before) << "a rewarded close restarts the capping period";

    // Gives the next video time to load, as the first one is used up.
    Run(2.0);
    ads->ShowRewarded([&] { ++paid; }, "");
    Run(6.0);
    surface().CloseCard();
    Run(0.2);
    EXPECT_EQ(paid, 1);
}

TEST_F(AdsManagerTest, RepeatedRewardNotificationPaysOnce) {
    Run(2.0);
    // The network reports twice, so the reward has to be dropped once paid, or the second report
    // would pay again.
    Fault("ads.rewarded.show", {Kind::Twice, {}, 0});
    int paid = 0;
    ads->ShowRewarded([&] { ++paid; }, "");
    Run(6.0);
    surface().CloseCard();
    Run(0.5);
    EXPECT_EQ(paid, 1);
}

TEST_F(AdsManagerTest, AskingLeavesTheAppOpenFlagAsFound) {
    Run(2.0);
    ASSERT_TRUE(ads->isCanShowAOAWhenBackToGame());
    // This is a question and shows nothing. If it cleared the flag, no later ad close would set it
    // again, and app-open ads would stay off after a return to the game.
    ads->IsReadyToShowInterstitail(true, false);
    EXPECT_TRUE(ads->isCanShowAOAWhenBackToGame());
    // Set before the loaded video is used up, so that the load after it gets no answer. Otherwise
    // a fresh video could be ready for the request below.
    Fault("ads.rewarded.load", {Kind::Never, {}, 0});
    // Goes to the network directly, past the manager, so the manager's own show request does not
    // touch the flag.
    networks().mediation.rewarded.Show();  // uses up the loaded video
    Run(0.2);
    surface().CloseCard();
    Run(0.2);
    ads->ShowRewarded([] {}, "");
    EXPECT_TRUE(ads->isCanShowAOAWhenBackToGame()) << "a rewarded request that shows nothing";
}

TEST_F(AdsManagerTest, FailedLoadsBackOffUpToSixtyFourSeconds) {
    // With a fill rate of 0 each load comes back as a failure.
    networks().mediation.core().mutableProfile().fillRate = 0;
    Run(0.5);  // initialised, the first load under way
    std::vector<double> failures;  // game times at which a load failed
    int seen = ads->interstitialRetryAttempt();
    // The frame limit is 480 s of game time. The seven gaps add up to about 193 s, so it only ends
    // a run in which the retries have stopped.
    for (int i = 0; i < 8 * 60 * 60 && failures.size() < 8; ++i) {
        Frame();
        // Failures are noticed by the change of the attempt counter, so the counter has to go on
        // rising after the delay has reached its cap of 64 s.
        if (ads->interstitialRetryAttempt() != seen) {
            seen = ads->interstitialRetryAttempt();
            failures.push_back(world.clock().time());
        }
    }
    std::vector<double> gaps;
    for (size_t i = 1; i < failures.size(); ++i) gaps.push_back(failures[i] - failures[i - 1]);
    // A gap is the retry delay plus about 0.4 s for the load to be answered, so the first is about
    // 2.4 s. Eight failures give seven gaps, the last two both at the cap.
    const double expected[] = {2, 4, 8, 16, 32, 64, 64};
    ASSERT_EQ(gaps.size(), 7u);
    for (size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], expected[i] + 0.4, 0.1) << i;
}

TEST_F(AdsManagerTest, RevenueReachesAnalyticsWithItsSixParameters) {
    struct Recorder : NullAnalytics {
        // Keeps the parameters of the ad impression alone, so other events cannot overwrite them.
        void LogEvent(std::string_view name, const EventParams& p) override {
            if (name == "ad_impression") params = p;
        }
        EventParams params;
    };
    auto recorder = std::make_shared<Recorder>();
    Services::Of(world).analyticsSlot().Install(std::shared_ptr<Analytics>(recorder));
    Run(2.0);
    ads->ShowInterstitial([] {}, "", false, false);
    Run(0.2);
    // Asserted first because the checks below index into the list. The order of the parameters
    // matters too: 0 is the platform, 2 the interstitial unit id from ValidAdsSettings and 5 the
    // currency.
    ASSERT_EQ(recorder->params.size(), 6u);
    EXPECT_EQ(recorder->params[0], (std::pair<std::string, std::string>{"ad_platform", "HouseMediation"}));
    EXPECT_EQ(recorder->params[2].second, "00000000000000a1");
    EXPECT_EQ(recorder->params[5].second, "USD");
}

}  // namespace
}  // namespace game::test
