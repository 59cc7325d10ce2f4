#pragma once
#include <nlohmann/json.hpp>

#include "engine/time/frame_stats.h"

namespace engine {

// The summary as a document: "frames", "drawn", "frameMs"/"ownMs"/"renderMs" each with
// "median", "p95", "p99", "p99.9", "worst", and "slowest" (frame, times, "work" by label).
nlohmann::ordered_json FrameStatsToJson(const FrameStats::Summary& summary);

}  // namespace engine
