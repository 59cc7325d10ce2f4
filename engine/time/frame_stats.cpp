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
    rank = std::clamp<int64_t>(rank, 1, count_);
    int64_t seen = 0;
    for (int i = 0; i < kBuckets; ++i) {
        seen += buckets_[size_t(i)];
        // A bucket's upper edge, but never above the slowest frame actually seen.
        if (seen >= rank) return std::min(double(i + 1) * kStepMs, worst_);
    }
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

void FrameStats::Record(double ownMs, double renderMs, bool drew) {
    current_.ownMs = ownMs;
    current_.renderMs = renderMs;
    current_.totalMs = ownMs + renderMs;
    current_.index = total_.count();
    total_.Add(current_.totalMs);
    own_.Add(ownMs);
    render_.Add(renderMs);
    if (drew) ++drawn_;
    // The ten slowest stay sorted, slowest first; a frame faster than all of them costs one compare.
    if (worstCount_ < kWorstKept || current_.totalMs > worst_[size_t(worstCount_ - 1)].totalMs) {
        int at = std::min(worstCount_, kWorstKept - 1);
        while (at > 0 && worst_[size_t(at - 1)].totalMs < current_.totalMs) {
            worst_[size_t(at)] = worst_[size_t(at - 1)];
            --at;
        }
        worst_[size_t(at)] = current_;
        worstCount_ = std::min(worstCount_ + 1, kWorstKept);
    }
    current_.workCount = 0;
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
    s.worst.assign(worst_.begin(), worst_.begin() + worstCount_);
    for (Frame& f : s.worst) {
        std::sort(f.work.begin(), f.work.begin() + f.workCount, [](const Work& a, const Work& b) { return a.ms > b.ms; });
    }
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
    if (!s.worst.empty()) out += "  slowest frames:\n";
    for (const FrameStats::Frame& f : s.worst) {
        out += fmt::format("    #{:<7} {:.2f} ms (own {:.2f}, render {:.2f})", f.index, f.totalMs, f.ownMs, f.renderMs);
        // Work that cost next to nothing (the layout of an unchanged screen) only adds noise here.
        const char* sep = ":";
        for (int i = 0; i < f.workCount; ++i) {
            if (f.work[size_t(i)].ms < 0.05) continue;
            out += fmt::format("{} {} {:.1f} ms", sep, f.work[size_t(i)].label, f.work[size_t(i)].ms);
            sep = ",";
        }
        out += "\n";
    }
    return out;
}

}  // namespace engine
