// App-open ads, the fake interstitial, the interstitial loop, the banner and the second network.
#include <chrono>

#include "engine/store/pref_store.h"
#include "game/ads/aoa_manager.h"
#include "game/ads/second_ads_manager.h"
#include "tests/game/ads/ads_world.h"

namespace game::test {
namespace {

using Kind = sdk::ads::Outcome::Kind;
using namespace std::chrono_literals;

class AdsFormatsTest : public AdsWorld {
protected:
    // The absence passes on the wall clock alone: it is pinned forward between the pause and the
    // resume, and no frame ticks in between. Whatever the app-open ad does in answer to the resume
    // has therefore happened when this returns, and world.clock() has not moved.
    void AwayFor(std::chrono::milliseconds away) {
        world.SendApplicationPause(true);
        world.wallClock().Pin(world.wallClock().Now() + away);
        world.SendApplicationPause(false);
    }
    int appOpenShown() { return AOAManager::I()->shownThisRun(); }
};

// The threshold is the 15 s of TunableRemote::pauseToShowAoa. 14.9 s falls just short, while
// exactly 15 s already counts.
TEST_F(AdsFormatsTest, ReturnFromBackgroundNeedsFifteenSecondsAway) {
    Run(2.0);
    ASSERT_TRUE(AOAManager::I()->hasAd());
    AwayFor(14900ms);
    EXPECT_EQ(appOpenShown(), 0);
    AwayFor(15000ms);
    EXPECT_EQ(appOpenShown(), 1);
    EXPECT_TRUE(surface().cardShown());
}

// Capping runs from the close of the last app-open ad, not from its showing. The 2 s after the
// close let the next ad load, so the refusal that follows comes from capping and not from a
// missing ad.
TEST_F(AdsFormatsTest, AppOpenCappingAfterAClose) {
    Run(2.0);
    AwayFor(20s);
    ASSERT_EQ(appOpenShown(), 1);
    surface().CloseCard();
    Run(2.0);  // closed: the next one loads
    AwayFor(20s);
    EXPECT_EQ(appOpenShown(), 1) << "closed 20 s ago with 30 s of capping";
    // Since the close, 20 + 15 + 16 = 51 s have now passed on the wall clock, beyond the 30 s of
    // capping. The last 16 s are spent away because the absence must itself reach 15 s.
    world.wallClock().Pin(world.wallClock().Now() + 15s);
    AwayFor(16s);
    EXPECT_EQ(appOpenShown(), 2);
}

TEST_F(AdsFormatsTest, AppOpenExpiresAfterFourHours) {
    Run(2.0);
    // The ad loaded during the first two seconds is now past its four hours. The 20 s away that
    // follow meet the 15 s rule, which leaves the ad's age as the reason nothing shows.
    world.wallClock().Pin(world.wallClock().Now() + 4h);
    AwayFor(20s);
    EXPECT_EQ(appOpenShown(), 0);
    EXPECT_TRUE(log.Contains("App open ad is not ready yet."));
}

TEST_F(AdsFormatsTest, FirstLaunchNeverShowsTheBootAppOpen) {
    Run(2.0);
    ASSERT_EQ(ads->CountOpenGame(), 1);
    ads->ShowAOA(true);
    EXPECT_EQ(appOpenShown(), 0);
    // Raising the count is the one change between the two calls, so the first refusal came from
    // the launch count and not from an ad that was not loaded.
    ads->SetCountOpenGame(2);
    ads->ShowAOA(true);
    EXPECT_EQ(appOpenShown(), 1);
}

TEST_F(AdsFormatsTest, WithoutAnAppOpenUnitNoScreenWaitsForOne) {
    Run(2.0);
    ASSERT_TRUE(ads->IsCanShowAOA());
    // No frame runs between this line and the next question, so the unit id has to be read from
    // the remote values when asked, not remembered from the start.
    remote->openUnit.clear();
    EXPECT_FALSE(ads->IsCanShowAOA());
}

TEST_F(AdsFormatsTest, NoAppOpenAfterComingBackFromAnInterstitial) {
    Run(2.0);
    ads->ShowInterstitial([] {}, "", false, false);
    // No frame has run since the interstitial was requested, so the request itself must already
    // hold app-open ads back. The 20 s away would otherwise be long enough for one.
    AwayFor(20s);
    EXPECT_EQ(appOpenShown(), 0);
}

TEST_F(AdsFormatsTest, FakeInterstitialFreezesTheGameAndClosesOnRealTime) {
    // With interstitial loads left unanswered there is no real ad to show. The loaded MREC then
    // lets the manager open the fake interstitial in its place.
    Fault("ads.interstitial.load", {Kind::Never, {}, 0});
    Run(2.0);
    ASSERT_TRUE(ads->isMrecLoaded());
    // A pace other than 1 shows that closing restores the value found at opening; a reset to 1
    // would fail the check at the end.
    world.clock().SetTimeScale(0.5f);
    int done = 0;
    ads->ShowInterstitial([&] { ++done; }, "", false, false);
    Run(0.1);
    EXPECT_EQ(done, 1) << "the continuation runs first";
    ASSERT_TRUE(ads->isFakeIntersOpen());
    EXPECT_EQ(world.clock().timeScale(), 0.0f);
    EXPECT_TRUE(surface().mrecShown());
    const double gameTime = world.clock().time();
    // 0.1 + 4.9 s makes at most 5 s since the request, so the close button must still be hidden.
    // The next 0.2 s pass the mark. Time scale is 0 throughout, so a timer on the game clock would
    // not get there.
    Run(4.9);
    EXPECT_FALSE(world.Resolve(surface().fakeClose)->activeSelf());
    Run(0.2);
    EXPECT_TRUE(world.Resolve(surface().fakeClose)->activeSelf()) << "shown after 5 s of real time";
    EXPECT_EQ(world.clock().time(), gameTime) << "the game clock stood still";
    ads->CloseIntersFake_OnClick();
    EXPECT_EQ(world.clock().timeScale(), 0.5f) << "the pace it found, not 1";
    EXPECT_FALSE(surface().mrecShown());
}

// A cycle lasts the 30 s of TunableRemote::loop, and the signal goes out 3 s before its end, at 27
// s. The next cycle starts when the ad closes, so the time an ad stays up is not taken from it.
TEST_F(AdsFormatsTest, LoopAnnouncesThreeSecondsAheadAndRestartsItself) {
    Run(2.0);
    std::vector<std::pair<double, bool>> signals;
    auto c = AdsManager::OnPrepareShowLoopIntersAds().Connect(
        [&](bool b) { signals.push_back({world.clock().time(), b}); });
    const double start = world.clock().time();
    ads->StartLoopIntersAds(false);
    // A second loop would send its own announcement at 27 s, and the count of one signal below
    // would fail.
    ads->StartLoopIntersAds(false);  // twice: still one loop
    Run(27.1);
    ASSERT_EQ(signals.size(), 1u);
    EXPECT_NEAR(signals[0].first - start, 27.0, 0.05);
    Run(3.0);
    ASSERT_TRUE(surface().cardShown());
    surface().CloseCard();
    Run(0.2);
    ASSERT_EQ(signals.size(), 2u);
    EXPECT_FALSE(signals[1].second);
    EXPECT_TRUE(ads->isLoopRunning());
    // With the 0.2 s already run this makes 30.2 s since the close, just enough for a whole new
    // cycle.
    Run(30.0);
    ASSERT_TRUE(surface().cardShown()) << "the next cycle's ad";
    // Closing the ad is what normally starts the next cycle. A stop made while the ad is up has to
    // outlast that close.
    ads->StopLoopIntersAds();
    surface().CloseCard();
    Run(0.2);
    EXPECT_FALSE(ads->isLoopRunning()) << "stopped while its ad was up: it stays stopped";
    ads->StartLoopIntersAds(false);
    ads->RemoveAds();
    EXPECT_FALSE(ads->isLoopRunning());
}

TEST_F(AdsFormatsTest, BannerRetriesKeepOneHandlerPair) {
    Fault("ads.banner.load", {Kind::Fail, {2, "no banner"}, 0});
    Run(1.0);
    const auto& banner = networks().mediation.banner;
    const int first = banner.creations();
    // The 2 s are the first retry delay, and the two halves leave room for the loads to be
    // answered. The next step does the same for 4 s, so each wait covers one new creation and not
    // two.
    Run(2.0 + 0.5 + 0.5);
    EXPECT_EQ(banner.creations(), first + 1) << "set up again after 2 s";
    Run(4.0 + 0.5 + 0.5);
    EXPECT_EQ(banner.creations(), first + 2) << "then after 4 s";
    // Asking again must not subscribe again: with a second pair of handlers each load result would
    // be handled twice, and failures would schedule extra retries.
    ads->TryInitAndRequestAd();
    ads->TryInitAndRequestAd();
    EXPECT_EQ(networks().mediation.banner.loaded.ListenerCount(), 1u);
    EXPECT_EQ(networks().mediation.banner.loadFailed.ListenerCount(), 1u);
}

TEST_F(AdsFormatsTest, BannerShowsAtTheBottomUnlessAdsAreRemoved) {
    Run(2.0);
    EXPECT_TRUE(surface().bannerShown());
    ads->RemoveAds();
    EXPECT_FALSE(surface().bannerShown());
    // Removing ads hides the banner that is up and also makes later requests to show it have no
    // effect.
    ads->ShowBanner();
    EXPECT_FALSE(surface().bannerShown());
}

TEST_F(AdsFormatsTest, SecondNetworkLoadsOnDemand) {
    Frame();  // started: the app-open ad is loading
    SecondAdsManager& second = *SecondAdsManager::Instance();
    // With nothing loaded, the request logs that and starts a load instead of showing an ad.
    // Together with the app-open load this makes the two requests counted below.
    second.ShowInterstitial();
    EXPECT_TRUE(log.Contains("Interstitial ad is not ready yet."));
    second.ShowInterstitial();  // during the load: no second load
    EXPECT_EQ(networks().second.loadsRequested(), 2) << "the app-open load and this one";
    Run(1.0);
    second.ShowInterstitial();
    Frame();
    EXPECT_TRUE(surface().cardShown());
    surface().CloseCard();
    // The ad just shown is used up, so this request destroys it before a new one can be loaded.
    second.ShowInterstitial();
    EXPECT_TRUE(log.Contains("Destroying interstitial ad."));

    int paid = 0;
    // This call finds no video and only starts its load. Its callback is not kept for later: both
    // callbacks raise the same counter, which ends at 1.
    second.ShowRewarded([&] { ++paid; });
    Run(1.0);
    Run(1.0);  // the shown interstitial's close is answered
    second.ShowRewarded([&] { ++paid; });
    // Six seconds carry the video past the point where the reward is earned, so the close that
    // follows pays.
    Run(6.0);
    surface().CloseCard();
    Run(0.2);
    EXPECT_EQ(paid, 1);
}

}  // namespace
}  // namespace game::test
