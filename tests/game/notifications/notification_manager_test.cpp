/*
 * Runs a NotificationManager in a world whose wall clock is pinned, then reads what it left in the
 * LocalNotifications service. On the usual path a config goes onto a new component, a few frames
 * let it plan, and the pending list is compared with counts worked out from the calendar. Further
 * cases cover missing or empty records, a restart on a saved plan, taking down shown
 * notifications, and the fire hour across a clock change. Reminder hours are local, so the fixture
 * fixes the time zone too.
 */
#include "game/notifications/notification_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/notifications/notification_plan.h"
#include "sdk/notifications/local_notifications.h"
#include "tests/game/data/content_fixture.h"
#include "tests/game/notifications/zone_guard.h"

namespace game::test {
namespace {

using namespace std::chrono;

// The channel is worked into the name and title, so a test can tell which record a planned
// notification came from.
NotiData Record(NotiType kind, const std::string& channel, std::vector<std::string> bodies) {
    NotiData d;
    d.channelID = channel;
    d.channelName = channel + " name";
    d.title = channel + " title";
    d.content = std::move(bodies);
    d.smallIconName = "small";
    d.largeIconName = "large";
    d.notiType = kind;
    return d;
}

// The order matters: tests reach channels and records by position, with week at 0, fri at 1 and
// end at 2.
NotificationConfig FullConfig() {
    NotificationConfig c;
    c.dataList = {Record(NotiType::Monday_Thursday, "week", {"w1", "w2", "w3"}),
                  Record(NotiType::Friday, "fri", {"f1"}), Record(NotiType::Weekend, "end", {"e1", "e2"})};
    return c;
}

class NotificationManagerTest : public ::testing::Test {
protected:
    NotificationManagerTest() : zone("Europe/Berlin") {
        engine::SetConsoleLogLevel(spdlog::level::off);
        // Thursday 2026-12-31, 23:10 in Berlin.
        world.wallClock().Pin(sys_days{2026y / December / 31} + hours{22} + minutes{10});
    }
    // The config is set before any Tick, so the records are there when the frames start planning.
    NotificationManager& Start(NotificationConfig config) {
        engine::GameObject& go = world.CreateObject("Notifications");
        auto& m = go.AddComponent<NotificationManager>();
        m.data = std::move(config);
        return m;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick(1.0 / 60.0);
    }
    sdk::LocalNotifications& service() { return world.Get<sdk::LocalNotifications>(); }

    // Declared before the world, so TZ is set before the world is built and put back only after it
    // is destroyed.
    ZoneGuard zone;
    engine::World world;
};

TEST_F(NotificationManagerTest, TheFirstStartRegistersTheChannelsAndPlansThirtyDays) {
    NotificationManager& m = Start(FullConfig());
    Frames(3);
    EXPECT_TRUE(m.isInited);
    EXPECT_FALSE(m.planning());
    ASSERT_EQ(service().channels().size(), 3u);
    EXPECT_EQ(service().channels()[1].id, "fri");
    EXPECT_EQ(service().channels()[1].name, "fri name");

    const auto& plan = service().pending();
    // The window is 1 to 30 January: 5 Fridays with 2 reminders, 9 weekend days with 4 and 16
    // other days with 2, so 10 + 36 + 32 = 78.
    EXPECT_EQ(plan.size(), 78u);  // a Thursday start
    const std::map<std::string, std::set<std::string>> bodies = {
        {"week", {"w1", "w2", "w3"}}, {"fri", {"f1"}}, {"end", {"e1", "e2"}}};
    std::set<std::string> seenWeekBodies;
    for (const auto& n : plan) {
        // Must stop the test on an unknown group, since bodies.at below would throw.
        ASSERT_TRUE(bodies.count(n.group)) << n.group;
        EXPECT_TRUE(bodies.at(n.group).count(n.body)) << n.body;
        EXPECT_EQ(n.title, n.group + " title");
        EXPECT_EQ(n.smallIcon, "small");
        EXPECT_EQ(n.largeIcon, "large");
        EXPECT_FALSE(n.badgeNumber);
        if (n.group == "week") seenWeekBodies.insert(n.body);
    }
    EXPECT_GT(seenWeekBodies.size(), 1u);  // bodies are picked, not fixed
    // First: Friday 1 January 18:00 local; last: Saturday 30 January 22:00 local.
    EXPECT_EQ(plan.front().deliveryTime, duration_cast<seconds>((sys_days{2027y / January / 1} + hours{17}).time_since_epoch()).count());
    EXPECT_EQ(plan.front().group, "fri");
    EXPECT_EQ(plan.back().deliveryTime, duration_cast<seconds>((sys_days{2027y / January / 30} + hours{21}).time_since_epoch()).count());
}

TEST_F(NotificationManagerTest, AKindWithoutRecordOrTextGetsNothingAndThePlanGoesOn) {
    NotificationConfig c = FullConfig();
    // Cleared before the erase, which moves the weekend record from index 2 to 1.
    c.dataList[2].content.clear();           // the weekend has no text
    c.dataList.erase(c.dataList.begin() + 1);  // and Friday no record
    // Has to exist before the frames run to count their messages.
    engine::LogCapture log;
    Start(std::move(c));
    Frames(2);
    // 16 days from Monday to Thursday in the window, two each.
    EXPECT_EQ(service().pending().size(), 32u);
    for (const auto& n : service().pending()) EXPECT_EQ(n.group, "week");
    EXPECT_EQ(log.Count("the end reminder has no text"), 36u);  // 9 weekend days, 4 each
}

TEST_F(NotificationManagerTest, ASecondStartLeavesExactlyOnePlan) {
    // A folder of this run's own: another build's run of this test keeps its plan in its own.
    ScratchDir scratch;
    const auto dir = scratch.path();
    const auto file = sdk::LocalNotifications::DefaultFile(dir);
    // Set before the manager starts, so its plan is kept in this file for the next world to read.
    service().SetFile(file);
    Start(FullConfig());
    Frames(2);
    EXPECT_EQ(service().pending().size(), 78u);
    {
        // The next day the game starts again, in a new process, on the same save folder.
        engine::World next;
        next.wallClock().Pin(world.wallClock().Now() + hours{24});
        auto& svc = next.Get<sdk::LocalNotifications>();
        svc.SetFile(file);
        // Nothing has been planned in this world yet, so these 78 come from the file.
        ASSERT_EQ(svc.pending().size(), 78u);
        next.CreateObject("Notifications").AddComponent<NotificationManager>().data = FullConfig();
        for (int i = 0; i < 2; ++i) next.Tick(1.0 / 60.0);
        // The window is now 2 to 31 January: 4 Fridays, 10 weekend days and 16 others give 8 + 40
        // + 32 = 80. Adding to the old plan would give 158.
        EXPECT_EQ(svc.pending().size(), 80u);  // a Friday start: the old plan is gone
        std::set<int64_t> times;
        for (const auto& n : svc.pending()) times.insert(n.deliveryTime);
        // Both windows cover 2 to 30 January, so an old entry left beside its new twin would share
        // its delivery time and make the set smaller than the list.
        EXPECT_EQ(times.size(), svc.pending().size());
    }
    // A fresh service reads the file once more, which shows the new plan was stored and not only
    // held in memory.
    sdk::LocalNotifications stored(world);
    stored.SetFile(file);
    EXPECT_EQ(stored.pending().size(), 80u);
}

TEST_F(NotificationManagerTest, OpenedFromANotificationTakesTheShownOnesDownAfterPlanning) {
    service().openedFromNotification = true;
    service().displayed = {11, 12};
    std::vector<uint32_t> takenDown;
    size_t planSizeWhenTakenDown = 0;
    // Notes the size of the plan at the moment of the call; the full 78 means planning was done by
    // then.
    service().takeDown = [&](const std::vector<uint32_t>& ids) {
        takenDown = ids;
        planSizeWhenTakenDown = service().pending().size();
    };
    Start(FullConfig());
    Frames(2);
    EXPECT_EQ(takenDown, (std::vector<uint32_t>{11, 12}));
    EXPECT_EQ(planSizeWhenTakenDown, 78u);
    EXPECT_TRUE(service().displayed.empty());
}

TEST_F(NotificationManagerTest, FireTimeIsTheLocalHourOfTheDayBeingPlanned) {
    NotificationManager& m = Start(FullConfig());
    // No frames run here. FireTime has to take the day from dateValue, as the pinned clock still
    // says 31 December.
    m.dateValue = sys_days{2027y / March / 28} + hours{5};  // a Sunday, summer time from 02:00
    // Summer time is two hours ahead of UTC, so 11:00 local is 09:00 UTC; a day earlier the gap is
    // one hour, giving 10:00.
    EXPECT_EQ(m.FireTime(11), sys_days{2027y / March / 28} + hours{9});
    m.dateValue = sys_days{2027y / March / 27} + hours{5};
    EXPECT_EQ(m.FireTime(11), sys_days{2027y / March / 27} + hours{10});
}

}  // namespace
}  // namespace game::test
