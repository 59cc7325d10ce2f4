#pragma once
#include <chrono>
#include <optional>

namespace engine {
class SaveStore;
}

namespace game {

// The day the daily gift was last answered, kept as the year and the day of the year of the
// local date ("Year", "Date"). The stored pair is outside data: a pair that names no real day
// reads as none.
struct DailyGiftDay {
    // A stored day this far ahead of today is taken as the clock having gone back a little
    // (a trip across time zones, a corrected clock): that gift was had. Further ahead, the
    // clock that wrote it was wrong and the gift is due again, so no player waits for years.
    static constexpr int kClockBackSlackDays = 2;

    // The day of the year, 1 to 366.
    static int DayOfYear(std::chrono::year_month_day day);
    // The calendar day of a year and day of the year; none when the pair names no day.
    static std::optional<std::chrono::year_month_day> FromYearAndDay(int year, int dayOfYear);

    // The stored day; none when absent, partly stored or not a day (with a log line then).
    static std::optional<std::chrono::year_month_day> Load(const engine::SaveStore& store);
    // Writes `today` (the caller's transaction makes it land with the coins).
    static void Save(engine::SaveStore& store, std::chrono::year_month_day today);

    // Whether a gift last answered on `stored` is due again on `today`.
    static bool IsDue(std::optional<std::chrono::year_month_day> stored, std::chrono::year_month_day today);
};

}  // namespace game
