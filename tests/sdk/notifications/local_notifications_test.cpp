/*
 * Exercises the notification plan: scheduling, saving and reloading, taking what is due, and
 * cancelling. Delivery times are plain numbers and the current time is passed to TakeDue, so no
 * clock is involved. Planned notifications sit in pending(), while the ids of those already on
 * screen are kept apart in displayed, and both go into the saved file.
 */
#include "sdk/notifications/local_notifications.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace sdk::test {
namespace {

class LocalNotificationsTest : public ::testing::Test {
protected:
    LocalNotificationsTest() {
        engine::SetConsoleLogLevel(spdlog::level::off);
        // Process id and test name together give each test its own folder, even when tests run in
        // parallel processes.
        dir = std::filesystem::temp_directory_path() /
              ("marbles-noti-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~LocalNotificationsTest() override { std::filesystem::remove_all(dir); }

    // Creates and fills a notification but doesn't schedule it; the returned copy carries the id
    // that Cancel needs.
    PendingNotification Make(LocalNotifications& s, int64_t at, const std::string& title) {
        auto n = s.CreateNotification();
        n->title = title;
        n->body = "body of " + title;
        n->group = "weekday_reminders";
        n->deliveryTime = at;
        return *n;
    }

    std::filesystem::path dir;
    engine::World world;
};

TEST_F(LocalNotificationsTest, ThePlanSurvivesInTheSaveFolderInTimeOrder) {
    {
        LocalNotifications s(world);
        s.SetFile(LocalNotifications::DefaultFile(dir));
        s.Schedule(Make(s, 300, "late"));
        s.Schedule(Make(s, 100, "early"));
        s.Schedule(Make(s, 200, "middle"));
        s.displayed = {41};
        ASSERT_TRUE(s.Save());
    }
    LocalNotifications again(world);
    // SetFile also reads the plan, so the entries are there straight after it, sorted by delivery
    // time and not by the order they were scheduled in.
    again.SetFile(LocalNotifications::DefaultFile(dir));
    ASSERT_EQ(again.pending().size(), 3u);
    EXPECT_EQ(again.pending()[0].title, "early");
    EXPECT_EQ(again.pending()[2].title, "late");
    EXPECT_EQ(again.displayed, std::vector<uint32_t>{41});
    // New ids never repeat one already in the plan.
    EXPECT_GT(again.CreateNotification()->id, 3);
}

TEST_F(LocalNotificationsTest, DueOnesAreTakenOnceAndStayMarked) {
    LocalNotifications s(world);
    s.Schedule(Make(s, 100, "a"));
    s.Schedule(Make(s, 200, "b"));
    s.Schedule(Make(s, 300, "c"));
    EXPECT_TRUE(s.TakeDue(99).empty());
    // The limit is inclusive: at 200 both the 100 and the 200 entry are due. Asking again at 250
    // gives nothing, and at 1000 only the 300 entry is left to take.
    auto due = s.TakeDue(200);
    ASSERT_EQ(due.size(), 2u);
    EXPECT_EQ(due[0].title, "a");
    EXPECT_EQ(due[1].title, "b");
    EXPECT_TRUE(s.TakeDue(250).empty());
    EXPECT_EQ(s.TakeDue(1000).size(), 1u);
    // Taken entries are marked, not removed, so all three are still in the plan.
    EXPECT_EQ(s.pending().size(), 3u);
}

TEST_F(LocalNotificationsTest, ADamagedFileStartsAnEmptyPlanAndSaysSo) {
    const auto file = LocalNotifications::DefaultFile(dir);
    // The JSON breaks off in the middle of an entry, so the file as a whole can't be parsed.
    std::ofstream(file) << "{\"items\": [ {\"id\": 1, \"title\": ";
    engine::LogCapture log;
    LocalNotifications s(world);
    s.SetFile(file);
    EXPECT_TRUE(s.pending().empty());
    EXPECT_TRUE(log.Contains("cannot be read"));

    // This file is valid JSON, but only its first entry is usable: the second has text for an id
    // and the third is a bare number. The good one is kept and the other two are counted in the
    // log.
    std::ofstream(file, std::ios::trunc)
        << R"({"items": [{"id": 1, "deliveryTime": 5, "title": "ok", "body": "b"}, {"id": "x"}, 3]})";
    LocalNotifications t(world);
    t.SetFile(file);
    EXPECT_EQ(t.pending().size(), 1u);
    EXPECT_TRUE(log.Contains("2 damaged entries"));
}

TEST_F(LocalNotificationsTest, CancellingAndTakingDown) {
    LocalNotifications s(world);
    s.Schedule(Make(s, 100, "a"));
    auto b = Make(s, 200, "b");
    s.Schedule(b);
    s.Cancel(b.id);
    ASSERT_EQ(s.pending().size(), 1u);
    EXPECT_EQ(s.pending()[0].title, "a");
    s.CancelAllPending();
    EXPECT_TRUE(s.pending().empty());

    std::vector<uint32_t> takenDown;
    s.takeDown = [&](const std::vector<uint32_t>& ids) { takenDown = ids; };
    s.displayed = {4, 9};
    // Hands the ids on screen to the takeDown callback, then forgets them.
    s.ClearDisplayed();
    EXPECT_EQ(takenDown, (std::vector<uint32_t>{4, 9}));
    EXPECT_TRUE(s.displayed.empty());
}

}  // namespace
}  // namespace sdk::test
