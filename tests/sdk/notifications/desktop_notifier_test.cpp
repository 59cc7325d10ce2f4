/*
 * Runs the desktop notifier against a private D-Bus daemon and a test notification server, so no
 * real desktop is touched. The notifier works in the background: a test waits for it to be ready,
 * sends, waits until it is idle, and only then takes the results. The cases with a bus are built
 * only when sd-bus support is present; the one with no reachable bus runs either way.
 */
#include "sdk/notifications/desktop_notifier.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/sdk/notifications/private_bus.h"

namespace sdk::test {
namespace {

using namespace std::chrono_literals;

#if MARBLES_HAS_SDBUS

TEST(DesktopNotifierTest, ShowsAndTakesDownThroughTheServiceOnTheBus) {
    PrivateBus bus;
    ASSERT_TRUE(bus.ok()) << "dbus-daemon did not start";
    TestNotificationServer server(bus.address());
    ASSERT_TRUE(server.ok());

    DesktopNotifier notifier;
    ASSERT_EQ(notifier.WaitReady(5s), DesktopNotifier::State::Available) << notifier.reason();
    EXPECT_EQ(notifier.serverName(), "test-notifier marbles tests 1");
    notifier.Notify(7, "Weekend marbles", "The owl waits for its colours.", "icon_large");
    ASSERT_TRUE(notifier.WaitIdle(5s));
    auto results = notifier.TakeResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].ok) << results[0].error;
    // The token is the caller's own number handed back, which ties a result to its request. The id
    // compared further down is the one the server gave, and it is what Close needs.
    EXPECT_EQ(results[0].token, 7);

    auto shown = server.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].appName, "Marbles");
    EXPECT_EQ(shown[0].summary, "Weekend marbles");
    EXPECT_EQ(shown[0].body, "The owl waits for its colours.");
    EXPECT_EQ(shown[0].icon, "icon_large");
    EXPECT_EQ(shown[0].desktopEntry, "marbles");
    EXPECT_EQ(results[0].id, shown[0].id);

    notifier.Close(results[0].id);
    ASSERT_TRUE(notifier.WaitIdle(5s));
    EXPECT_EQ(server.closed(), std::vector<uint32_t>{shown[0].id});
    EXPECT_TRUE(notifier.TakeResults().empty());  // closing reports nothing
}

TEST(DesktopNotifierTest, ARefusedNotificationComesBackAsAFailure) {
    PrivateBus bus;
    ASSERT_TRUE(bus.ok());
    TestNotificationServer server(bus.address());
    ASSERT_TRUE(server.ok());
    // Set before the notifier exists, so its first request is already refused. The service still
    // counts as available, since only the single notification fails.
    server.failNotify = true;
    DesktopNotifier notifier;
    ASSERT_EQ(notifier.WaitReady(5s), DesktopNotifier::State::Available);
    notifier.Notify(1, "t", "b", "");
    ASSERT_TRUE(notifier.WaitIdle(5s));
    auto results = notifier.TakeResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].ok);
    EXPECT_NE(results[0].error.find("test refusal"), std::string::npos) << results[0].error;
}

TEST(DesktopNotifierTest, ABusWithoutTheServiceIsUnavailable) {
    PrivateBus bus;
    ASSERT_TRUE(bus.ok());
    DesktopNotifier notifier;
    EXPECT_EQ(notifier.WaitReady(5s), DesktopNotifier::State::Unavailable);
    EXPECT_NE(notifier.reason().find("no notification service"), std::string::npos) << notifier.reason();
    // Sending while unavailable still yields one failed result, so a caller waiting for an answer
    // to its token gets one.
    notifier.Notify(3, "t", "b", "");
    ASSERT_TRUE(notifier.WaitIdle(5s));
    auto results = notifier.TakeResults();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].ok);
}

#endif

TEST(DesktopNotifierTest, NoSessionBusIsUnavailableWithoutWaitingLong) {
    const char* prev = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    // Copied before setenv, which may invalidate the pointer getenv returned. Afterwards prev
    // serves only to tell an unset variable from one that was set.
    std::string saved = prev ? prev : "";
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/marbles-test-bus", 1);
    {
        // The inner block destroys the notifier before the old address is put back.
        DesktopNotifier notifier;
        EXPECT_EQ(notifier.WaitReady(5s), DesktopNotifier::State::Unavailable);
        EXPECT_FALSE(notifier.reason().empty());
    }
    if (prev) setenv("DBUS_SESSION_BUS_ADDRESS", saved.c_str(), 1);
    else unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

}  // namespace
}  // namespace sdk::test
