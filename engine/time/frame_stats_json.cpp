/*
 * Turns a frame summary into a JSON document with the same percentile layout for total, own and
 * render time, and one shared layout for both ranked lists. The ordered type keeps the keys in the
 * order they are added here.
 */
#include "engine/time/frame_stats_json.h"

namespace engine {

namespace {

nlohmann::ordered_json Spread(const FrameStats::Distribution& d) {
    return {{"median", d.median}, {"p95", d.p95}, {"p99", d.p99}, {"p99.9", d.p999}, {"worst", d.worst}};
}

}  // namespace

nlohmann::ordered_json FrameStatsToJson(const FrameStats::Summary& s) {
    nlohmann::ordered_json out;
    out["frames"] = s.frames;
    out["drawn"] = s.drawn;
    out["frameMs"] = Spread(s.total);
    out["ownMs"] = Spread(s.own);
    out["renderMs"] = Spread(s.render);
    auto frames = [](const std::vector<FrameStats::Frame>& list) {
        // Made an array explicitly, so an empty list is written as [] and not as null.
        nlohmann::ordered_json frames = nlohmann::ordered_json::array();
        for (const FrameStats::Frame& f : list) {
            nlohmann::ordered_json work = nlohmann::ordered_json::object();
            // Labels can serve as keys because AddWork merges equal ones within a frame.
            for (int i = 0; i < f.workCount; ++i) work[f.work[size_t(i)].label] = f.work[size_t(i)].ms;
            frames.push_back({{"frame", f.index}, {"ms", f.totalMs}, {"ownMs", f.ownMs}, {"renderMs", f.renderMs},
                              {"work", std::move(work)}});
        }
        return frames;
    };
    out["slowest"] = frames(s.worst);
    out["mostOwnWork"] = frames(s.worstOwn);
    nlohmann::ordered_json before = nlohmann::ordered_json::object();
    for (const FrameStats::Work& w : s.beforeFirstFrame) before[w.label] = w.ms;
    out["beforeFirstFrame"] = std::move(before);
    // A default-constructed value is JSON null, which stands for no frame drawn yet.
    out["firstDrawnMs"] = s.firstDrawnMs >= 0 ? nlohmann::ordered_json(s.firstDrawnMs) : nlohmann::ordered_json();
    return out;
}

}  // namespace engine
