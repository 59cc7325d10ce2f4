// Reminders that fall due while the game runs, in the real game scene: the in-game banner
// without a desktop service, the desktop's service on a private bus when there is one.
#include <functional>
#include <thread>

#include <gtest/gtest.h>

#include "engine/faults/fault_injector.h"
#include "engine/log/log.h"
#include "game/notifications/notification_banner.h"
#include "game/notifications/notification_manager.h"
#include "game/notifications/reminder_delivery.h"
#include "sdk/notifications/desktop_notifier.h"
#include "sdk/notifications/local_notifications.h"
#include "tests/game/notifications/zone_guard.h"
#include "tests/game/selection/screens_scene.h"
#include "tests/sdk/notifications/private_bus.h"

namespace game::test {
namespace {

using namespace std::chrono;

class ReminderDeliveryTest : public ::testing::Test {
protected:
    ReminderDeliveryTest() : zone("Europe/Berlin") {}

    // Wednesday 2027-01-06, 09:00 local.
    void Build(std::shared_ptr<sdk::DesktopNotifier> desktop = nullptr) {
        ScreensContent content{{{TypeCatergory::Vehicle, {TypeModel::Car}}}, {}, {}, {}, 1, 3, {}};
        content.prepare = [desktop](engine::World& w) {
            w.wallClock().Pin(sys_days{2027y / January / 6} + hours{8});
            w.Get<sdk::LocalNotifications>().desktop = desktop;
        };
        scene = std::make_unique<ScreensScene>(std::move(content));
        scene->Run(0.2);
    }
    ReminderDelivery& delivery() { return *scene->world.FindObjectOfType<ReminderDelivery>(true); }
    // The desktop service answers on its own thread in real time, while frames run as fast as
    // they can: wait on the wall clock, not on game time.
    bool RunUntilAnswered(const std::function<bool()>& done) {
        const auto until = steady_clock::now() + seconds(10);
        while (!done() && steady_clock::now() < until) {
            scene->Run(1.0 / 60.0);
            std::this_thread::sleep_for(milliseconds(1));
        }
        return done();
    }
    sdk::LocalNotifications& service() { return scene->world.Get<sdk::LocalNotifications>(); }
    // To a moment of the next day, local time.
    void JumpTo(int day, int hour, int minute) {
        scene->world.wallClock().Pin(sys_days{2027y / January / day} + hours{hour - 1} + minutes{minute});
        scene->Run(1.2);
    }

    ZoneGuard zone;
    std::unique_ptr<ScreensScene> scene;
};

TEST_F(ReminderDeliveryTest, WithoutADesktopServiceTheBannerShowsTheDueReminder) {
    Build();
    ASSERT_EQ(service().pending().size(), 76u);
    EXPECT_TRUE(delivery().delivered().empty());
    JumpTo(7, 14, 59);  // Thursday, a minute before the first reminder
    EXPECT_TRUE(delivery().delivered().empty());
    JumpTo(7, 15, 0);
    ASSERT_EQ(delivery().delivered().size(), 1u);
    EXPECT_EQ(delivery().delivered()[0].via, "banner");
    NotificationBanner& banner = *delivery().banner.Get();
    EXPECT_TRUE(banner.isShown());
    EXPECT_EQ(banner.title(), "Your marbles miss you");
    EXPECT_TRUE(scene->Shown("Canvas/NotificationBanner/Card"));
    // It goes by itself, and a tap takes the next one down at once.
    scene->Run(NotificationBanner::kShowSeconds + 0.2);
    EXPECT_FALSE(banner.isShown());
    JumpTo(7, 20, 1);
    ASSERT_TRUE(banner.isShown());
    scene->Tap("Canvas/NotificationBanner/Card");
    EXPECT_FALSE(banner.isShown());
    EXPECT_EQ(delivery().delivered().size(), 2u);
}

TEST_F(ReminderDeliveryTest, AfterTimeAwayOnlyTheNewestDueReminderShows) {
    Build();
    JumpTo(10, 12, 0);  // Sunday noon: Thursday, Friday, Saturday and Sunday 11:00 have passed
    ASSERT_EQ(delivery().delivered().size(), 1u);
    EXPECT_EQ(delivery().delivered()[0].title, "Weekend marbles");
    EXPECT_EQ(delivery().missed(), 2 + 2 + 4);
    // The marks are kept, so nothing comes again.
    scene->Run(2.0);
    EXPECT_EQ(delivery().delivered().size(), 1u);
}

#if MARBLES_HAS_SDBUS
TEST_F(ReminderDeliveryTest, TheDesktopServiceShowsItWhenThereIsOne) {
    sdk::test::PrivateBus bus;
    ASSERT_TRUE(bus.ok());
    sdk::test::TestNotificationServer server(bus.address());
    ASSERT_TRUE(server.ok());
    auto desktop = std::make_shared<sdk::DesktopNotifier>();
    ASSERT_EQ(desktop->WaitReady(5s), sdk::DesktopNotifier::State::Available);
    Build(desktop);
    JumpTo(8, 18, 0);  // Friday evening
    ASSERT_TRUE(RunUntilAnswered([&] { return !delivery().delivered().empty(); }));
    EXPECT_EQ(delivery().delivered()[0].via, "desktop");
    EXPECT_FALSE(delivery().banner.Get()->isShown());
    auto shown = server.shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].summary, "Friday colouring time!");
    EXPECT_EQ(service().displayed, std::vector<uint32_t>{shown[0].id});

    // A service that refuses: the game shows it itself.
    server.failNotify = true;
    JumpTo(8, 22, 0);
    ASSERT_TRUE(RunUntilAnswered([&] { return delivery().delivered().size() == 2; }));
    EXPECT_EQ(delivery().delivered()[1].via, "banner");
    EXPECT_TRUE(delivery().banner.Get()->isShown());

    // A fault set on the delivery: the desktop is never asked, the game shows it.
    server.failNotify = false;
    ASSERT_TRUE(scene->world.Get<engine::FaultInjector>().SetFromText("notifications.deliver fail 5 busy", nullptr));
    JumpTo(9, 11, 0);
    ASSERT_TRUE(RunUntilAnswered([&] { return delivery().delivered().size() == 3; }));
    EXPECT_EQ(delivery().delivered()[2].via, "banner");
    EXPECT_EQ(server.shown().size(), 1u);
}
#endif

}  // namespace
}  // namespace game::test
