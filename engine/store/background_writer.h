#pragma once
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <thread>

namespace engine::store {

// Writes one document value of a store file on a thread and a database connection of its own,
// with the same durability as the store (write-ahead log, full sync), so the thread that hands
// the value over never waits for the disk unless it asks to. Only the newest value handed over
// is written; one handed over while an older one is being written follows it.
class BackgroundWriter {
public:
    BackgroundWriter();
    ~BackgroundWriter();  // writes what is pending first
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // Hands over the JSON text of the document to keep under `key` in the store file; returns
    // at once.
    void Write(const std::filesystem::path& file, std::string key, std::string json);
    // Waits until everything handed over is on disk. False when a write failed since the last
    // Flush (logged with the reason).
    bool Flush();
    // Whether a write failed since the last Flush or TakeFailure; never waits.
    bool TakeFailure();
    // A value is handed over and not on disk yet.
    bool busy() const;
    // Caps the file's size for the writes that follow, as SaveStore::SetMaxFileSize does for
    // the store's own connection (0: no cap).
    void SetMaxFileSize(int64_t bytes);
    // SQLite's extended code and the system errno of the last failed write (0, 0 before one).
    std::pair<int, int> lastError() const;

private:
    struct Job {
        std::filesystem::path file;
        std::string key;
        std::string text;
        int64_t maxFileSize = 0;
    };
    void Run();
    bool WriteJob(const Job& job);

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    Job pending_;
    bool hasPending_ = false;
    bool writing_ = false;
    bool failed_ = false;
    int64_t maxFileSize_ = 0;
    std::pair<int, int> lastError_{0, 0};
    bool stop_ = false;
    // Owned by the writer thread.
    struct Connection;
    Connection* connection_ = nullptr;
    std::thread thread_;
};

}  // namespace engine::store
