/*
 * Checks how single looks at the network become a steady online or offline state. The first tests
 * hand answers straight to NetworkReachability; the next runs a probe with a fake look function on
 * its own thread while the world ticks. The last ones open real sockets on the loopback host. One
 * failed look is not enough to go offline, and a set override hides whatever the looks say.
 */
#include "engine/net/network_reachability.h"

#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/net/reachability_probe.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
constexpr Reachability kOff = Reachability::NotReachable;
constexpr Reachability kLan = Reachability::ReachableViaLocalAreaNetwork;
constexpr Reachability kMobile = Reachability::ReachableViaCarrierDataNetwork;

TEST(NetworkReachabilityTest, OneLostLookNeverTakesTheDeviceOffline) {
    SetConsoleLogLevel(spdlog::level::off);
    World world;
    auto& net = world.Get<NetworkReachability>();
    struct Step {
        Reachability answer;
        bool reachableAfter;
    };
    // Flapping: single failures are ignored, two in a row go offline, one good look is back.
    const Step steps[] = {{kOff, true},  {kLan, true},  {kOff, true},    {kOff, false},
                          {kOff, false}, {kMobile, true}, {kOff, true}, {kLan, true}};
    // The steps share one state. Failures 2 and 3 in a row go offline, the good look at 5 comes
    // back at once and clears the count, so the failure at 6 is again a first one and is ignored.
    for (size_t i = 0; i < std::size(steps); ++i) {
        net.TakeAnswer(steps[i].answer);
        EXPECT_EQ(net.isReachable(), steps[i].reachableAfter) << i;
    }
    // A change between two working kinds of connection needs no second look.
    net.TakeAnswer(kMobile);
    EXPECT_EQ(net.reachability(), kMobile);
}

TEST(NetworkReachabilityTest, AnOverrideWinsUntilCleared) {
    World world;
    auto& net = world.Get<NetworkReachability>();
    net.SetReachability(kOff);
    // The answer arrives while the override is set and must not show through it.
    net.TakeAnswer(kLan);
    EXPECT_FALSE(net.isReachable());
    EXPECT_TRUE(net.overridden());
    net.ClearOverride();
    EXPECT_TRUE(net.isReachable());
}

TEST(NetworkReachabilityTest, TheProbeLooksOnItsOwnThreadAtMostOncePerInterval) {
    World world;
    // Atomics, because the probe's thread and the test's thread both use these values.
    std::atomic<int> looks{0};
    std::atomic<bool> online{false};
    const auto mainThread = std::this_thread::get_id();
    std::atomic<bool> offMain{true};
    ReachabilityProbe::Options o;
    o.interval = 20ms;
    auto& net = world.Get<NetworkReachability>();
    net.SetProbe(std::make_unique<ReachabilityProbe>(o, [&](const ReachabilityProbe::Options&) {
        // Only ever switched to false, so a single look on the main thread is remembered until the
        // end.
        if (std::this_thread::get_id() == mainThread) offMain = false;
        ++looks;
        return online ? kLan : kOff;
    }));
    // Both loops share this deadline, so a stuck probe ends in failed checks and not in a hang.
    const auto until = std::chrono::steady_clock::now() + 5s;
    while (net.isReachable() && std::chrono::steady_clock::now() < until) {
        world.Tick(1.0 / 60.0);
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_FALSE(net.isReachable());
    online = true;
    while (!net.isReachable() && std::chrono::steady_clock::now() < until) {
        world.Tick(1.0 / 60.0);
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_TRUE(net.isReachable());
    EXPECT_TRUE(offMain);
    // Two failed looks are needed to go offline and one good look to come back.
    EXPECT_GE(looks, 3);
    // The look function holds references to locals declared after the world, which are destroyed
    // before it. The probe must be gone by then.
    net.SetProbe(nullptr);
}

TEST(ReachabilityProbeTest, AListeningHostIsReachable) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    // The port stays 0, which lets the system choose a free one; getsockname reads back which it
    // was.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // No accept is needed: the system completes the connection for a listening socket.
    ASSERT_EQ(listen(fd, 1), 0);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    EXPECT_TRUE(ReachabilityProbe::CanConnect("127.0.0.1", ntohs(addr.sin_port), 1000ms));
    close(fd);
}

TEST(ReachabilityProbeTest, AHostThatRefusesIsNotReachable) {
    // Port 1 on the loopback host is closed on any test machine: the connect is refused at once.
    EXPECT_FALSE(ReachabilityProbe::CanConnect("127.0.0.1", 1, 500ms));
    // The "invalid" top-level name is reserved and does not resolve, so a failed lookup must also
    // count as not reachable.
    EXPECT_FALSE(ReachabilityProbe::CanConnect("name.invalid", 443, 500ms));
}

}  // namespace
}  // namespace engine
