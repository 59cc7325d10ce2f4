/*
 * Decodes picture files on one background thread and gives the results back by key. The owning
 * thread alone uses pending_, which holds a future for each key, while jobs_, busy_ and stopping_
 * are shared with the worker under mutex_. Queue creates the promise, Run fulfils it, and Take
 * collects the result or pulls back a job that has not started.
 */
#include "engine/ui/image_prefetcher.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <system_error>

#include "engine/resources/small_file.h"

namespace engine {

DecodedFile ReadAndDecodePicture(const std::filesystem::path& file) {
    DecodedFile out;
    std::string bytes;
    if (ReadSmallFile(file, kMaxImageFileBytes, bytes, &out.why)) out.image = DecodeImage(bytes, &out.why);
    return out;
}

std::optional<ImageSize> ReadPictureSize(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string head(kImageHeaderBytes, '\0');
    // A file shorter than the header fails here.
    if (!in.read(head.data(), std::streamsize(head.size()))) return std::nullopt;
    return DecodeImageSize(head, nullptr);
}

ImagePrefetcher::~ImagePrefetcher() {
    {
        // Set under the lock, so the worker cannot miss it between testing its condition and
        // falling asleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
}

bool ImagePrefetcher::Queue(const std::string& key, std::filesystem::path file) {
    if (Has(key)) return false;
    try {
        // Started before anything is recorded, so a failure leaves no key behind.
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    } catch (const std::system_error&) {
        return false;
    }
    Job job{key, std::move(file), {}};
    // The future must be taken before the job moves into the queue, where the worker may claim it
    // at once.
    pending_[key] = job.result.get_future();
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

std::optional<DecodedFile> ImagePrefetcher::Take(const std::string& key) {
    auto it = pending_.find(key);
    if (it == pending_.end()) return std::nullopt;
    std::future<DecodedFile> future = std::move(it->second);
    pending_.erase(it);
    const bool done = future.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    // Withdraw fails once the worker has claimed the job; get then waits for that one decode.
    if (!done && Withdraw(key)) return std::nullopt;
    try {
        return future.get();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool ImagePrefetcher::Done(const std::string& key) const {
    auto it = pending_.find(key);
    return it == pending_.end() || it->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void ImagePrefetcher::DropAll() {
    // A decode in progress still finishes, but its result is dropped with nobody holding the
    // future.
    pending_.clear();
    std::lock_guard lock(mutex_);
    jobs_.clear();
}

size_t ImagePrefetcher::UnderWay() const {
    std::lock_guard lock(mutex_);
    return jobs_.size() + (busy_ ? 1 : 0);
}

bool ImagePrefetcher::Withdraw(const std::string& key) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& j) { return j.key == key; });
    if (it == jobs_.end()) return false;
    jobs_.erase(it);
    return true;
}

void ImagePrefetcher::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // Reading happens unlocked, so the owning thread can queue and withdraw meanwhile. busy_
        // is set before this, so UnderWay keeps counting the job.
        lock.unlock();
        try {
            job.result.set_value(read_(job.file));
        } catch (...) {
            job.result.set_exception(std::current_exception());
        }
        lock.lock();
        busy_ = false;
    }
}

}  // namespace engine
