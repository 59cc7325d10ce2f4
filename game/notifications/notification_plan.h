#pragma once
#include <chrono>
#include <span>
#include <vector>

#include "game/notifications/noti_type.h"

namespace game {

// The reminder days: which kind and which local hours (minute 0, in order) a weekday gets.
NotiType KindOfDay(std::chrono::weekday day);
std::span<const int> HoursOfDay(std::chrono::weekday day);

// One slot of the plan: a calendar day and a local hour.
struct ReminderSlot {
    std::chrono::year_month_day day;
    int hour = 0;
    NotiType kind = NotiType::NONE;
};

// The slots of the `days` days after `today` (today itself gets none). Days are counted in
// calendar dates, not in 24-hour steps, so a daylight-saving change never skips or repeats
// a day.
std::vector<ReminderSlot> PlanReminderSlots(std::chrono::year_month_day today, int days = 30);

// The local calendar date of a moment, in the process's time zone (TZ).
std::chrono::year_month_day LocalDate(std::chrono::system_clock::time_point at);
// That calendar day at `hourTarget`:00:00 local time. An hour that a daylight-saving change
// skips is taken as the first moment after the change.
std::chrono::system_clock::time_point LocalTimeOn(std::chrono::year_month_day day, int hourTarget);

}  // namespace game
