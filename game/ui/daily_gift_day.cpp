/*
 * Turns the day of the last answered gift into two stored integers and back, and compares it with
 * today; both conversions count from 1 January, so Load recovers what Save wrote.
 */
#include "game/ui/daily_gift_day.h"

#include "engine/log/log.h"
#include "engine/store/save_store.h"
#include "game/data/key_save_manager.h"

namespace game {

using namespace std::chrono;

namespace {
// Years a phone's clock can plausibly show; anything else in the store is damage.
constexpr int kFirstYear = 1970;
constexpr int kLastYear = 9999;
}  // namespace

int DailyGiftDay::DayOfYear(year_month_day day) {
    const sys_days first{day.year() / January / 1};
    // 1 January is 0 days from itself, hence the plus one: 1 March 2024 lies 60 days on and gives
    // 61.
    return int((sys_days{day} - first).count()) + 1;
}

std::optional<year_month_day> DailyGiftDay::FromYearAndDay(int year, int dayOfYear) {
    if (year < kFirstYear || year > kLastYear || dayOfYear < 1) return std::nullopt;
    const std::chrono::year y{year};
    // Day 366 passes for 2024 but not for 2023, where the sum below would run into the next year.
    if (dayOfYear > (y.is_leap() ? 366 : 365)) return std::nullopt;
    return year_month_day{sys_days{y / January / 1} + days{dayOfYear - 1}};
}

std::optional<year_month_day> DailyGiftDay::Load(const engine::SaveStore& store) {
    const bool hasYear = store.Exists(KeySaveManager::KeyYear);
    const bool hasDay = store.Exists(KeySaveManager::KeyDate);
    // Neither key present is the ordinary state before a first answer, so it returns without the
    // warning.
    if (!hasYear && !hasDay) return std::nullopt;
    const int year = store.Load<int>(KeySaveManager::KeyYear, 0);
    const int day = store.Load<int>(KeySaveManager::KeyDate, 0);
    auto parsed = hasYear && hasDay ? FromYearAndDay(year, day) : std::nullopt;
    if (!parsed) engine::Log().warn("daily gift: the stored day (year {}, day {}) is no date; the gift is due", year, day);
    return parsed;
}

void DailyGiftDay::Save(engine::SaveStore& store, year_month_day today) {
    store.Save(KeySaveManager::KeyYear, int(today.year()));
    store.Save(KeySaveManager::KeyDate, DayOfYear(today));
}

bool DailyGiftDay::IsDue(std::optional<year_month_day> stored, year_month_day today) {
    if (!stored) return true;
    // With 10 May stored, 9 May gives 1 and the gift is not due; 7 May gives 3, beyond the slack,
    // and it is.
    const auto ahead = (sys_days{*stored} - sys_days{today}).count();
    if (ahead == 0) return false;
    if (ahead < 0) return true;
    return ahead > kClockBackSlackDays;
}

}  // namespace game
