// The daily gift on the real catalogue: when it comes (a played model, once per local day,
// across midnight, a year end and a leap day, the clock going back, a damaged stored day),
// what each answer pays and stores, and a rewarded video that never answers, answers twice or
// answers late, after the player took the small gift.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/store/save_store.h"
#include "game/data/key_save_manager.h"
#include "game/gameplay/coin_wallet.h"
#include "game/gameplay/game_play_controller.h"
#include "game/notifications/notification_plan.h"
#include "game/services/services.h"
#include "game/ui/daily_gift_day.h"
#include "game/ui/popup_daily.h"
#include "game/ui/popup_ui_game_play.h"
#include "tests/game/ads/kept_rewards_ads.h"
#include "tests/game/selection/screens_scene.h"

namespace game::test {
namespace {

using namespace std::chrono;

const std::string kPopup = "Canvas/PopupChooseModel/PopupDaily";
const std::string kPanel = kPopup + "/Panel";
const std::string kCard = kPanel + "/Card";

constexpr year_month_day Day(int y, unsigned m, unsigned d) { return year{y} / month{m} / day{d}; }

class DailyGiftTest : public ::testing::Test {
protected:
    // The game starts at `hour` local time on `date`, with `prepare` run on its stores first.
    void Launch(year_month_day date, int hour = 12, std::function<void(engine::World&)> prepare = {},
                const std::filesystem::path& storeFile = {}) {
        scene.reset();
        ScreensContent content{{{TypeCatergory::Vehicle, {TypeModel::Car, TypeModel::Truck}}}, {}, {}, {}, 1, 3, {}};
        // No gift day is stored for the player.
        content.freshInstall = true;
        content.prepare = [date, hour, prepare](engine::World& w) {
            w.wallClock().Pin(LocalTimeOn(date, hour));
            if (prepare) prepare(w);
        };
        scene = std::make_unique<ScreensScene>(std::move(content), storeFile);
        Services::Of(scene->world).adsSlot().Install(&ads);
    }
    ~DailyGiftTest() override { scene.reset(); }

    // Opens a model and goes back to the catalogue: the model has been played.
    void PlayAModel() {
        scene->OpenFromCatalogue(TypeCatergory::Vehicle, TypeModel::Car);
        ASSERT_TRUE(scene->RunUntil([&] { return scene->session().isIsPlay; }, 2));
        scene->hud().OnClickBtnBack();
        scene->Settle();
    }
    void Advance(seconds by) { scene->world.wallClock().Advance(by); }
    // Long enough for the catalogue to look again.
    void Look() { scene->Run(PopupDaily::kLookEverySeconds + 0.2); }
    // A model played on the first day, the gift on the morning after.
    void GiftNextMorning(year_month_day first = Day(2025, 6, 1)) {
        Launch(first, 20);
        PlayAModel();
        Advance(hours(13));
        Look();
        ASSERT_TRUE(open());
    }

    PopupDaily& popup() { return *scene->Find(kPopup)->GetComponent<PopupDaily>(); }
    bool open() { return popup().IsOpen() && scene->Shown(kPanel); }
    engine::SaveStore& store() { return scene->world.Get<engine::SaveStore>(); }
    int Balance() { return CoinWallet(store()).Balance(); }
    std::optional<int> StoredYear() { return store().Load<int>(KeySaveManager::KeyYear); }
    std::optional<int> StoredDate() { return store().Load<int>(KeySaveManager::KeyDate); }
    void TakeNoThanks() {
        scene->Run(PopupDaily::kNoThanksDelaySeconds);
        scene->Tap(kCard + "/BtnNoThank");
    }

    std::unique_ptr<ScreensScene> scene;
    KeptRewardsAds ads;
};

TEST_F(DailyGiftTest, NoGiftBeforeAModelWasPlayedThenOnTheNextDayWithNoThanksAfterAMoment) {
    Launch(Day(2025, 6, 1), 9);
    scene->Run(3);
    EXPECT_FALSE(popup().IsOpen());
    // Played on the first day: the gift waits for the next one.
    PlayAModel();
    Advance(hours(5));
    scene->Run(3);
    EXPECT_FALSE(popup().IsOpen());
    Advance(hours(24));
    ASSERT_TRUE(scene->RunUntil([&] { return open(); }, PopupDaily::kLookEverySeconds + 0.2));
    EXPECT_TRUE(scene->Shown(kCard + "/BtnWatchAds"));
    EXPECT_TRUE(scene->Shown(kCard + "/BtnClose"));
    EXPECT_FALSE(scene->Shown(kCard + "/BtnNoThank"));
    scene->Run(PopupDaily::kNoThanksDelaySeconds - 0.5);
    EXPECT_FALSE(scene->Shown(kCard + "/BtnNoThank"));
    scene->Run(0.6);
    EXPECT_TRUE(scene->Shown(kCard + "/BtnNoThank"));
}

TEST_F(DailyGiftTest, EachAnswerPaysItsAmountAndStoresTheDay) {
    enum class Answer { NoThanks, Video, Close };
    struct Case {
        Answer answer;
        std::optional<int> before;
        int after;
    };
    for (const Case& c : {Case{Answer::NoThanks, std::nullopt, 200}, Case{Answer::NoThanks, 1000, 1200},
                          Case{Answer::Video, std::nullopt, 600}, Case{Answer::Video, 1000, 1600},
                          Case{Answer::Close, std::nullopt, 0}, Case{Answer::Close, 1000, 1000}}) {
        SCOPED_TRACE(int(c.answer) * 10 + (c.before ? 1 : 0));
        ads.rewards.clear();
        GiftNextMorning(Day(2025, 1, 31));
        if (c.before) store().Save(KeySaveManager::KeyCoin, *c.before);
        switch (c.answer) {
            case Answer::NoThanks: TakeNoThanks(); break;
            case Answer::Video:
                scene->Tap(kCard + "/BtnWatchAds");
                ASSERT_EQ(ads.rewards.size(), 1u);
                EXPECT_TRUE(open());  // until the video has been watched
                ads.rewards[0]();
                scene->Frame();
                break;
            case Answer::Close: scene->Tap(kCard + "/BtnClose"); break;
        }
        EXPECT_FALSE(open());
        EXPECT_EQ(Balance(), c.after);
        EXPECT_EQ(StoredYear(), 2025);
        EXPECT_EQ(StoredDate(), 32);  // 1 February
        // Answered for today: the catalogue does not ask again until tomorrow.
        Advance(hours(10));
        Look();
        EXPECT_FALSE(popup().IsOpen());
    }
}

TEST_F(DailyGiftTest, AVideoThatNeverAnswersLeavesTheGiftOpenAndNoThanksStillPays) {
    GiftNextMorning();
    scene->Tap(kCard + "/BtnWatchAds");
    scene->Run(5);
    EXPECT_TRUE(open());
    EXPECT_EQ(Balance(), 0);
    EXPECT_EQ(StoredYear(), std::nullopt);
    scene->Tap(kCard + "/BtnNoThank");
    EXPECT_EQ(Balance(), 200);
    EXPECT_FALSE(open());
}

TEST_F(DailyGiftTest, AVideoThatAnswersTwicePaysOnce) {
    GiftNextMorning();
    scene->Tap(kCard + "/BtnWatchAds");
    scene->Tap(kCard + "/BtnWatchAds");
    ASSERT_EQ(ads.rewards.size(), 2u);
    ads.rewards[0]();
    ads.rewards[0]();
    ads.rewards[1]();
    scene->Frame();
    EXPECT_EQ(Balance(), 600);
}

TEST_F(DailyGiftTest, ALateRewardIsAddedToTheBalanceAsItIsWhenItArrives) {
    struct Case {
        bool noThanksFirst;
        int after;
    };
    for (const Case& c : {Case{true, 200 + 50 + 600}, Case{false, 50 + 600}}) {
        SCOPED_TRACE(c.noThanksFirst);
        ads.rewards.clear();
        GiftNextMorning();
        scene->Tap(kCard + "/BtnWatchAds");
        // The player takes the small gift (or closes) before the reward comes, and earns
        // coins elsewhere meanwhile.
        if (c.noThanksFirst) TakeNoThanks();
        else scene->Tap(kCard + "/BtnClose");
        EXPECT_FALSE(open());
        CoinWallet(store()).Credit(50);
        Advance(hours(1));
        scene->Run(2);
        ASSERT_EQ(ads.rewards.size(), 1u);
        ads.rewards[0]();
        EXPECT_EQ(Balance(), c.after);
        EXPECT_EQ(StoredDate(), DailyGiftDay::DayOfYear(Day(2025, 6, 2)));
    }
}

TEST_F(DailyGiftTest, TheNextGiftComesAtLocalMidnightAcrossAYearEndAndALeapDay) {
    struct Case {
        year_month_day eve;
        int eveYear, eveDate, nextYear, nextDate;
    };
    for (const Case& c : {Case{Day(2024, 12, 30), 2024, 366, 2025, 1}, Case{Day(2024, 2, 27), 2024, 59, 2024, 60},
                          Case{Day(2024, 2, 28), 2024, 60, 2024, 61}}) {
        SCOPED_TRACE(int(c.eve.year()) * 1000 + c.eveDate);
        // The gift of the eve, taken a minute before midnight.
        GiftNextMorning(c.eve);
        Advance(hours(14) + minutes(59));
        scene->Tap(kCard + "/BtnClose");
        EXPECT_EQ(StoredYear(), c.eveYear);
        EXPECT_EQ(StoredDate(), c.eveDate);
        Advance(seconds(30));
        Look();
        EXPECT_FALSE(popup().IsOpen());
        Advance(seconds(60));
        Look();
        ASSERT_TRUE(open());
        TakeNoThanks();
        EXPECT_EQ(StoredYear(), c.nextYear);
        EXPECT_EQ(StoredDate(), c.nextDate);
    }
}

TEST_F(DailyGiftTest, AClockThatGoesBackADayGivesNoSecondGiftButAFarFutureDayIsForgotten) {
    GiftNextMorning();
    scene->Tap(kCard + "/BtnClose");
    Advance(-hours(24));
    Look();
    EXPECT_FALSE(popup().IsOpen());
    // Back on the day of the answer, but someone's clock had been years ahead when it was stored.
    store().Save(KeySaveManager::KeyYear, 2031);
    Advance(hours(24));
    Look();
    EXPECT_TRUE(open());
}

// A later launch on the same day as a played model, with the stored day as a table gives it.
TEST_F(DailyGiftTest, ALaterLaunchReadsTheStoredDayAsOutsideData) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("marbles-daily-gift-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    const year_month_day today = Day(2025, 6, 1);
    Launch(today, 9, {}, file);
    PlayAModel();
    struct Case {
        const char* what;
        std::function<void(engine::SaveStore&)> store;
        bool shown;
    };
    const Case cases[] = {
        {"today", [&](engine::SaveStore& s) { DailyGiftDay::Save(s, today); }, false},
        {"tomorrow", [&](engine::SaveStore& s) { DailyGiftDay::Save(s, Day(2025, 6, 2)); }, false},
        {"yesterday", [&](engine::SaveStore& s) { DailyGiftDay::Save(s, Day(2025, 5, 31)); }, true},
        {"ten days ahead", [&](engine::SaveStore& s) { DailyGiftDay::Save(s, Day(2025, 6, 11)); }, true},
        {"no day of the year",
         [&](engine::SaveStore& s) {
             s.Save(KeySaveManager::KeyYear, 2025);
             s.Delete(KeySaveManager::KeyDate);
         },
         true},
        {"day 400",
         [&](engine::SaveStore& s) {
             s.Save(KeySaveManager::KeyYear, 2025);
             s.Save(KeySaveManager::KeyDate, 400);
         },
         true},
        {"a text",
         [&](engine::SaveStore& s) {
             s.Save(KeySaveManager::KeyYear, std::string("2025"));
             s.Save(KeySaveManager::KeyDate, 152);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Launch(today, 15, [&](engine::World& w) { c.store(w.Get<engine::SaveStore>()); }, file);
        Look();
        EXPECT_EQ(popup().IsOpen(), c.shown);
        EXPECT_EQ(Balance(), 0);
    }
    scene.reset();
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace game::test
