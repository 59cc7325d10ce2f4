/*
 * Drives an ad network core and a full-screen ad unit on a clock the tests supply: time moves only
 * through the values passed to Tick, so no test sleeps. Requests queue answers, ticks deliver
 * them, and the tests count the callbacks. The unit is run from load through expiry, reload and
 * show to closing, with a recording surface standing in for the screen.
 */
#include "sdk/ads/ad_network_core.h"

#include <gtest/gtest.h>

#include "sdk/ads/full_screen_unit.h"

namespace sdk::ads {
namespace {

using Kind = Outcome::Kind;

// One way a request can be answered, with the number of success and failure callbacks expected by
// the time runFor has passed.
struct FaultCase {
    const char* name;
    Outcome outcome;
    double runFor;  // seconds of ticks after the request
    int oks;
    int fails;
};

class AnswerFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(AnswerFaults, DeliverAsThePlanSays) {
    const FaultCase& c = GetParam();
    AdNetworkCore core(NetworkProfile{}, 1);
    core.SetOutcomes([&](std::string_view) { return c.outcome; });
    int oks = 0, fails = 0;
    core.Answer("op", 0.5, [&] { ++oks; }, [&](const AdError&) { ++fails; });
    EXPECT_EQ(oks + fails, 0) << "never inside the request";
    // Steps of 0.1 s reach the 0.5 s answer well within a 1 s run. The outcome that is 5 s late
    // still gives nothing when the run ends at 5.0, and gives one success when it ends at 6.0.
    for (double t = 0; t <= c.runFor; t += 0.1) core.Tick(t);
    EXPECT_EQ(oks, c.oks);
    EXPECT_EQ(fails, c.fails);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AnswerFaults,
    ::testing::Values(FaultCase{"normal", {}, 1.0, 1, 0},
                      FaultCase{"fail", {Kind::Fail, {7, "down"}, 0}, 1.0, 0, 1},
                      FaultCase{"never", {Kind::Never, {}, 0}, 30.0, 0, 0},
                      FaultCase{"twice", {Kind::Twice, {}, 0}, 1.0, 2, 0},
                      FaultCase{"late_not_yet", {Kind::Late, {}, 5.0}, 5.0, 0, 0},
                      FaultCase{"late_arrives", {Kind::Late, {}, 5.0}, 6.0, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AdNetworkCore, AnswerQueuedDuringATickWaitsForTheNext) {
    AdNetworkCore core(NetworkProfile{}, 1);
    int second = 0;
    // The inner callback is queued while the first tick is delivering the outer one, so a callback
    // that queues another cannot keep a single tick going forever.
    core.Later([&] { core.Later([&] { ++second; }); });
    core.Tick(0);
    EXPECT_EQ(second, 0);
    core.Tick(0.016);
    EXPECT_EQ(second, 1);
}

TEST(AdNetworkCore, FillRateZeroNeverFills) {
    NetworkProfile p;
    p.fillRate = 0;
    AdNetworkCore core(p, 1);
    for (int i = 0; i < 20; ++i) EXPECT_FALSE(core.Fills());
}

// Keeps the card and the event callbacks it is handed, so a test can play the user's part later by
// calling events.closed() itself.
class RecordingSurface : public AdSurface {
public:
    bool ShowFullScreen(const FullScreenCard& card, FullScreenEvents e) override {
        shown = card;
        events = std::move(e);
        return accept;
    }
    void SetPlaced(AdFormat, bool, const HouseCreative&) override {}
    bool accept = true;
    FullScreenCard shown;
    FullScreenEvents events;
};

TEST(FullScreenUnit, LoadsShowsAndExpires) {
    NetworkProfile p;
    p.expirySeconds = 10;
    AdNetworkCore core(p, 1);
    RecordingSurface surface;
    core.SetSurface(&surface);
    core.SetInventory({{"Car", "Pictures/Car", "Vehicle/Car"}});
    FullScreenUnit unit(core, AdFormat::Interstitial, "ads.interstitial");
    unit.SetUnitId("0123456789abcdef");
    int loaded = 0, failed = 0, hidden = 0;
    auto c1 = unit.signals.loaded.Connect([&](const std::string&) { ++loaded; });
    auto c2 = unit.signals.loadFailed.Connect([&](const std::string&, const AdError&) { ++failed; });
    auto c3 = unit.signals.hidden.Connect([&](const std::string&) { ++hidden; });
    unit.Load();
    core.Tick(1.0);
    ASSERT_EQ(loaded, 1);
    EXPECT_TRUE(unit.IsReady());
    // The ad was loaded by 1.0 and lives 10 s, so at 11.0 it has already run out: the limit itself
    // counts as expired.
    core.Tick(11.0);
    EXPECT_FALSE(unit.IsReady()) << "expired after 10 s";
    core.Tick(11.1);
    EXPECT_EQ(failed, 1) << "an expired ad is reported as a failed load";

    unit.Load();
    core.Tick(12.0);
    unit.Show();
    EXPECT_EQ(surface.shown.creative.target, "Vehicle/Car");
    surface.events.closed();
    core.Tick(12.1);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(unit.state(), FullScreenUnit::State::Idle);
}

}  // namespace
}  // namespace sdk::ads
