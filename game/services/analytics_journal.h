#pragma once
#include <filesystem>
#include <memory>

#include "engine/core/component.h"
#include "game/services/analytics.h"

namespace sdk {
class AnalyticsLog;
}

namespace game {

// The game's analytics events, kept by the analytics stand-in: JSON lines in a file under the
// save folder (and in memory, for scripts and tests).
class AnalyticsJournal : public engine::Component, public Analytics {
public:
    AnalyticsJournal();
    ~AnalyticsJournal() override;

    // An empty path keeps the events in memory only.
    void Open(const std::filesystem::path& file);

    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, const EventParams& params) override;
    void LogEventCheckPoint(std::string_view name) override;
    void LogAttributionEvent(std::string_view name) override;

    const sdk::AnalyticsLog& log() const;

private:
    std::shared_ptr<sdk::AnalyticsLog> log_;
};

}  // namespace game
