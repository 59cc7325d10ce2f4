#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/subsystem.h"

namespace engine {

// Frame times in 10 µs steps up to 50 ms, and each longer one kept exactly: constant cost
// per frame, percentiles to a hundredth of a millisecond.
class FrameTimeHistogram {
public:
    FrameTimeHistogram();
    void Add(double ms);
    int64_t count() const { return count_; }
    double worst() const { return worst_; }
    // The smallest time that at least `q` (0..1] of the frames took no longer than.
    double Quantile(double q) const;

private:
    static constexpr double kStepMs = 0.01;
    static constexpr int kBuckets = 5000;
    std::vector<uint32_t> buckets_;
    std::vector<double> longer_;  // frames over the last bucket, unsorted
    int64_t count_ = 0;
    double worst_ = 0;
};

// Frame statistics: how long each frame took, split into the app's own work (world update,
// layout, store writes, frame gathering) and the renderer's (draw and present), and the ten
// slowest frames with the labelled work that ran in them, and the ten with the most own work
// (in a window the renderer's time hides the app's own spikes from the first list). Cheap enough to stay on: a frame
// costs a few hundred nanoseconds. Loops call Record once per frame; anything slow that
// might run within a frame opens a Span so the worst frames can say what they did.
class FrameStats : public Subsystem {
public:
    static constexpr int kWorstKept = 10;
    static constexpr int kSpansPerFrame = 6;

    struct Work {
        const char* label = nullptr;  // static text
        double ms = 0;
    };
    struct Frame {
        int64_t index = 0;  // frame number, from 0
        double totalMs = 0, ownMs = 0, renderMs = 0;
        std::array<Work, kSpansPerFrame> work{};
        int workCount = 0;
    };
    struct Distribution {
        double median = 0, p95 = 0, p99 = 0, p999 = 0, worst = 0;
    };
    struct Summary {
        int64_t frames = 0;
        int64_t drawn = 0;  // frames the renderer drew (the rest showed an unchanged picture)
        Distribution total, own, render;
        std::vector<Frame> worst;  // slowest first
        std::vector<Frame> worstOwn;  // most own work first
        // Labelled work done before the first frame began (the scene built at launch), largest
        // first: it is in no frame's time.
        std::vector<Work> beforeFirstFrame;
        double firstDrawnMs = -1;  // from the program's start to the end of the first drawn frame
    };

    // Times a piece of labelled work; the label must outlive the stats (a string literal).
    class Span {
    public:
        Span(World& world, const char* label);
        ~Span();
        Span(const Span&) = delete;
        Span& operator=(const Span&) = delete;

    private:
        FrameStats& stats_;
        const char* label_;
        std::chrono::steady_clock::time_point start_;
    };

    explicit FrameStats(World& world) : Subsystem(world) {}

    // A frame's own work begins (loops call it when they start timing one).
    void BeginFrame() {
        if (!begun_) BeginFirstFrame();
    }
    // Ends a frame: its own work and render time in milliseconds, and whether it drew.
    void Record(double ownMs, double renderMs, bool drew);
    // Adds labelled work to the frame being run (Span does this).
    void AddWork(const char* label, double ms);

    Summary Summarise() const;
    int64_t frames() const { return total_.count(); }

private:
    // Keeps `frame` among the kWorstKept largest by `key`, largest first.
    static void KeepLargest(std::array<Frame, kWorstKept>& kept, int& count, const Frame& frame, double Frame::*key);

    void BeginFirstFrame();

    FrameTimeHistogram total_, own_, render_;
    bool begun_ = false;
    std::vector<Work> beforeFirstFrame_;
    double firstDrawnMs_ = -1;
    int64_t drawn_ = 0;
    Frame current_;
    std::array<Frame, kWorstKept> worst_{};
    int worstCount_ = 0;
    std::array<Frame, kWorstKept> worstOwn_{};
    int worstOwnCount_ = 0;
};

// The summary as lines of text for the console: counts, percentiles, the slowest frames.
std::string FormatFrameStats(const FrameStats::Summary& summary);

}  // namespace engine
