#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace sdk {

// Stand-in for the analytics service: every event is appended as one JSON line to a file
// under the save folder and kept in memory, so tests and state dumps can see what was sent.
// A line looks like {"kind":"event","name":"pick_model_Car","seq":3}.
class AnalyticsLog {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;
    struct Event {
        std::string kind;  // "event", "checkpoint" or "attribution"
        std::string name;
        Params params;     // in the order sent
    };

    // With an empty path events stay in memory only.
    explicit AnalyticsLog(std::filesystem::path file = {});
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    // Names the service would refuse (empty, longer than 40 characters, anything but
    // letters, digits and '_') are dropped with a log line, as the real service drops them.
    bool LogEvent(std::string_view name);
    bool LogEvent(std::string_view name, const Params& params);
    bool LogEventCheckPoint(std::string_view name);
    // An event for the attribution service.
    bool LogAttribution(std::string_view name);

    const std::vector<Event>& events() const { return events_; }
    const std::filesystem::path& file() const { return file_; }
    static bool IsValidName(std::string_view name);
    // The parameters as one JSON object, in order.
    static nlohmann::ordered_json ParamsJson(const Params& params);
    // <save dir>/analytics/events.jsonl
    static std::filesystem::path DefaultFile(const std::filesystem::path& saveDir);

private:
    bool Append(std::string_view kind, std::string_view name, const Params& params = {});

    std::filesystem::path file_;
    std::ofstream out_;
    std::vector<Event> events_;
};

}  // namespace sdk
