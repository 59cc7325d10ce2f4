/*
 * Keeps one process-wide spdlog logger and changes where its lines go by editing its sink list.
 * The console sink is put in first and stays at the front, while file sinks and captures are
 * appended behind it. A message must pass the logger's level and then that of each sink. The list
 * is edited without a lock, so sinks may be added or removed only while no other thread is
 * logging.
 */
#include "engine/log/log.h"

#include <algorithm>
#include <deque>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

namespace engine {

namespace {
std::shared_ptr<spdlog::logger>& Logger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto console = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        // The console stops at info while the logger itself passes trace, so a debug line still
        // reaches files and captures.
        console->set_level(spdlog::level::info);
        auto l = std::make_shared<spdlog::logger>("marbles", console);
        l->set_level(spdlog::level::trace);
        l->set_pattern("[%H:%M:%S.%e] [%l] %v");
        l->flush_on(spdlog::level::warn);
        return l;
    }();
    return logger;
}
}  // namespace

spdlog::logger& Log() { return *Logger(); }

void LogToFile(const std::string& path) {
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_mt>(path, false);
    // The logger's pattern went only to the sinks present at that time, so a later sink needs its
    // own.
    sink->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%l] %v");
    Logger()->sinks().push_back(sink);
}

void SetConsoleLogLevel(spdlog::level::level_enum level) {
    auto& sinks = Logger()->sinks();
    if (!sinks.empty()) sinks.front()->set_level(level);
}

// The base sink holds mutex_ while it calls sink_it_, so the readers here lock the same mutex.
class LogCapture::Sink : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit Sink(size_t keep) : keep_(keep) {}
    std::vector<std::string> Lines() {
        std::lock_guard lock(mutex_);
        return {lines_.begin(), lines_.end()};
    }
    void Clear() {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        lines_.emplace_back(msg.payload.data(), msg.payload.size());
        // With keep_ at 2, a third line pushes out the first.
        if (lines_.size() > keep_) lines_.pop_front();
    }
    void flush_() override {}

private:
    size_t keep_;
    std::deque<std::string> lines_;
};

LogCapture::LogCapture(size_t keepLast) : sink_(std::make_shared<Sink>(keepLast)) {
    Logger()->sinks().push_back(sink_);
}

LogCapture::~LogCapture() {
    auto& sinks = Logger()->sinks();
    // Removal goes by pointer, so captures may end in any order.
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
}

std::vector<std::string> LogCapture::Lines() const { return sink_->Lines(); }

bool LogCapture::Contains(const std::string& fragment) const { return Count(fragment) > 0; }

// Counts matching lines, not occurrences, on a copy of the buffer; an empty fragment matches every
// line.
size_t LogCapture::Count(const std::string& fragment) const {
    auto lines = Lines();
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

void LogCapture::Clear() { sink_->Clear(); }

}  // namespace engine
