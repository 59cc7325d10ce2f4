#include "game/notifications/notification_plan.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/game/notifications/zone_guard.h"

namespace game::test {
namespace {

using namespace std::chrono;

std::vector<int> HoursOn(const std::vector<ReminderSlot>& plan, year_month_day day) {
    std::vector<int> out;
    for (const auto& s : plan)
        if (s.day == day) out.push_back(s.hour);
    return out;
}

int64_t Unix(system_clock::time_point t) { return duration_cast<seconds>(t.time_since_epoch()).count(); }
int64_t UtcUnix(year_month_day d, int hour) { return Unix(sys_days{d} + hours{hour}); }

TEST(NotificationPlanTest, EveryWeekdayStartPlansThirtyDaysOfTheRightHours) {
    // 2027-03-01 is a Monday; one start on each day of that week.
    const std::map<unsigned, size_t> expectedCount = {{0, 76}, {1, 76}, {2, 76}, {3, 78}, {4, 80}, {5, 78}, {6, 76}};
    for (unsigned k = 0; k < 7; ++k) {
        const year_month_day today{sys_days{2027y / March / 1} + days{k}};
        const auto plan = PlanReminderSlots(today, 30);
        SCOPED_TRACE(testing::Message() << "start " << k);
        EXPECT_GE(plan.size(), 76u);
        EXPECT_LE(plan.size(), 80u);
        EXPECT_EQ(plan.size(), expectedCount.at(k));
        // Today gets nothing; every later day of the window gets its row.
        EXPECT_TRUE(HoursOn(plan, today).empty());
        for (int x = 1; x <= 30; ++x) {
            const sys_days d = sys_days{today} + days{x};
            const weekday wd{d};
            const auto got = HoursOn(plan, year_month_day{d});
            const std::span<const int> want = HoursOfDay(wd);
            EXPECT_EQ(got, std::vector<int>(want.begin(), want.end()));
        }
        EXPECT_TRUE(HoursOn(plan, year_month_day{sys_days{today} + days{31}}).empty());
    }
}

TEST(NotificationPlanTest, AThursdayStartBeginsWithFridayThenTheWeekendThenMonday) {
    const auto plan = PlanReminderSlots(2026y / December / 31, 30);  // a Thursday
    ASSERT_GE(plan.size(), 12u);
    struct Want {
        year_month_day day;
        int hour;
        NotiType kind;
    };
    const Want want[] = {
        {2027y / January / 1, 18, NotiType::Friday},  {2027y / January / 1, 22, NotiType::Friday},
        {2027y / January / 2, 11, NotiType::Weekend}, {2027y / January / 2, 15, NotiType::Weekend},
        {2027y / January / 2, 19, NotiType::Weekend}, {2027y / January / 2, 22, NotiType::Weekend},
        {2027y / January / 3, 11, NotiType::Weekend}, {2027y / January / 3, 15, NotiType::Weekend},
        {2027y / January / 3, 19, NotiType::Weekend}, {2027y / January / 3, 22, NotiType::Weekend},
        {2027y / January / 4, 15, NotiType::Monday_Thursday}, {2027y / January / 4, 20, NotiType::Monday_Thursday},
    };
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(plan[i].day, want[i].day) << i;
        EXPECT_EQ(plan[i].hour, want[i].hour) << i;
        EXPECT_EQ(plan[i].kind, want[i].kind) << i;
    }
}

TEST(NotificationPlanTest, MonthEndsAreCrossedOneDayAtATime) {
    // From 2027-01-20: the window crosses the end of January and all of short February.
    const auto plan = PlanReminderSlots(2027y / January / 20, 30);
    std::map<sys_days, int> perDay;
    for (const auto& s : plan) perDay[sys_days{s.day}]++;
    EXPECT_EQ(perDay.size(), 30u);
    EXPECT_EQ(perDay.begin()->first, sys_days{2027y / January / 21});
    EXPECT_EQ(perDay.rbegin()->first, sys_days{2027y / February / 19});
    EXPECT_EQ(perDay.count(sys_days{2027y / January / 31}), 1u);
    EXPECT_EQ(perDay.count(sys_days{2027y / February / 1}), 1u);
}

// Summer time in Berlin starts on 2027-03-28 at 02:00 and ends on 2027-10-31 at 03:00.
TEST(NotificationPlanTest, SummerTimeChangesNeitherSkipNorRepeatADay) {
    ZoneGuard zone("Europe/Berlin");
    struct Case {
        const char* name;
        // Late in the evening before the change, when adding 24-hour steps would slip a day.
        system_clock::time_point now;
        year_month_day changeDay;
    };
    const Case cases[] = {
        {"spring", sys_days{2027y / March / 27} + hours{22} + minutes{30}, 2027y / March / 28},  // 23:30 CET
        {"autumn", sys_days{2027y / October / 29} + hours{22} + minutes{30}, 2027y / October / 31},  // 00:30 CEST
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const year_month_day today = LocalDate(c.now);
        const auto plan = PlanReminderSlots(today, 30);
        std::map<sys_days, int> perDay;
        for (const auto& s : plan) perDay[sys_days{s.day}]++;
        EXPECT_EQ(perDay.size(), 30u);
        EXPECT_EQ(perDay.begin()->first, sys_days{today} + days{1});
        EXPECT_EQ(perDay.count(sys_days{c.changeDay}), 1u);
        EXPECT_EQ(perDay[sys_days{c.changeDay}], 4);  // both changes fall on a Sunday
        // Every fire time lies on its own local date at its own local hour.
        for (const auto& s : plan) {
            const auto t = LocalTimeOn(s.day, s.hour);
            ASSERT_EQ(LocalDate(t), s.day);
            std::time_t tt = system_clock::to_time_t(t);
            std::tm local{};
            localtime_r(&tt, &local);
            ASSERT_EQ(local.tm_hour, s.hour);
            ASSERT_EQ(local.tm_min, 0);
        }
    }
    // Winter time is one hour ahead of UTC, summer time two.
    EXPECT_EQ(Unix(LocalTimeOn(2027y / March / 27, 22)), UtcUnix(2027y / March / 27, 21));
    EXPECT_EQ(Unix(LocalTimeOn(2027y / March / 28, 11)), UtcUnix(2027y / March / 28, 9));
    EXPECT_EQ(Unix(LocalTimeOn(2027y / October / 31, 11)), UtcUnix(2027y / October / 31, 10));
    // The hour a spring change skips lands right after it, never on another day.
    EXPECT_EQ(Unix(LocalTimeOn(2027y / March / 28, 2)), UtcUnix(2027y / March / 28, 1));
}

}  // namespace
}  // namespace game::test
