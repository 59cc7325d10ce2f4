#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace sdk {

// Shows notifications through the desktop's notification service (the freedesktop
// notification interface on the session bus). Every bus call runs on a worker thread with a
// timeout, so a slow or missing service never stalls a frame; results are collected on the
// caller's thread with TakeResults. Without a session bus, or without a service on it, the
// state becomes Unavailable and the caller shows its own banner instead.
class DesktopNotifier {
public:
    struct Options {
        std::string appName = "Marbles";
        std::string desktopEntry = "marbles";
        std::chrono::milliseconds callTimeout{2000};
    };
    enum class State { Probing, Available, Unavailable };
    struct Result {
        int token = 0;
        bool ok = false;
        uint32_t id = 0;  // the service's id for a shown notification
        std::string error;
    };

    explicit DesktopNotifier(Options options);
    DesktopNotifier() : DesktopNotifier(Options{}) {}
    ~DesktopNotifier();
    DesktopNotifier(const DesktopNotifier&) = delete;
    DesktopNotifier& operator=(const DesktopNotifier&) = delete;

    State state() const;
    // Why the service is unavailable (empty otherwise), e.g. the bus or the service is missing.
    std::string reason() const;
    // What the service calls itself once it answered ("name vendor version").
    std::string serverName() const;

    // Queued; `token` comes back in the result.
    void Notify(int token, std::string title, std::string body, std::string icon);
    void Close(uint32_t id);
    std::vector<Result> TakeResults();

    // Waits until the first probe is over (for one-shot command-line use).
    State WaitReady(std::chrono::milliseconds limit);
    // Waits until every queued call was made.
    bool WaitIdle(std::chrono::milliseconds limit);

private:
    struct Job {
        enum class Kind { Notify, Close } kind = Kind::Notify;
        int token = 0;
        uint32_t id = 0;
        std::string title, body, icon;
    };
    void Run();

    Options options_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    std::vector<Result> results_;
    State state_ = State::Probing;
    std::string reason_, server_;
    bool busy_ = false;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace sdk
