/*
 * Works out which days and local hours get a reminder, and converts between calendar dates and
 * moments. The weekday decides the kind, the kind decides the hours, and PlanReminderSlots applies
 * both to each coming day; a full week gives 4×2 + 2 + 2×4 = 18 slots.
 */
#include "game/notifications/notification_plan.h"

#include <array>
#include <ctime>

namespace game {

namespace {

using namespace std::chrono;

constexpr std::array<int, 2> kWeekdayHours{15, 20};
constexpr std::array<int, 2> kFridayHours{18, 22};
constexpr std::array<int, 4> kWeekendHours{11, 15, 19, 22};

}  // namespace

NotiType KindOfDay(weekday day) {
    if (day == Friday) return NotiType::Friday;
    if (day == Saturday || day == Sunday) return NotiType::Weekend;
    return NotiType::Monday_Thursday;
}

// The span views a constant array of static storage, so it stays valid after the call.
std::span<const int> HoursOfDay(weekday day) {
    switch (KindOfDay(day)) {
        case NotiType::Friday: return kFridayHours;
        case NotiType::Weekend: return kWeekendHours;
        default: return kWeekdayHours;
    }
}

std::vector<ReminderSlot> PlanReminderSlots(year_month_day today, int days) {
    std::vector<ReminderSlot> out;
    const sys_days start{today};
    for (int x = 1; x <= days; ++x) {
        // sys_days is a plain day count, so month ends need no care: from 30 January, x = 2 gives
        // 1 February.
        const sys_days d = start + std::chrono::days{x};
        const weekday wd{d};
        for (int hour : HoursOfDay(wd)) out.push_back({year_month_day{d}, hour, KindOfDay(wd)});
    }
    return out;
}

year_month_day LocalDate(system_clock::time_point at) {
    std::time_t t = system_clock::to_time_t(at);
    std::tm local{};
    localtime_r(&t, &local);
    // tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024.
    return year{local.tm_year + 1900} / month{unsigned(local.tm_mon + 1)} / std::chrono::day{unsigned(local.tm_mday)};
}

system_clock::time_point LocalTimeOn(year_month_day day, int hourTarget) {
    std::tm local{};
    local.tm_year = int(day.year()) - 1900;
    local.tm_mon = int(unsigned(day.month())) - 1;
    local.tm_mday = int(unsigned(day.day()));
    local.tm_hour = hourTarget;
    local.tm_isdst = -1;  // let the zone's rules say whether summer time applies that day
    return system_clock::from_time_t(std::mktime(&local));
}

}  // namespace game
