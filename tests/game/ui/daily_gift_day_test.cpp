// The daily gift's stored day: the day of the year across year ends and leap days, which
// stored pairs name a real day, and when the gift is due again, the clock going back included.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>

#include "engine/core/world.h"
#include "engine/store/save_store.h"
#include "game/data/key_save_manager.h"
#include "game/ui/daily_gift_day.h"

namespace game::test {
namespace {

using namespace std::chrono;

constexpr year_month_day Day(int y, unsigned m, unsigned d) { return year{y} / month{m} / day{d}; }

std::string Text(year_month_day d) {
    return std::to_string(int(d.year())) + "-" + std::to_string(unsigned(d.month())) + "-" +
           std::to_string(unsigned(d.day()));
}

TEST(DailyGiftDay, TheDayOfTheYearCountsFromTheFirstOfJanuary) {
    struct Case {
        year_month_day date;
        int dayOfYear;
    };
    for (const Case& c : {Case{Day(2025, 1, 1), 1}, Case{Day(2025, 2, 1), 32}, Case{Day(2024, 2, 29), 60},
                          Case{Day(2024, 3, 1), 61}, Case{Day(2025, 3, 1), 60}, Case{Day(2024, 12, 31), 366},
                          Case{Day(2025, 12, 31), 365}}) {
        EXPECT_EQ(DailyGiftDay::DayOfYear(c.date), c.dayOfYear) << Text(c.date);
        EXPECT_EQ(DailyGiftDay::FromYearAndDay(int(c.date.year()), c.dayOfYear), c.date);
    }
}

TEST(DailyGiftDay, APairThatNamesNoDayIsNone) {
    struct Case {
        int year, dayOfYear;
    };
    for (const Case& c : {Case{2025, 0}, Case{2025, -3}, Case{2025, 366}, Case{2024, 367}, Case{0, 10},
                          Case{-2025, 10}, Case{10000, 1}, Case{1969, 100}})
        EXPECT_EQ(DailyGiftDay::FromYearAndDay(c.year, c.dayOfYear), std::nullopt) << c.year << "/" << c.dayOfYear;
}

TEST(DailyGiftDay, TheGiftIsDueOnEveryNewDayAndOnceTheClockHasGoneFarBack) {
    struct Case {
        std::optional<year_month_day> stored;
        year_month_day today;
        bool due;
    };
    const Case cases[] = {
        {std::nullopt, Day(2025, 6, 1), true},
        {Day(2025, 6, 1), Day(2025, 6, 1), false},
        {Day(2025, 5, 31), Day(2025, 6, 1), true},
        {Day(2024, 12, 31), Day(2025, 1, 1), true},  // across the year end
        {Day(2024, 2, 28), Day(2024, 2, 29), true},  // the leap day is a day of its own
        {Day(2024, 2, 29), Day(2024, 2, 29), false},
        {Day(2024, 2, 29), Day(2024, 3, 1), true},
        {Day(2023, 6, 1), Day(2025, 6, 1), true},
        // The clock went back: a day or two is a trip or a correction, the gift was had.
        {Day(2025, 6, 2), Day(2025, 6, 1), false},
        {Day(2025, 1, 1), Day(2024, 12, 31), false},
        {Day(2025, 6, 3), Day(2025, 6, 1), false},
        // Further ahead the clock that wrote it was wrong; no one waits for it.
        {Day(2025, 6, 4), Day(2025, 6, 1), true},
        {Day(2099, 1, 1), Day(2025, 6, 1), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DailyGiftDay::IsDue(c.stored, c.today), c.due)
            << (c.stored ? Text(*c.stored) : "none") << " " << Text(c.today);
}

class DailyGiftStoreTest : public ::testing::Test {
protected:
    engine::World world;
    engine::SaveStore& store = world.Get<engine::SaveStore>();
};

TEST_F(DailyGiftStoreTest, TheDayIsStoredAsTheYearAndTheDayOfTheYear) {
    DailyGiftDay::Save(store, Day(2025, 2, 1));
    EXPECT_EQ(store.Load<int>(KeySaveManager::KeyYear, 0), 2025);
    EXPECT_EQ(store.Load<int>(KeySaveManager::KeyDate, 0), 32);
    EXPECT_EQ(DailyGiftDay::Load(store), Day(2025, 2, 1));
    DailyGiftDay::Save(store, Day(2024, 12, 31));
    EXPECT_EQ(store.Load<int>(KeySaveManager::KeyDate, 0), 366);
}

TEST_F(DailyGiftStoreTest, ADamagedStoredDayReadsAsNone) {
    EXPECT_EQ(DailyGiftDay::Load(store), std::nullopt);
    store.Save(KeySaveManager::KeyYear, 2025);
    EXPECT_EQ(DailyGiftDay::Load(store), std::nullopt);  // the day of the year is missing
    store.Save(KeySaveManager::KeyDate, 400);
    EXPECT_EQ(DailyGiftDay::Load(store), std::nullopt);
    store.Save(KeySaveManager::KeyDate, 12.5f);  // another type
    EXPECT_EQ(DailyGiftDay::Load(store), std::nullopt);
    store.Save(KeySaveManager::KeyDate, 12);
    EXPECT_EQ(DailyGiftDay::Load(store), Day(2025, 1, 12));
}

}  // namespace
}  // namespace game::test
