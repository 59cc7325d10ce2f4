/*
 * Passes jobs between two threads through two lists under one mutex: Queue fills jobs_, Loop runs
 * them and fills finished_, and Pump empties that.
 */
#include "game/services/background_worker.h"

namespace game {

// thread_ is declared last, so the mutex and lists exist before Loop uses them.
BackgroundWorker::BackgroundWorker() : thread_([this] { Loop(); }) {}

BackgroundWorker::~BackgroundWorker() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        // Jobs not yet begun are discarded.
        jobs_.clear();
    }
    wake_.notify_all();
    thread_.join();
}

void BackgroundWorker::Queue(int64_t frame, Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.emplace_back(frame, std::move(job));
    }
    wake_.notify_one();
}

void BackgroundWorker::Loop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        auto [frame, job] = std::move(jobs_.front());
        jobs_.pop_front();
        ++running_;
        // Unlocked while the job runs, so Queue and Pump need not wait for slow work.
        lock.unlock();
        std::function<void()> done = job();
        lock.lock();
        --running_;
        finished_.push_back({frame, std::move(done)});
    }
}

void BackgroundWorker::Pump(int64_t frame) {
    std::vector<std::function<void()>> due;
    {
        std::lock_guard lock(mutex_);
        if (finished_.empty()) return;
        auto keep = finished_.begin();
        for (auto& f : finished_) {
            // Work queued in frame 7 is handed over by Pump(8) at the earliest.
            if (f.frame < frame) {
                due.push_back(std::move(f.done));
            } else {
                *keep++ = std::move(f);
            }
        }
        finished_.erase(keep, finished_.end());
    }
    // Called without the lock, so a completion may queue more work.
    for (auto& done : due) done();
}

size_t BackgroundWorker::outstanding() const {
    std::lock_guard lock(mutex_);
    return jobs_.size() + running_ + finished_.size();
}

}  // namespace game
