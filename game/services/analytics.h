#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace game {

// Text parameters of an event, in the order they are sent.
using EventParams = std::vector<std::pair<std::string, std::string>>;

// Where the game's analytics and attribution events go. Calls never fail towards the caller.
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void LogEvent(std::string_view name) = 0;
    virtual void LogEvent(std::string_view name, const EventParams& params) = 0;
    // "level_checkpoint" directly followed by the checkpoint name.
    virtual void LogEventCheckPoint(std::string_view checkpoint) = 0;
    // An event for the attribution service, by name without values.
    virtual void LogAttributionEvent(std::string_view name) = 0;
};

// No analytics: every event is dropped.
class NullAnalytics : public Analytics {
public:
    void LogEvent(std::string_view) override {}
    void LogEvent(std::string_view, const EventParams&) override {}
    void LogEventCheckPoint(std::string_view) override {}
    void LogAttributionEvent(std::string_view) override {}
};

}  // namespace game
