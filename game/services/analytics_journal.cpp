/*
 * Each event call is forwarded to a log object that exists from construction on, so events can be
 * recorded before Open.
 */
#include "game/services/analytics_journal.h"

#include "sdk/analytics/analytics_log.h"

namespace game {

AnalyticsJournal::AnalyticsJournal() : log_(std::make_shared<sdk::AnalyticsLog>()) {}
AnalyticsJournal::~AnalyticsJournal() = default;

// Replaces the log: earlier events aren't carried over, and a reference got from log() before this
// call must not be used afterwards.
void AnalyticsJournal::Open(const std::filesystem::path& file) { log_ = std::make_shared<sdk::AnalyticsLog>(file); }

const sdk::AnalyticsLog& AnalyticsJournal::log() const { return *log_; }

void AnalyticsJournal::LogEvent(std::string_view name) { log_->LogEvent(name); }

void AnalyticsJournal::LogEvent(std::string_view name, const EventParams& params) { log_->LogEvent(name, params); }

void AnalyticsJournal::LogEventCheckPoint(std::string_view name) { log_->LogEventCheckPoint(name); }

void AnalyticsJournal::LogAttributionEvent(std::string_view name) { log_->LogAttribution(name); }

}  // namespace game
