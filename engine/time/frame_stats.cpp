/*
 * Gathers labelled work and frame times, then turns them into percentiles and ranked lists of
 * frames. Spans feed AddWork, which collects labels in the one current frame; Record closes that
 * frame by adding its times to three histograms, offering it to two ranked lists and emptying its
 * work list. Work still gathered at the first BeginFrame is set apart as launch work. Summarise
 * copies the results out, and FormatFrameStats prints that copy.
 */
#include "engine/time/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <spdlog/fmt/fmt.h>

#include "engine/core/world.h"

namespace engine {

// ---------------------------------------------------------------- histogram

FrameTimeHistogram::FrameTimeHistogram() : buckets_(size_t(kBuckets), 0) {}

void FrameTimeHistogram::Add(double ms) {
    if (!(ms >= 0)) ms = 0;  // NaN or a clock that stepped back
    ++count_;
    worst_ = std::max(worst_, ms);
    // The division truncates, so a bucket holds times from its lower edge up to the next: 0.025 ms
    // lands in bucket 2, which Quantile reports as 0.03 unless the worst frame was shorter. From
    // 50 ms on the index reaches kBuckets and the exact time is stored instead.
    auto bucket = int64_t(ms / kStepMs);
    if (bucket >= kBuckets) {
        longer_.push_back(ms);
        return;
    }
    ++buckets_[size_t(bucket)];
}

double FrameTimeHistogram::Quantile(double q) const {
    if (count_ == 0) return 0;
    auto rank = int64_t(std::ceil(std::clamp(q, 0.0, 1.0) * double(count_)));
    // Ranks count from 1, so q = 0 still asks for the fastest frame rather than for rank 0, which
    // the first bucket would satisfy even when empty.
    rank = std::clamp<int64_t>(rank, 1, count_);
    int64_t seen = 0;
    for (int i = 0; i < kBuckets; ++i) {
        seen += buckets_[size_t(i)];
        // A bucket's upper edge, but never above the slowest frame actually seen.
        if (seen >= rank) return std::min(double(i + 1) * kStepMs, worst_);
    }
    // The rank lies beyond the buckets, and seen now counts every frame in them. With rank 198 and
    // 197 bucketed frames the index is 0, the shortest of the long ones. nth_element reorders its
    // input, so it works on a copy to leave this const object alone.
    std::vector<double> longer = longer_;
    auto nth = longer.begin() + std::ptrdiff_t(rank - seen - 1);
    std::nth_element(longer.begin(), nth, longer.end());
    return *nth;
}

// ---------------------------------------------------------------- spans

FrameStats::Span::Span(World& world, const char* label)
    : stats_(world.Get<FrameStats>()), label_(label), start_(std::chrono::steady_clock::now()) {}

FrameStats::Span::~Span() {
    stats_.AddWork(label_, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count());
}

void FrameStats::AddWork(const char* label, double ms) {
    for (int i = 0; i < current_.workCount; ++i) {
        Work& w = current_.work[size_t(i)];
        // Comparing pointers first is the cheap case; equal text may still sit at different
        // addresses, hence strcmp. Merging keeps each label to one entry per frame.
        if (w.label == label || std::strcmp(w.label, label) == 0) {
            w.ms += ms;
            return;
        }
    }
    if (current_.workCount < kSpansPerFrame) {
        current_.work[size_t(current_.workCount++)] = Work{label, ms};
        return;
    }
    // Full: the smallest entry makes room when the new one is larger, so the big ones stay.
    auto smallest = std::min_element(current_.work.begin(), current_.work.end(),
                                     [](const Work& a, const Work& b) { return a.ms < b.ms; });
    if (smallest->ms < ms) *smallest = Work{label, ms};
}

// ---------------------------------------------------------------- frames

namespace {
// Taken as the program's static objects are made: close enough to its start.
const std::chrono::steady_clock::time_point kProgramStart = std::chrono::steady_clock::now();
}  // namespace

void FrameStats::BeginFirstFrame() {
    begun_ = true;
    // Copied before the count is cleared; otherwise the launch work would also show up in frame 0.
    beforeFirstFrame_.assign(current_.work.begin(), current_.work.begin() + current_.workCount);
    current_.workCount = 0;
}

void FrameStats::Record(double ownMs, double renderMs, bool drew) {
    current_.ownMs = ownMs;
    current_.renderMs = renderMs;
    current_.totalMs = ownMs + renderMs;
    // Read before total_.Add raises the count, so the first frame gets index 0.
    current_.index = total_.count();
    total_.Add(current_.totalMs);
    own_.Add(ownMs);
    render_.Add(renderMs);
    if (drew && ++drawn_ == 1)
        firstDrawnMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - kProgramStart).count();
    KeepLargest(worst_, worstCount_, current_, &Frame::totalMs);
    KeepLargest(worstOwn_, worstOwnCount_, current_, &Frame::ownMs);
    // Cleared only after both lists have copied the frame. The old entries stay in the array, so
    // readers must stop at workCount.
    current_.workCount = 0;
}

void FrameStats::KeepLargest(std::array<Frame, kWorstKept>& kept, int& count, const Frame& frame, double Frame::*key) {
    // Kept sorted, largest first; a frame below all of them costs one compare.
    if (count == kWorstKept && !(frame.*key > kept[size_t(count - 1)].*key)) return;
    // While the list has room, this is the free slot after the last entry; once full, it is the
    // last slot, whose frame drops out. Smaller frames then shift down: 8 put into 9, 7, 5 moves 5
    // and 7 one place and lands at index 1. Equal frames don't shift, so the earlier one stays
    // ahead.
    int at = std::min(count, kWorstKept - 1);
    while (at > 0 && kept[size_t(at - 1)].*key < frame.*key) {
        kept[size_t(at)] = kept[size_t(at - 1)];
        --at;
    }
    kept[size_t(at)] = frame;
    count = std::min(count + 1, kWorstKept);
}

FrameStats::Summary FrameStats::Summarise() const {
    auto spread = [](const FrameTimeHistogram& h) {
        return Distribution{h.Quantile(0.5), h.Quantile(0.95), h.Quantile(0.99), h.Quantile(0.999), h.worst()};
    };
    Summary s;
    s.frames = total_.count();
    s.drawn = drawn_;
    s.total = spread(total_);
    s.own = spread(own_);
    s.render = spread(render_);
    // Only the filled part is copied, since the remaining slots are default frames.
    s.worst.assign(worst_.begin(), worst_.begin() + worstCount_);
    s.worstOwn.assign(worstOwn_.begin(), worstOwn_.begin() + worstOwnCount_);
    s.beforeFirstFrame = beforeFirstFrame_;
    std::sort(s.beforeFirstFrame.begin(), s.beforeFirstFrame.end(), [](const Work& a, const Work& b) { return a.ms > b.ms; });
    s.firstDrawnMs = firstDrawnMs_;
    // Sorts the copies in the summary, so the recorded frames keep their order. Only the first
    // workCount entries take part.
    for (std::vector<Frame>* list : {&s.worst, &s.worstOwn})
        for (Frame& f : *list)
            std::sort(f.work.begin(), f.work.begin() + f.workCount, [](const Work& a, const Work& b) { return a.ms > b.ms; });
    return s;
}

std::string FormatFrameStats(const FrameStats::Summary& s) {
    auto line = [](const char* name, const FrameStats::Distribution& d) {
        return fmt::format("  {:<7} median {:.2f}  p95 {:.2f}  p99 {:.2f}  p99.9 {:.2f}  worst {:.2f} ms\n", name,
                           d.median, d.p95, d.p99, d.p999, d.worst);
    };
    std::string out = fmt::format("frames: {} ({} drawn)\n", s.frames, s.drawn);
    out += line("frame", s.total);
    out += line("own", s.own);
    out += line("render", s.render);
    // Stays negative until a frame has been drawn, and then the line is left out.
    if (s.firstDrawnMs >= 0) out += fmt::format("  first frame drawn {:.0f} ms after the start\n", s.firstDrawnMs);
    if (!s.beforeFirstFrame.empty()) {
        out += "  before the first frame (in no frame's time)";
        // A colon goes before the first item and a comma before each later one.
        const char* sep = ":";
        for (const FrameStats::Work& w : s.beforeFirstFrame) {
            out += fmt::format("{} {} {:.1f} ms", sep, w.label, w.ms);
            sep = ",";
        }
        out += "\n";
    }
    auto frames = [&out](const char* title, const std::vector<FrameStats::Frame>& list) {
        if (!list.empty()) out += fmt::format("  {}:\n", title);
        for (const FrameStats::Frame& f : list) {
            out += fmt::format("    #{:<7} {:.2f} ms (own {:.2f}, render {:.2f})", f.index, f.totalMs, f.ownMs, f.renderMs);
            // Work that cost next to nothing (the layout of an unchanged screen) only adds noise here.
            const char* sep = ":";
            for (int i = 0; i < f.workCount; ++i) {
                // Anything smaller would print as 0.0 at one decimal.
                if (f.work[size_t(i)].ms < 0.05) continue;
                out += fmt::format("{} {} {:.1f} ms", sep, f.work[size_t(i)].label, f.work[size_t(i)].ms);
                sep = ",";
            }
            out += "\n";
        }
    };
    frames("slowest frames", s.worst);
    frames("most own work", s.worstOwn);
    return out;
}

}  // namespace engine
