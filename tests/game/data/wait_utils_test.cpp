/*
 * Checks the shared wait objects in two ways: the seconds each one holds, and how routines resume
 * when they await them. The second part drives a world by hand in ticks of 0.1 s and reads the
 * progress of two routines from the events they record. The routines start one tick apart and
 * await the same objects, so a deadline kept in the shared object instead of per routine would
 * show as a wrong resume time.
 */
#include "game/data/wait_utils.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace game {
namespace {

TEST(WaitUtilsTest, EachWaitHoldsTheSecondsItsNameGives) {
    struct Case {
        const char* name;
        // Held by reference, so a row reads the shared field itself.
        const engine::WaitSeconds& wait;
        double seconds;
    };
    const Case cases[] = {
        {"Wait0Sec", WaitUtils::Wait0Sec, 0},         {"Wait0p001Sec", WaitUtils::Wait0p001Sec, 0.001},
        {"Wait0p005Sec", WaitUtils::Wait0p005Sec, 0.005}, {"Wait0p01Sec", WaitUtils::Wait0p01Sec, 0.01},
        {"Wait0p02Sec", WaitUtils::Wait0p02Sec, 0.02},  {"Wait0p015Sec", WaitUtils::Wait0p015Sec, 0.015},
        {"Wait0p03Sec", WaitUtils::Wait0p03Sec, 0.03},  {"Wait0p05Sec", WaitUtils::Wait0p05Sec, 0.05},
        {"Wait0p1Sec", WaitUtils::Wait0p1Sec, 0.1},     {"Wait0p12Sec", WaitUtils::Wait0p12Sec, 0.12},
        {"Wait0p15Sec", WaitUtils::Wait0p15Sec, 0.15},  {"Wait0p2Sec", WaitUtils::Wait0p2Sec, 0.2},
        {"Wait0p25Secs", WaitUtils::Wait0p25Secs, 0.25}, {"Wait0p3Sec", WaitUtils::Wait0p3Sec, 0.3},
        {"Wait0p35Sec", WaitUtils::Wait0p35Sec, 0.35},  {"Wait0p4Sec", WaitUtils::Wait0p4Sec, 0.4},
        {"Wait0p5Sec", WaitUtils::Wait0p5Sec, 0.5},     {"Wait0p55Sec", WaitUtils::Wait0p55Sec, 0.55},
        {"Wait0p6Sec", WaitUtils::Wait0p6Sec, 0.6},     {"Wait0p66Sec", WaitUtils::Wait0p66Sec, 0.667},
        {"Wait0p7Sec", WaitUtils::Wait0p7Sec, 0.7},     {"Wait0p8Sec", WaitUtils::Wait0p8Sec, 0.8},
        {"Wait0p9Sec", WaitUtils::Wait0p9Sec, 0.9},     {"Wait1Sec", WaitUtils::Wait1Sec, 1},
        {"Wait1p1Sec", WaitUtils::Wait1p1Sec, 1.1},     {"Wait1p2Sec", WaitUtils::Wait1p2Sec, 1.2},
        {"Wait1p3Sec", WaitUtils::Wait1p3Sec, 1.333},   {"Wait1p4Sec", WaitUtils::Wait1p4Sec, 1.4},
        {"Wait1p5Sec", WaitUtils::Wait1p5Sec, 1.5},     {"Wait1p533Sec", WaitUtils::Wait1p533Sec, 1.533},
        {"Wait1p6Sec", WaitUtils::Wait1p6Sec, 1.6},     {"Wait1p7Sec", WaitUtils::Wait1p7Sec, 1.7},
        {"Wait1p8Sec", WaitUtils::Wait1p8Sec, 1.8},     {"Wait1p9Sec", WaitUtils::Wait1p9Sec, 1.9},
        {"Wait2Secs", WaitUtils::Wait2Secs, 2},         {"Wait3Secs", WaitUtils::Wait3Secs, 3},
        {"Wait3p5Secs", WaitUtils::Wait3p5Secs, 3.5},   {"Wait4Secs", WaitUtils::Wait4Secs, 4},
        {"Wait4p1Sec", WaitUtils::Wait4p1Sec, 4.1},     {"Wait4p65Secs", WaitUtils::Wait4p65Secs, 4.65},
        {"Wait5Secs", WaitUtils::Wait5Secs, 5},         {"Wait8Secs", WaitUtils::Wait8Secs, 8},
        {"Text", WaitUtils::Text, 0.08},
    };
    // Counts the rows of the table above, so adding a row means raising this number.
    EXPECT_EQ(std::size(cases), 43u);  // every field but WaitForFrame
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.wait.seconds, c.seconds) << c.name;
}

// The shared objects are awaited by many routines at once; each keeps its own deadline.
class Sequencer : public engine::Component {
public:
    std::vector<std::string> events;
    // Each event is pushed right after a resume, so the number of events tells how far the routine
    // has got: one before any wait, two after the frame end, three after the half second.
    engine::Routine Run() {
        events.push_back("begin");
        co_await WaitUtils::WaitForFrame;
        events.push_back("frame end");
        co_await WaitUtils::Wait0p5Sec;
        events.push_back("half second");
    }
};

TEST(WaitUtilsTest, RoutinesResumeAtTheEndOfTheFrameAndAfterTheirSeconds) {
    engine::World world;
    auto& a = world.CreateObject("a").AddComponent<Sequencer>();
    auto& b = world.CreateObject("b").AddComponent<Sequencer>();
    a.StartRoutine(a.Run());
    world.Tick(0.1);
    // One tick covers both events: the frame wait ends with this tick, and the half second is
    // counted from there.
    EXPECT_EQ(a.events, (std::vector<std::string>{"begin", "frame end"}));
    b.StartRoutine(b.Run());  // outside a frame: its frame end is the next one
    world.Tick(0.1);
    EXPECT_EQ(b.events.size(), 2u);
    // With the tick before it, this makes four ticks since the frame end of a, or 0.4 s, one short
    // of the deadline.
    for (int i = 0; i < 3; ++i) world.Tick(0.1);
    EXPECT_EQ(a.events.size(), 2u) << "0.4 s after its frame end";
    world.Tick(0.1);
    EXPECT_EQ(a.events.size(), 3u) << "0.5 s after its frame end";
    // The frame end of b came one tick later, so only 0.4 s have passed for it when a finishes.
    EXPECT_EQ(b.events.size(), 2u);
    // The fifth tick after its own frame end brings b to 0.5 s.
    world.Tick(0.1);
    EXPECT_EQ(b.events.size(), 3u);
}

}  // namespace
}  // namespace game
