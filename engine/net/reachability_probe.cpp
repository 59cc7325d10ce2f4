/*
 * Repeats a possibly slow check on a worker thread and publishes each result with a running count.
 * The check runs outside the mutex, so a reader calling latest() waits only for a short copy, not
 * for the network. Destruction raises the stop flag, wakes the worker and joins it, which can take
 * as long as a look already in progress.
 */
#include "engine/net/reachability_probe.h"

#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace engine {

ReachabilityProbe::ReachabilityProbe(Options options, Check check)
    : options_(std::move(options)), check_(check ? std::move(check) : Check(&ReachabilityProbe::SystemCheck)) {
    worker_ = std::thread([this] { Run(); });
}

ReachabilityProbe::~ReachabilityProbe() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so the worker cannot miss the wake-up between testing the flag and
        // going to sleep.
        stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

ReachabilityProbe::Answer ReachabilityProbe::latest() const {
    std::lock_guard lock(mutex_);
    return answer_;
}

void ReachabilityProbe::Run() {
    while (true) {
        // The interval runs from the start of a look: at 1000 ms, a 300 ms look is followed by a
        // 700 ms wait, and a 1500 ms look by none.
        const auto started = std::chrono::steady_clock::now();
        const Reachability r = check_(options_);
        std::unique_lock lock(mutex_);
        answer_.reachability = r;
        ++answer_.count;
        // At most one look per interval, however quick the look was.
        if (wake_.wait_until(lock, started + options_.interval, [this] { return stop_; })) return;
    }
}

bool ReachabilityProbe::HasNonLoopbackInterfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool up = false;
    for (ifaddrs* i = list; i && !up; i = i->ifa_next) {
        // An interface without an address can be listed with a null pointer here.
        if (!i->ifa_addr) continue;
        const int family = i->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        if ((i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING) && !(i->ifa_flags & IFF_LOOPBACK)) up = true;
    }
    freeifaddrs(list);
    return up;
}

// The timeout applies to each address in turn, so several dead addresses add up, and the name
// lookup is not covered by it.
bool ReachabilityProbe::CanConnect(const std::string& host, uint16_t port, std::chrono::milliseconds timeout) {
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_family = AF_UNSPEC;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0) return false;
    bool ok = false;
    for (addrinfo* a = found; a && !ok; a = a->ai_next) {
        // Non-blocking, so connect returns at once and poll can bound the wait.
        int fd = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) continue;
        int r = connect(fd, a->ai_addr, a->ai_addrlen);
        if (r == 0) {
            ok = true;
        } else if (errno == EINPROGRESS) {
            pollfd p{fd, POLLOUT, 0};
            if (poll(&p, 1, int(timeout.count())) == 1) {
                // A socket also becomes writable when the connection fails; SO_ERROR tells the two
                // apart.
                int err = 0;
                socklen_t len = sizeof err;
                ok = getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
            }
        }
        close(fd);
    }
    freeaddrinfo(found);
    return ok;
}

Reachability ReachabilityProbe::SystemCheck(const Options& options) {
    // The local test comes first, so a device with no interface up skips the name lookup and
    // connection.
    if (!HasNonLoopbackInterfaceUp()) return Reachability::NotReachable;
    if (!options.host.empty() && !CanConnect(options.host, options.port, options.connectTimeout))
        return Reachability::NotReachable;
    return Reachability::ReachableViaLocalAreaNetwork;
}

}  // namespace engine
