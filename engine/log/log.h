#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <spdlog/spdlog.h>

namespace engine {

// The one logger of the program. Fixed game log lines go through here verbatim.
spdlog::logger& Log();

// Adds a file sink (the --log flag).
void LogToFile(const std::string& path);
// Silences console output (tests, headless scripts); sinks added by LogCapture still see all.
void SetConsoleLogLevel(spdlog::level::level_enum level);

// Collects what is logged while it lives, for tests and for the state dump.
class LogCapture {
public:
    explicit LogCapture(size_t keepLast = 10000);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    bool Contains(const std::string& fragment) const;
    size_t Count(const std::string& fragment) const;
    void Clear();

    class Sink;

private:
    std::shared_ptr<Sink> sink_;
};

}  // namespace engine
