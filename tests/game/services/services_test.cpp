// The service locator: null services until one is installed, components that fall back to the
// null service when destroyed, and continuations handed back at the next frame.
#include "game/services/services.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/world.h"

namespace game {
namespace {

// A component, so the world owns it and can destroy it while the analytics slot still refers to
// it. The null service supplies the calls that the tests do not count.
class CountingAnalytics : public engine::Component, public NullAnalytics {
public:
    int events = 0;
    // An override hides the base class's other overloads of the same name, so the
    // using-declaration below keeps them callable.
    void LogEvent(std::string_view) override { ++events; }
    using NullAnalytics::LogEvent;
};

class FixedRemote : public NullRemoteValues {
public:
    // 45 differs from the null service's 30, so one read tells which of the two answered.
    int inter_ad_capping_time() const override { return 45; }
};

TEST(Services, EverySlotAnswersWithItsNullServiceAtStart) {
    engine::World world;
    Services& s = Services::Of(world);
    EXPECT_TRUE(s.remoteSlot().IsNull());
    EXPECT_TRUE(s.adsSlot().IsNull());
    EXPECT_TRUE(s.analyticsSlot().IsNull());
    EXPECT_TRUE(s.feedbackSlot().IsNull());
    EXPECT_EQ(s.remote().inter_ad_capping_time(), 30);
    EXPECT_EQ(s.remote().special_inter_ad_capping_time(), 10);
    EXPECT_EQ(s.remote().time_pause_to_show_AOA(), 15);
    EXPECT_EQ(s.remote().time_delay_to_show_inter(), 20);
    EXPECT_TRUE(s.remote().auto_fill_on_off());
    EXPECT_TRUE(s.ads().CheckInternet());
    EXPECT_FALSE(s.ads().AdsRewardedRedy());
    EXPECT_FALSE(s.ads().IsCanShowAOA());
    EXPECT_FALSE(s.feedback().isVibrationOn());
}

TEST(Services, AnInstalledServiceAnswersUntilReset) {
    engine::World world;
    Services& s = Services::Of(world);
    // The test keeps no pointer of its own, so the slot has to keep the object alive for the calls
    // that follow.
    s.remoteSlot().Install(std::make_shared<FixedRemote>());
    EXPECT_FALSE(s.remoteSlot().IsNull());
    EXPECT_EQ(s.remote().inter_ad_capping_time(), 45);
    s.remoteSlot().Reset();
    EXPECT_EQ(s.remote().inter_ad_capping_time(), 30);
}

TEST(Services, ADestroyedComponentFallsBackToTheNullService) {
    engine::World world;
    Services& s = Services::Of(world);
    engine::GameObject& go = world.CreateObject("Analytics");
    auto& counting = go.AddComponent<CountingAnalytics>();
    s.analyticsSlot().Install(&counting);
    s.analytics().LogEvent("a");
    EXPECT_EQ(counting.events, 1);
    // `counting` dangles from here on, so its count is read before this line and never after.
    world.DestroyImmediate(go);
    EXPECT_TRUE(s.analyticsSlot().IsNull());
    s.analytics().LogEvent("b");  // reaches the null service, not the dead component
}

TEST(NullAds, TheInterstitialContinuationRunsOnceAtTheNextFrame) {
    engine::World world;
    AdsService& ads = Services::Of(world).ads();
    int done = 0;
    ads.ShowInterstitial([&] { ++done; }, "next", false, false);
    EXPECT_EQ(done, 0) << "never inside the call";
    world.Tick(1.0 / 60);
    EXPECT_EQ(done, 1);
    // Two further frames show that the continuation left the queue when it ran; one that stayed
    // queued would bring `done` to 3.
    world.Tick(1.0 / 60);
    world.Tick(1.0 / 60);
    EXPECT_EQ(done, 1);
}

TEST(NullAds, AContinuationQueuedByAContinuationWaitsForTheFrameAfter) {
    engine::World world;
    AdsService& ads = Services::Of(world).ads();
    int first = 0, second = 0;
    ads.ShowInterstitial(
        [&] {
            ++first;
            // Queued while the first tick is running continuations. If that same pass also took
            // new entries, `second` would already be 1 after one tick, and a chain that keeps
            // queuing itself would never let the frame end.
            Services::Of(world).ads().ShowInterstitial([&] { ++second; }, "chained", true, true);
        },
        "start", false, false);
    world.Tick(1.0 / 60);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    world.Tick(1.0 / 60);
    EXPECT_EQ(second, 1);
}

TEST(NullAds, NoRewardIsEverGrantedAndTheTutorialFlagIsKept) {
    engine::World world;
    AdsService& ads = Services::Of(world).ads();
    bool rewarded = false;
    ads.ShowRewarded([&] { rewarded = true; }, "");
    // A single frame is enough for an interstitial's continuation, so five would also reveal a
    // reward that was merely put off.
    for (int i = 0; i < 5; ++i) world.Tick(1.0 / 60);
    EXPECT_FALSE(rewarded);
    ads.SetIsTutorial(true);
    EXPECT_TRUE(ads.IsTutorial());
    ads.SetIsTutorial(false);
    EXPECT_FALSE(ads.IsTutorial());
}

}  // namespace
}  // namespace game
