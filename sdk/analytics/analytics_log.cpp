/*
 * Turns each accepted call into one in-memory record and, when the file could be opened, one JSON
 * line. The public logging calls differ only in the kind they hand to Append, which checks the
 * name, stores the record and then writes it. Memory comes first: a file that cannot be opened or
 * written takes nothing away from events().
 */
#include "sdk/analytics/analytics_log.h"

#include <nlohmann/json.hpp>

#include "engine/log/log.h"

namespace sdk {

AnalyticsLog::AnalyticsLog(std::filesystem::path file) : file_(std::move(file)) {
    if (file_.empty()) return;
    std::error_code ec;
    // An error lands in ec instead of being thrown; a folder that is still missing makes the open
    // below fail, and that is where it is reported.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    out_.open(file_, std::ios::app);
    if (!out_) engine::Log().warn("analytics: cannot write {}; events stay in memory", file_.string());
}

bool AnalyticsLog::IsValidName(std::string_view name) {
    if (name.empty() || name.size() > 40) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

std::filesystem::path AnalyticsLog::DefaultFile(const std::filesystem::path& saveDir) {
    return saveDir / "analytics" / "events.jsonl";
}

nlohmann::ordered_json AnalyticsLog::ParamsJson(const Params& params) {
    nlohmann::ordered_json p = nlohmann::ordered_json::object();
    // A repeated key keeps its first place but takes the last value: a=1, b=2, a=3 gives
    // {"a":"3","b":"2"}.
    for (const auto& [k, v] : params) p[k] = v;
    return p;
}

bool AnalyticsLog::LogEvent(std::string_view name) { return Append("event", name); }

bool AnalyticsLog::LogEvent(std::string_view name, const Params& params) { return Append("event", name, params); }

bool AnalyticsLog::LogEventCheckPoint(std::string_view name) { return Append("checkpoint", name); }

bool AnalyticsLog::LogAttribution(std::string_view name) { return Append("attribution", name); }

bool AnalyticsLog::Append(std::string_view kind, std::string_view name, const Params& params) {
    if (!IsValidName(name)) {
        engine::Log().warn("analytics: dropped event with an unusable name '{}'", name);
        return false;
    }
    events_.push_back({std::string(kind), std::string(name), params});
    if (out_) {
        nlohmann::ordered_json line;
        line["kind"] = kind;
        line["name"] = name;
        if (!params.empty()) line["params"] = ParamsJson(params);
        // The record is already stored, so the first event gets 1. The count belongs to this
        // object and starts again when a later run appends to the same file.
        line["seq"] = events_.size();
        out_ << line.dump() << '\n';
        // Flushed for each event, so that a crash later in the run does not lose lines still in
        // the stream's buffer.
        out_.flush();
    }
    return true;
}

}  // namespace sdk
