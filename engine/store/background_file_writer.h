#pragma once
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace engine::store {

// Writes whole files on a thread of its own (WriteFileReplacing: a synced temporary renamed
// over the target), so the thread that hands a file over never waits for the disk. Per file
// only the newest text handed over is written. Failures are logged with the reason.
class BackgroundFileWriter {
public:
    // `label` starts the log line of a failed write ("<label> was not written: <reason>").
    explicit BackgroundFileWriter(std::string label) : label_(std::move(label)) {}
    ~BackgroundFileWriter();  // writes what is pending first
    BackgroundFileWriter(const BackgroundFileWriter&) = delete;
    BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

    // Hands over the text to write to `file`; returns at once. False when no thread can be had:
    // nothing is handed over then (the caller may write it itself).
    bool Write(const std::filesystem::path& file, std::string text);
    // Waits until everything handed over is written. False when a write failed since the last
    // Flush.
    bool Flush();

private:
    void Run();

    const std::string label_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::filesystem::path, std::string> pending_;
    bool writing_ = false;
    bool failed_ = false;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace engine::store
