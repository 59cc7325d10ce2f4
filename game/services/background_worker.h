#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace game {

// One thread for an outside service's slow work (network, disk). Work runs there in order;
// its completion runs on the main thread in Pump, never in the frame the work was queued, so
// a caller always sees its answer at a later frame. Destroying the worker waits for the work
// under way (each piece bounds its own waits) and drops completions not yet pumped.
class BackgroundWorker {
public:
    BackgroundWorker();
    ~BackgroundWorker();
    BackgroundWorker(const BackgroundWorker&) = delete;
    BackgroundWorker& operator=(const BackgroundWorker&) = delete;

    // `work` on the worker thread; then `done(result)` on the main thread. `frame` is the
    // main thread's frame number now.
    template <typename T>
    void Run(int64_t frame, std::function<T()> work, std::function<void(T)> done) {
        Queue(frame, [work = std::move(work), done = std::move(done)]() mutable -> std::function<void()> {
            auto result = std::make_shared<T>(work());
            return [done = std::move(done), result] { done(std::move(*result)); };
        });
    }

    // Runs the completions of work finished by now and queued before `frame`. With nothing to
    // hand over it costs one uncontended lock.
    void Pump(int64_t frame);
    // Work queued, running or waiting to be pumped.
    size_t outstanding() const;

private:
    using Job = std::function<std::function<void()>()>;
    struct Finished {
        int64_t frame;
        std::function<void()> done;
    };
    void Queue(int64_t frame, Job job);
    void Loop();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<int64_t, Job>> jobs_;
    std::vector<Finished> finished_;
    size_t running_ = 0;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace game
