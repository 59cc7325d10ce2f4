#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/net/reachability.h"

namespace engine {

// Asks the system whether the device is online, on a worker thread, at most once per
// interval: a network interface other than loopback must be up, and when a service host is
// given a TCP connection to it must open within the timeout. The latest answer is read from
// the main thread without waiting.
class ReachabilityProbe {
public:
    struct Options {
        std::string host;  // empty: the interface check alone
        uint16_t port = 443;
        std::chrono::milliseconds connectTimeout{1500};
        std::chrono::milliseconds interval{1000};
    };
    // One look at the system; the default checks the interfaces and the host.
    using Check = std::function<Reachability(const Options&)>;

    explicit ReachabilityProbe(Options options, Check check = {});
    ~ReachabilityProbe();
    ReachabilityProbe(const ReachabilityProbe&) = delete;
    ReachabilityProbe& operator=(const ReachabilityProbe&) = delete;

    // The latest answer and how many answers there were so far (0: none yet).
    struct Answer {
        Reachability reachability = Reachability::NotReachable;
        uint64_t count = 0;
    };
    Answer latest() const;

    // The checks the default uses.
    static bool HasNonLoopbackInterfaceUp();
    static bool CanConnect(const std::string& host, uint16_t port, std::chrono::milliseconds timeout);
    static Reachability SystemCheck(const Options& options);

private:
    void Run();

    Options options_;
    Check check_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    Answer answer_;
    bool stop_ = false;
    std::thread worker_;
};

}  // namespace engine
