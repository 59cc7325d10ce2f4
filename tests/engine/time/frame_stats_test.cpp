/*
 * Feeds known frame times into the histogram and the frame statistics and checks the figures,
 * lists and reports that come out. A frame is built up in order: AddWork or a Span notes labelled
 * work, then Record closes the frame with its own and render milliseconds and whether it was
 * drawn. Summarise turns this into percentiles and lists of the worst frames, which the text and
 * JSON formatters take as input. Work noted before the first BeginFrame is kept out of the frames;
 * where BeginFrame is not called, it goes to the next recorded frame.
 */
#include "engine/time/frame_stats.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/app/fixed_step_loop.h"
#include "engine/time/frame_stats_json.h"
#include "engine/core/world.h"

namespace engine {
namespace {

TEST(FrameTimeHistogramTest, QuantilesOfAKnownSpreadToOneStep) {
    FrameTimeHistogram h;
    // 1000 frames of 0.01, 0.02, ... 10.00 ms, fed out of order.
    for (int i = 0; i < 1000; ++i) h.Add(double((i * 379) % 1000 + 1) * 0.01);
    struct Case {
        double q, expected;
    } cases[] = {{0.5, 5.0}, {0.95, 9.5}, {0.99, 9.9}, {0.999, 9.99}, {1.0, 10.0}, {0.0, 0.01}};
    // The tolerance is one 0.01 ms step plus a little for rounding.
    for (const Case& c : cases) EXPECT_NEAR(h.Quantile(c.q), c.expected, 0.0101) << "q " << c.q;
    EXPECT_EQ(h.count(), 1000);
    EXPECT_DOUBLE_EQ(h.worst(), 10.0);
}

TEST(FrameTimeHistogramTest, LongFramesAreKeptExactly) {
    FrameTimeHistogram h;
    for (int i = 0; i < 997; ++i) h.Add(1.0);
    // With 1000 frames in all, quantile 0.998 is the 998th smallest, the first of these three once
    // sorted: 60.5, 80.25, 100.
    for (double ms : {100.0, 60.5, 80.25}) h.Add(ms);
    EXPECT_NEAR(h.Quantile(0.99), 1.0, 0.0101);
    EXPECT_DOUBLE_EQ(h.Quantile(0.998), 60.5);
    EXPECT_DOUBLE_EQ(h.Quantile(0.999), 80.25);
    EXPECT_DOUBLE_EQ(h.Quantile(1.0), 100.0);
}

TEST(FrameTimeHistogramTest, EmptyAndBadInput) {
    FrameTimeHistogram h;
    EXPECT_EQ(h.Quantile(0.5), 0.0);
    h.Add(-3.0);  // a clock that stepped back counts as an instant frame
    // NaN fails every ordering comparison, yet it must count as a frame and leave the worst time
    // at 0.
    h.Add(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(h.count(), 2);
    EXPECT_EQ(h.worst(), 0.0);
    EXPECT_EQ(h.Quantile(1.0), 0.0);
}

class FrameStatsTest : public ::testing::Test {
protected:
    World world;
    // Refers to the world's own instance, so world has to be declared first.
    FrameStats& stats = world.Get<FrameStats>();
};

TEST_F(FrameStatsTest, PercentilesAreMonotoneAndSplitOwnFromRender) {
    for (int i = 0; i < 5000; ++i) {
        double own = 0.5 + double(i % 97) * 0.03;
        double render = 2.0 + double(i % 89) * 0.05;
        // Multiples of 3 are not drawn: 0 to 4998 makes 1667 of them.
        stats.Record(own, render, i % 3 != 0);
    }
    FrameStats::Summary s = stats.Summarise();
    EXPECT_EQ(s.frames, 5000);
    EXPECT_EQ(s.drawn, 5000 - 1667);
    for (const FrameStats::Distribution* d : {&s.total, &s.own, &s.render}) {
        EXPECT_LE(d->median, d->p95);
        EXPECT_LE(d->p95, d->p99);
        EXPECT_LE(d->p99, d->p999);
        EXPECT_LE(d->p999, d->worst);
        EXPECT_GT(d->median, 0.0);
    }
    EXPECT_NEAR(s.own.worst, 0.5 + 96 * 0.03, 1e-9);
    EXPECT_NEAR(s.render.worst, 2.0 + 88 * 0.05, 1e-9);
    EXPECT_LT(s.own.median, s.render.median);
    // The largest own and render times meet only where i % 97 is 96 and i % 89 is 88, first at i =
    // 8632, so the worst total stays below their sum here.
    EXPECT_LE(s.total.worst, s.own.worst + s.render.worst + 1e-9);
}

TEST_F(FrameStatsTest, TheTenSlowestFramesAreListedSlowestFirstWithTheirWork) {
    for (int i = 0; i < 200; ++i) {
        if (i == 50) stats.AddWork("record write", 5.4);
        if (i == 120) stats.AddWork("model open", 8.0);
        // Frame 120 totals 10 ms and frame 50 totals 7, against at most 3.2 for the others.
        // Fifteen ordinary frames reach that 3.2 (i % 13 == 12), enough to fill the remaining
        // places.
        double own = i == 50 ? 6.0 : i == 120 ? 9.0 : 1.0 + double(i % 13) * 0.1;
        stats.Record(own, 1.0, true);
    }
    FrameStats::Summary s = stats.Summarise();
    ASSERT_EQ(s.worst.size(), size_t(FrameStats::kWorstKept));
    EXPECT_EQ(s.worst[0].index, 120);
    ASSERT_EQ(s.worst[0].workCount, 1);
    EXPECT_STREQ(s.worst[0].work[0].label, "model open");
    EXPECT_DOUBLE_EQ(s.worst[0].work[0].ms, 8.0);
    EXPECT_EQ(s.worst[1].index, 50);
    EXPECT_STREQ(s.worst[1].work[0].label, "record write");
    for (size_t i = 1; i < s.worst.size(); ++i) EXPECT_GE(s.worst[i - 1].totalMs, s.worst[i].totalMs);
    // The rest are the slowest of the ordinary frames (1.0 + 12 * 0.1 ms, own), which did no labelled work.
    for (size_t i = 2; i < s.worst.size(); ++i) {
        EXPECT_NEAR(s.worst[i].ownMs, 2.2, 1e-9);
        EXPECT_EQ(s.worst[i].workCount, 0);
    }

    std::string text = FormatFrameStats(s);
    EXPECT_NE(text.find("frames: 200 (200 drawn)"), std::string::npos) << text;
    EXPECT_NE(text.find("#120"), std::string::npos) << text;
    EXPECT_NE(text.find("model open 8.0 ms"), std::string::npos) << text;
}

TEST_F(FrameStatsTest, FramesWithTheMostOwnWorkAreListedApartFromTheSlowest) {
    // Ten frames the renderer made slow, and two where the app's own work was long but the
    // frame as a whole was not among the slowest.
    for (int i = 0; i < 200; ++i) {
        if (i == 100) stats.AddWork("model open", 8.5);
        const double own = i == 100 ? 9.0 : i == 150 ? 6.0 : 0.3 + double(i % 7) * 0.01;
        // Frames 10 to 19 total over 50 ms, while frame 100 totals 10 and frame 150 totals 7, so
        // the two lists must differ.
        const double render = i >= 10 && i < 20 ? 50.0 : 1.0;
        stats.Record(own, render, true);
    }
    FrameStats::Summary s = stats.Summarise();
    for (const FrameStats::Frame& f : s.worst) EXPECT_TRUE(f.index >= 10 && f.index < 20) << f.index;
    ASSERT_EQ(s.worstOwn.size(), size_t(FrameStats::kWorstKept));
    EXPECT_EQ(s.worstOwn[0].index, 100);
    ASSERT_EQ(s.worstOwn[0].workCount, 1);
    EXPECT_STREQ(s.worstOwn[0].work[0].label, "model open");
    EXPECT_EQ(s.worstOwn[1].index, 150);
    for (size_t i = 1; i < s.worstOwn.size(); ++i) EXPECT_GE(s.worstOwn[i - 1].ownMs, s.worstOwn[i].ownMs);
    // i % 7 == 6 gives the largest ordinary own time, 0.3 + 0.06.
    EXPECT_NEAR(s.worstOwn[2].ownMs, 0.36, 1e-9);

    const std::string text = FormatFrameStats(s);
    const size_t own = text.find("most own work:");
    ASSERT_NE(own, std::string::npos) << text;
    EXPECT_GT(own, text.find("slowest frames:"));
    // Searching from own skips the slowest-frames section, so a match there does not count.
    EXPECT_NE(text.find("#100", own), std::string::npos) << text;
    EXPECT_NE(text.find("model open 8.5 ms", own), std::string::npos) << text;
    auto j = FrameStatsToJson(s);
    ASSERT_EQ(j["mostOwnWork"].size(), size_t(FrameStats::kWorstKept));
    EXPECT_EQ(j["mostOwnWork"][0]["frame"], 100);
    EXPECT_DOUBLE_EQ(j["mostOwnWork"][0]["work"]["model open"].get<double>(), 8.5);
}

TEST_F(FrameStatsTest, WorkOfOneLabelAddsUpAndTheLargestStayWhenFull) {
    stats.AddWork("layout", 0.5);
    stats.AddWork("layout", 0.25);
    const char* labels[] = {"a", "b", "c", "d", "e", "f"};
    // Layout holds 0.5 + 0.25 = 0.75 ms by now, less than any of the six new labels, so it is the
    // one to give way.
    for (int i = 0; i < 6; ++i) stats.AddWork(labels[i], double(i + 1));  // "a" (1 ms) is the smallest
    stats.Record(30, 1, true);
    FrameStats::Frame f = stats.Summarise().worst.at(0);
    ASSERT_EQ(f.workCount, FrameStats::kSpansPerFrame);
    EXPECT_STREQ(f.work[0].label, "f");
    bool layout = false, a = false;
    for (int i = 0; i < f.workCount; ++i) {
        layout |= std::string(f.work[size_t(i)].label) == "layout";
        a |= std::string(f.work[size_t(i)].label) == "a";
        if (std::string(f.work[size_t(i)].label) == "layout") EXPECT_DOUBLE_EQ(f.work[size_t(i)].ms, 0.75);
    }
    EXPECT_FALSE(layout);  // 0.75 ms made room for larger work
    EXPECT_TRUE(a);
    // Work belongs to the frame it ran in only.
    stats.Record(40, 1, true);
    // The new frame totals 41 ms against 31, so it is now first in the list; the earlier frame's
    // work must not show up in it.
    EXPECT_EQ(stats.Summarise().worst.at(0).workCount, 0);
}

class SlowComponent : public Component {
protected:
    void Update() override {
        // The span measures until it goes out of scope at the end of Update. The volatile variable
        // keeps the loop from being optimised away, so there is time to measure.
        FrameStats::Span span(world(), "slow update");
        volatile double x = 0;
        for (int i = 0; i < 20000; ++i) x = x + 1.0;
    }
};

TEST_F(FrameStatsTest, SpansInsideATickAreTimedIntoThatFrame) {
    world.CreateObject("slow").AddComponent<SlowComponent>();
    FixedStepLoop(world).Run(3);
    FrameStats::Summary s = stats.Summarise();
    EXPECT_EQ(s.frames, 3);
    EXPECT_EQ(s.drawn, 0);
    ASSERT_FALSE(s.worst.empty());
    ASSERT_EQ(s.worst[0].workCount, 1);
    EXPECT_STREQ(s.worst[0].work[0].label, "slow update");
    EXPECT_GT(s.worst[0].work[0].ms, 0.0);
    EXPECT_LE(s.worst[0].work[0].ms, s.worst[0].ownMs);
}

TEST_F(FrameStatsTest, WorkBeforeTheFirstFrameIsListedApartAndTheFirstDrawnFrameIsTimedOnce) {
    EXPECT_TRUE(FrameStatsToJson(stats.Summarise())["firstDrawnMs"].is_null()) << "nothing drawn yet";
    stats.AddWork("scene load", 40.0);  // the launch, before any loop runs
    stats.AddWork("picture decode", 30.0);
    stats.BeginFrame();
    stats.AddWork("layout", 2.0);
    stats.Record(3.0, 10.0, false);
    stats.BeginFrame();
    stats.AddWork("scene load", 1.0);  // a later scene belongs to its frame
    stats.Record(2.0, 5.0, true);
    // Read before a second drawn frame is recorded, so the later comparison shows that the figure
    // stays put.
    const double firstDrawn = stats.Summarise().firstDrawnMs;
    stats.BeginFrame();
    stats.Record(1.0, 5.0, true);

    const FrameStats::Summary s = stats.Summarise();
    ASSERT_EQ(s.beforeFirstFrame.size(), 2u);
    EXPECT_STREQ(s.beforeFirstFrame[0].label, "scene load");
    EXPECT_DOUBLE_EQ(s.beforeFirstFrame[0].ms, 40.0);
    EXPECT_STREQ(s.beforeFirstFrame[1].label, "picture decode");
    const struct {
        int64_t frame;
        const char* label;  // its only work, or none
    } frames[] = {{0, "layout"}, {1, "scene load"}, {2, nullptr}};
    for (const auto& f : frames) {
        // Looked up by index, since the list is in order of total time, not of frame number.
        auto it = std::find_if(s.worst.begin(), s.worst.end(), [&](const FrameStats::Frame& w) { return w.index == f.frame; });
        ASSERT_NE(it, s.worst.end()) << f.frame;
        ASSERT_EQ(it->workCount, f.label ? 1 : 0) << f.frame;
        if (f.label) EXPECT_STREQ(it->work[0].label, f.label) << f.frame;
    }
    EXPECT_GT(firstDrawn, 0.0);
    EXPECT_EQ(s.firstDrawnMs, firstDrawn) << "the first drawn frame, not the last";

    const std::string text = FormatFrameStats(s);
    EXPECT_NE(text.find("before the first frame (in no frame's time): scene load 40.0 ms, picture decode 30.0 ms"),
              std::string::npos) << text;
    EXPECT_NE(text.find("first frame drawn"), std::string::npos) << text;
    const auto j = FrameStatsToJson(s);
    EXPECT_DOUBLE_EQ(j["beforeFirstFrame"]["scene load"].get<double>(), 40.0);
    EXPECT_DOUBLE_EQ(j["firstDrawnMs"].get<double>(), firstDrawn);
}

// The undrawn second frame counts in frames and in the slowest list, but not in drawn. The worst
// total is 3 + 4 = 7 ms.
TEST_F(FrameStatsTest, DocumentShape) {
    stats.AddWork("record write", 2.0);
    stats.Record(3.0, 4.0, true);
    stats.Record(1.0, 0.0, false);
    auto j = FrameStatsToJson(stats.Summarise());
    EXPECT_EQ(j["frames"], 2);
    EXPECT_EQ(j["drawn"], 1);
    for (const char* key : {"frameMs", "ownMs", "renderMs"}) {
        for (const char* p : {"median", "p95", "p99", "p99.9", "worst"}) EXPECT_TRUE(j[key].contains(p)) << key << p;
    }
    EXPECT_DOUBLE_EQ(j["frameMs"]["worst"].get<double>(), 7.0);
    ASSERT_EQ(j["slowest"].size(), 2u);
    EXPECT_EQ(j["slowest"][0]["frame"], 0);
    EXPECT_DOUBLE_EQ(j["slowest"][0]["work"]["record write"].get<double>(), 2.0);
    EXPECT_TRUE(j["slowest"][1]["work"].empty());
}

}  // namespace
}  // namespace engine
