/*
 * Queues file texts in a map under one mutex and lets a single thread write them out one at a
 * time. The first Write starts that thread, and the destructor lets it empty the map before
 * joining. One condition variable serves both the thread and Flush, so every change wakes all
 * waiters.
 */
#include "engine/store/background_file_writer.h"

#include <system_error>

#include "engine/log/log.h"
#include "engine/store/output_file.h"

namespace engine::store {

BackgroundFileWriter::~BackgroundFileWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

bool BackgroundFileWriter::Write(const std::filesystem::path& file, std::string text) {
    std::lock_guard lock(mutex_);
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            return false;
        }
    }
    pending_[file] = std::move(text);
    changed_.notify_all();
    return true;
}

bool BackgroundFileWriter::Flush() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return pending_.empty() && !writing_; });
    const bool ok = !failed_;
    failed_ = false;
    return ok;
}

void BackgroundFileWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stop_ || !pending_.empty(); });
        if (pending_.empty()) return;  // stopping, and everything is written
        // Extracting the node takes the text out of the map, so a newer text for the same file can
        // queue during the unlocked write. writing_ keeps Flush waiting meanwhile.
        auto node = pending_.extract(pending_.begin());
        writing_ = true;
        lock.unlock();
        std::string why;
        const bool ok = WriteFileReplacing(node.key(), node.mapped(), &why);
        if (!ok) Log().warn("{} was not written: {}", label_, why);
        lock.lock();
        writing_ = false;
        failed_ = failed_ || !ok;
        changed_.notify_all();
    }
}

}  // namespace engine::store
