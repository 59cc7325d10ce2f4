/*
 * Keeps one pending job that Write fills and a dedicated thread empties into the kv table of a
 * store file. The mutex guards the job, the flags and the last error, while the SQLite connection
 * is used by the thread alone and so needs no lock. Flush and TakeFailure read and clear the same
 * failure flag, so whichever comes first reports a failure.
 */
#include "engine/store/background_writer.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>

#include "engine/log/log.h"
#include "engine/store/sqlite_file.h"

namespace engine::store {

namespace {

// As the save store pads documents: trailing spaces to a power-of-two size, so an update of
// the same size rewrites only the pages whose bytes changed.
size_t PaddedSize(size_t n) {
    // 0 to 512 bytes give 512, and 513 give 1024.
    size_t cap = 512;
    while (cap < n) cap *= 2;
    return cap;
}

}  // namespace

struct BackgroundWriter::Connection {
    std::filesystem::path file;
    sqlite3* db = nullptr;
    Statement upsert;
    int64_t maxFileSize = 0;

    ~Connection() { Close(); }
    void Close() {
        // The statement goes first: sqlite3_close refuses to close a connection that still has an
        // unfinalized statement.
        upsert = Statement();
        if (db) sqlite3_close(db);
        db = nullptr;
        // An empty name makes WriteJob open the file again for the next job, so a failed open is
        // retried.
        file.clear();
        maxFileSize = 0;
    }
    void Limit(int64_t bytes) {
        if (bytes == maxFileSize) return;
        // SQLite's own default cap stands in for "none".
        const int64_t pages = bytes > 0 ? std::max<int64_t>(1, bytes / 4096) : 1073741823;
        sqlite3_exec(db, ("PRAGMA max_page_count=" + std::to_string(pages)).c_str(), nullptr, nullptr, nullptr);
        maxFileSize = bytes;
    }
    bool Open(const std::filesystem::path& to) {
        Close();
        // The store made the file and its table; this connection only writes rows.
        if (sqlite3_open_v2(to.string().c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            Log().error("background writer: cannot open '{}': {}", to.string(), db ? sqlite3_errmsg(db) : "no memory");
            Close();
            return false;
        }
        // The store has its own connection to the file; a write that meets its lock retries for up
        // to two seconds before failing.
        sqlite3_busy_timeout(db, 2000);
        sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        upsert = Statement(db,
                           "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
                           "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value");
        if (!upsert) {
            Log().error("background writer: '{}' is not a store file: {}", to.string(), sqlite3_errmsg(db));
            Close();
            return false;
        }
        file = to;
        return true;
    }
};

// thread_ is the last member declared, so the state Run uses is set up before the thread starts.
BackgroundWriter::BackgroundWriter() : connection_(new Connection), thread_([this] { Run(); }) {}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    // The join comes before the delete because the thread may still be writing its last job
    // through the connection.
    thread_.join();
    delete connection_;
}

void BackgroundWriter::Write(const std::filesystem::path& file, std::string key, std::string json) {
    {
        std::lock_guard lock(mutex_);
        // Replaces a job that has not been started, whatever its key or file. The cap is taken
        // along, so a later SetMaxFileSize does not alter this job.
        pending_ = Job{file, std::move(key), std::move(json), maxFileSize_};
        hasPending_ = true;
    }
    changed_.notify_all();
}

bool BackgroundWriter::Flush() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !hasPending_ && !writing_; });
    const bool ok = !failed_;
    failed_ = false;
    return ok;
}

bool BackgroundWriter::TakeFailure() {
    std::lock_guard lock(mutex_);
    const bool failed = failed_;
    failed_ = false;
    return failed;
}

void BackgroundWriter::SetMaxFileSize(int64_t bytes) {
    std::lock_guard lock(mutex_);
    maxFileSize_ = bytes;
}

std::pair<int, int> BackgroundWriter::lastError() const {
    std::lock_guard lock(mutex_);
    return lastError_;
}

bool BackgroundWriter::busy() const {
    std::lock_guard lock(mutex_);
    return hasPending_ || writing_;
}

void BackgroundWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return hasPending_ || stop_; });
        if (!hasPending_) return;  // stopping with nothing left to write
        Job job = std::move(pending_);
        hasPending_ = false;
        writing_ = true;
        lock.unlock();
        const bool ok = WriteJob(job);
        // Read before the next job can overwrite the connection's error state. A failed open has
        // closed the connection, so it is reported as SQLITE_CANTOPEN.
        const std::pair<int, int> error =
            ok || !connection_->db ? std::pair<int, int>{SQLITE_CANTOPEN, 0}
                                   : std::pair<int, int>{sqlite3_extended_errcode(connection_->db),
                                                         sqlite3_system_errno(connection_->db)};
        lock.lock();
        writing_ = false;
        if (!ok) {
            failed_ = true;
            lastError_ = error;
        }
        changed_.notify_all();
    }
}

bool BackgroundWriter::WriteJob(const Job& job) {
    Connection& c = *connection_;
    if (c.file != job.file && !c.Open(job.file)) return false;
    c.Limit(job.maxFileSize);
    std::string text = job.text;
    text.resize(PaddedSize(text.size()), ' ');
    c.upsert.BindText(1, job.key);
    c.upsert.BindInt(2, int(StoredType::Document));
    c.upsert.BindText(3, text);
    const int rc = c.upsert.Step();
    c.upsert.Reset();
    if (rc != SQLITE_DONE) {
        Log().error("background writer: cannot save '{}' in '{}': {}", job.key, job.file.string(), sqlite3_errmsg(c.db));
        return false;
    }
    return true;
}

}  // namespace engine::store
