// The unlock and reset popups over the real selection screen: which tile opens which popup,
// what unlocking costs (coins, or a rewarded video that answers, fails, answers twice, late or
// never), that the coins and the unlock land in one transaction, and that "play again" resets.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <functional>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/log/log.h"
#include "engine/store/save_store.h"
#include "engine/ui/text.h"
#include "game/ads/ads_service.h"
#include "game/data/key_save_manager.h"
#include "game/data/progress_record.h"
#include "game/data/progress_record_store.h"
#include "game/gameplay/coin_wallet.h"
#include "game/gameplay/game_play_controller.h"
#include "game/gameplay/popup_rv_gold.h"
#include "game/model/model_controller.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/selection/popup_reset_data_model.h"
#include "game/selection/popup_un_lock.h"
#include "game/selection/prefab_item_model.h"
#include "game/services/next_frame_calls.h"
#include "game/services/services.h"
#include "game/ui/popup_ui_game_play.h"
#include "tests/game/data/content_fixture.h"
#include "tests/game/ads/scripted_ads.h"
#include "tests/game/selection/screens_scene.h"

namespace game::test {
namespace {

using TC = TypeCatergory;
using TM = TypeModel;

// Runs the unlock and reset popups on a full selection screen with a save file on disk and
// scripted ads. A tap on a locked tile leads to the unlock popup, where coins or a video clear the
// lock; a tap on a finished tile leads to the reset popup, which either shows the model as it is
// or starts it over. Results are checked on the tile, in the wallet and in the stored record, so
// that screen and file cannot drift apart. Two tests open their own SQLite connection to look
// inside the payment or to make it fail.
const std::string kUnlock = "Canvas/PopupChooseModel/PopupUnLock";
const std::string kUnlockCard = kUnlock + "/Card";
const std::string kReset = "Canvas/PopupChooseModel/PopupResetDataModel";
const std::string kResetCard = kReset + "/Card";
constexpr int kTankPrice = 300;

// Build makes the scene and must run first in a test; the helpers dereference it. It is not done
// in SetUp because the starting balance differs by test, and some tests build several scenes in a
// row.
class ModelPopupsTest : public ::testing::Test {
protected:
    // Car and Truck are free, Tank costs kTankPrice; the save store is on disk so a second
    // connection can look at what is committed.
    void Build(int coins) {
        ScreensContent content{{{TC::Vehicle, {TM::Car, TM::Truck, TM::Tank}}}, {}, {}, {}, 1, 3, {}};
        content.prepare = [coins](engine::World& w) {
            // A negative balance writes nothing, so the store has no coin entry at all, as for a
            // player who never earned any. Zero is written as a real balance.
            if (coins >= 0) w.Get<engine::SaveStore>().Save(KeySaveManager::KeyCoin, coins);
        };
        content.extend = [](engine::World&, GameSceneSource& source) {
            // Car gets an entry with price 0 and Truck gets no entry, so both ways of being free
            // are covered; Tank alone has a price.
            DataConfig* vehicles = source.catalogue.configs.Find(TC::Vehicle);
            vehicles->Economy.Set(TM::Car, ModelEconomy{0, 50});
            vehicles->Economy.Set(TM::Tank, ModelEconomy{kTankPrice, 120});
        };
        scene = std::make_unique<ScreensScene>(std::move(content), dir.path() / "save.db");
        // The scene is given the address of the fixture's ads object, so that object has to
        // outlive the scene.
        Services::Of(scene->world).adsSlot().Install(&ads);
        scene->Tap(ScreensScene::kCategories + "/Vehicle");
    }
    // Ends the scene while the ads it points to and the directory holding its save file still
    // exist. The member order below gives the same result, as scene is declared last and so
    // destroyed first.
    void TearDown() override { scene.reset(); }

    void TapTile(TM model) { scene->Tap(ScreensScene::kList + "/" + std::string(ToString(model))); }
    PopupUnLock& unlock() { return *scene->Find(kUnlock)->GetComponent<PopupUnLock>(); }
    // Makes a new wallet over the save store for each call, so no earlier wallet object is
    // involved in the answer.
    int Balance() { return CoinWallet(scene->world.Get<engine::SaveStore>()).Balance(); }
    // Reads the lock from the store, not from the record in memory. Flush comes first so that
    // changes still waiting are written. A missing record or model also gives false, the same
    // answer as an unlocked one.
    bool StoredLock(TM model) {
        scene->world.Get<ProgressRecord>().Flush();
        auto stored = ProgressRecordStore::Load(scene->world.Get<engine::SaveStore>());
        const DataModel* m = stored ? stored->FindModel(TC::Vehicle, model) : nullptr;
        return m && m->IsLock;
    }
    // An active session is not enough: it must also hold a model, and the right one. The null
    // check comes before the type is read, so this can be asked while no model is open.
    bool Playing(TM model) {
        const GamePlayController& s = scene->session();
        return s.gameObject().activeSelf() && s.model.Get() && s.model.Get()->type == model;
    }

    ScratchDir dir;
    ScriptedAds ads;
    std::unique_ptr<ScreensScene> scene;
};

// Car and Truck reach the two free cases, a price of zero and no price. Closing the popup must
// leave Tank locked in the store, and a free tile must still open its model afterwards.
TEST_F(ModelPopupsTest, OnlyAPricedLockedModelShowsItsLockAndPriceAndOpensTheUnlockPopup) {
    Build(0);
    EXPECT_FALSE(scene->Tile(TM::Car)->lockShown());
    EXPECT_FALSE(scene->Tile(TM::Truck)->lockShown());  // no price in the content: free
    ASSERT_TRUE(scene->Tile(TM::Tank)->lockShown());
    EXPECT_EQ(scene->Find(ScreensScene::kList + "/Tank/ImgLock/Price/TxtPrice")->GetComponent<engine::Text>()->text(),
              "300");
    TapTile(TM::Tank);
    EXPECT_TRUE(scene->Shown(kUnlock));
    EXPECT_FALSE(scene->session().gameObject().activeSelf());
    EXPECT_EQ(scene->Find(kUnlockCard + "/BtnUnLockByCoin/TxtCoin")->GetComponent<engine::Text>()->text(), "300");
    scene->Tap(kUnlockCard + "/BtnClose");
    EXPECT_FALSE(scene->Shown(kUnlock));
    EXPECT_TRUE(StoredLock(TM::Tank));
    TapTile(TM::Car);
    EXPECT_TRUE(Playing(TM::Car));
}

// Tries the price from both sides: no saved coins, 299, exactly 300, and 550. Short balances must
// leave coins, lock and popup as they were; the others lose 300 once, so 550 ends at 250.
TEST_F(ModelPopupsTest, CoinsUnlockOnlyWhenTheyCoverThePriceAndAreTakenOnce) {
    struct Case {
        int balance;
        bool unlocks;
    };
    for (const Case c : {Case{-1, false}, Case{kTankPrice - 1, false}, Case{kTankPrice, true}, Case{kTankPrice + 250, true}}) {
        SCOPED_TRACE(c.balance);
        // The old scene has the save file open, so it goes before the file is removed. Without a
        // new file, a Tank unlocked in one case would still be unlocked in the next.
        scene.reset();
        std::filesystem::remove(dir.path() / "save.db");
        Build(c.balance);
        TapTile(TM::Tank);
        // Despite its name, this is true when the balance does not cover the price.
        EXPECT_EQ(unlock().enoughCoinShown(), !c.unlocks);
        scene->Tap(kUnlockCard + "/BtnUnLockByCoin");
        // The case of -1 stands for no saved coins, which reads as a balance of 0.
        const int before = std::max(c.balance, 0);
        EXPECT_EQ(Balance(), c.unlocks ? before - kTankPrice : before);
        EXPECT_EQ(StoredLock(TM::Tank), !c.unlocks);
        EXPECT_EQ(scene->Tile(TM::Tank)->lockShown(), !c.unlocks);
        EXPECT_EQ(scene->Shown(kUnlock), !c.unlocks);
        if (!c.unlocks) continue;
        // Unlocked, the tile opens its model; nothing more is charged.
        TapTile(TM::Tank);
        EXPECT_TRUE(Playing(TM::Tank));
        EXPECT_EQ(Balance(), before - kTankPrice);
    }
}

// Goes through the ways a video's answer can come and checks that Tank unlocks once, at no cost in
// coins. An answer that arrives after the popup closed still counts, and one that arrives after
// the coins paid changes nothing more: 500 becomes 200 and stays there.
TEST_F(ModelPopupsTest, AVideoUnlocksOnceForFreeWhateverItsAnswer) {
    enum class Answer { Once, Twice, Never, AfterClose, NoneReady, AfterCoins };
    struct Case {
        const char* name;
        Answer answer;
        int balance;
        bool unlocked;
        int balanceAfter;
    };
    const Case cases[] = {
        {"once", Answer::Once, 0, true, 0},
        {"twice", Answer::Twice, 0, true, 0},
        {"never", Answer::Never, 0, false, 0},
        {"after the popup closed", Answer::AfterClose, 0, true, 0},
        {"no video ready", Answer::NoneReady, 0, false, 0},
        {"after the coins paid", Answer::AfterCoins, 500, true, 500 - kTankPrice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene.reset();
        // The ads object lives across the cases while scenes are replaced, so rewards and messages
        // left from the previous case would spoil the counts.
        ads.rewards.clear();
        ads.messages.clear();
        ads.ready = c.answer != Answer::NoneReady;
        std::filesystem::remove(dir.path() / "save.db");
        Build(c.balance);
        TapTile(TM::Tank);
        scene->Tap(kUnlockCard + "/BtnUnLockByWatchAds");
        if (c.answer == Answer::NoneReady) {
            EXPECT_TRUE(ads.rewards.empty());
            // With no video ready, nothing waits for an answer and the player gets one message
            // instead.
            EXPECT_EQ(ads.messages.size(), 1u);
        } else {
            ASSERT_EQ(ads.rewards.size(), 1u);
        }
        if (c.answer == Answer::AfterClose) scene->Tap(kUnlockCard + "/BtnClose");
        if (c.answer == Answer::AfterCoins) scene->Tap(kUnlockCard + "/BtnUnLockByCoin");
        scene->Run(0.5);
        // Two calls for Twice, none for Never and NoneReady, one for the rest. NoneReady must give
        // 0, because its rewards list is empty and rewards[0] would be out of range.
        const int answers = c.answer == Answer::Twice ? 2 : (c.answer == Answer::Never || c.answer == Answer::NoneReady) ? 0 : 1;
        // Calls the same stored callback again for Twice, so the second answer belongs to the same
        // request as the first.
        for (int i = 0; i < answers; ++i) ads.rewards[0]();
        scene->Frame();
        EXPECT_EQ(StoredLock(TM::Tank), !c.unlocked);
        EXPECT_EQ(scene->Tile(TM::Tank)->lockShown(), !c.unlocked);
        EXPECT_EQ(Balance(), c.balanceAfter);
        // The popup stays up just in the two cases where nothing unlocked Tank, leaving the player
        // free to choose again.
        EXPECT_EQ(scene->Shown(kUnlock), c.answer == Answer::Never || c.answer == Answer::NoneReady);
    }
}

// Another connection on the same file sees what a kill would leave: at the moment the record
// is written neither the coins nor the record are committed; afterwards both are.
TEST_F(ModelPopupsTest, TheCoinsAndTheUnlockLandInOneTransaction) {
    // The balance equals the price, so the committed value can be told apart clearly: 300 before
    // and 0 after.
    Build(kTankPrice);
    sqlite3* other = nullptr;
    // A separate connection reads committed data, not another connection's open transaction.
    // Read-only is enough, as it just looks.
    ASSERT_EQ(sqlite3_open_v2((dir.path() / "save.db").string().c_str(), &other, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    auto committed = [&](const char* key) {
        sqlite3_stmt* q = nullptr;
        // The cast gives text whatever type the value was stored as, so one helper reads both the
        // coin number and the record. A key with no row gives an empty string.
        sqlite3_prepare_v2(other, "SELECT CAST(value AS TEXT) FROM kv WHERE key = ?1", -1, &q, nullptr);
        sqlite3_bind_text(q, 1, key, -1, SQLITE_TRANSIENT);
        std::string out;
        if (sqlite3_step(q) == SQLITE_ROW) out = reinterpret_cast<const char*>(sqlite3_column_text(q, 0));
        sqlite3_finalize(q);
        return out;
    };
    // The stored record with the Tank's lock cleared, as text.
    auto tankUnlocked = [&] {
        // With exceptions turned off, text that does not parse gives a discarded value instead of
        // a throw, and the search below then finds nothing.
        auto record = nlohmann::json::parse(committed(KeySaveManager::KeyDataProgressModels.c_str()), nullptr, false);
        return record.dump().find("\"IsLock\":false") != std::string::npos;
    };
    // The search would match an open lock on any model, so this first shows that there is none
    // before the unlock.
    ASSERT_FALSE(tankUnlocked());
    // Set inside the innermost callback. If that callback never ran, its checks would be skipped
    // without a failure, and this flag exposes that.
    bool lookedInside = false;
    // Unlock hands its record write to the payment callback, and Spend runs that write inside its
    // own transaction. The callback's result tells Unlock whether the payment went through.
    const bool unlocked = scene->world.Get<ProgressRecord>().Unlock(
        TC::Vehicle, TM::Tank, [&](const std::function<void(engine::SaveStore&)>& write) {
            return CoinWallet(scene->world.Get<engine::SaveStore>()).Spend(kTankPrice, [&](engine::SaveStore& s) {
                write(s);
                // The record has been written by now but nothing is committed, so the other
                // connection must still see the full price and the closed lock.
                EXPECT_EQ(committed("Coin"), std::to_string(kTankPrice));
                EXPECT_FALSE(tankUnlocked());
                lookedInside = true;
            });
        });
    EXPECT_TRUE(unlocked);
    EXPECT_TRUE(lookedInside);
    EXPECT_EQ(committed("Coin"), "0");
    EXPECT_TRUE(tankUnlocked());
    sqlite3_close(other);
}

// A record write that fails inside the transaction (a full disk) takes no coins and keeps
// the lock, in memory and on disk.
TEST_F(ModelPopupsTest, AFailedUnlockWriteTakesNoCoins) {
    // There are 10 coins more than the price, so a short balance cannot be the reason the unlock
    // is refused.
    Build(kTankPrice + 10);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() / "save.db").string().c_str(), &db), SQLITE_OK);
    // A trigger is kept in the database file, so it also acts on the game's own connection. It
    // matches the progress record's key alone, so the coin write itself is let through and has to
    // be rolled back when the record write aborts.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER full BEFORE UPDATE ON kv WHEN NEW.key = 'DataProgressModels' "
                           "BEGIN SELECT RAISE(ABORT, 'disk full'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
    // Capturing starts before the tap so that the failure's log line is caught.
    engine::LogCapture log;
    TapTile(TM::Tank);
    scene->Tap(kUnlockCard + "/BtnUnLockByCoin");
    EXPECT_EQ(Balance(), kTankPrice + 10);
    // Looks at the record in memory without a flush or reload: a failed write must not leave the
    // model unlocked there until the next start.
    EXPECT_TRUE(scene->world.Get<ProgressRecord>().Find(TC::Vehicle, TM::Tank)->IsLock);
    EXPECT_TRUE(scene->Tile(TM::Tank)->lockShown());
    EXPECT_TRUE(scene->Shown(kUnlock));
    EXPECT_EQ(ads.messages.size(), 1u);
    EXPECT_TRUE(log.Contains("no coins were taken"));
}

// Finishes Car through play, then takes both ways out of the reset popup. Watching must come
// first, since it needs the finished record that playing again clears.
TEST_F(ModelPopupsTest, AFinishedTilesPlayAgainResetsTheRecordAndOpensItFromTheStart) {
    Build(0);
    TapTile(TM::Car);
    // The model is not ready for filling as soon as the tile is tapped; isIsPlay tells when it is.
    ASSERT_TRUE(scene->RunUntil([&] { return scene->session().isIsPlay; }, 2));
    auto* reward = scene->Find(ScreensScene::kHud + "/PopupRVGold")->GetComponent<PopupRVGold>();
    ASSERT_TRUE(scene->AutoFillUntil([&] { return reward->IsOpen(); }, 60));
    scene->Settle();
    reward->OnClickButtonContinue();
    // Returning to the catalogue takes some time, so the test waits for the home screen and then
    // lets it settle before tapping a tile.
    ASSERT_TRUE(scene->RunUntil([&] { return scene->home().gameObject().activeInHierarchy(); }, 3));
    scene->Settle();
    ASSERT_TRUE(scene->world.Get<ProgressRecord>().Find(TC::Vehicle, TM::Car)->IsDone);

    // Watch: the finished model opens as it is.
    TapTile(TM::Car);
    ASSERT_TRUE(scene->Shown(kReset));
    EXPECT_FALSE(scene->session().gameObject().activeSelf());
    scene->Tap(kResetCard + "/BtnWatchModel");
    EXPECT_TRUE(Playing(TM::Car));
    EXPECT_TRUE(scene->world.Get<ProgressRecord>().Find(TC::Vehicle, TM::Car)->IsDone);
    scene->hud().ReturnToCatalogue();
    ASSERT_TRUE(scene->RunUntil([&] { return scene->home().gameObject().activeInHierarchy(); }, 3));
    scene->Settle();

    // Play again: the stored record starts over and the model opens uncoloured.
    TapTile(TM::Car);
    ASSERT_TRUE(scene->Shown(kReset));
    scene->Tap(kResetCard + "/BtnRessetData");
    // Flush, then load from the store, so the checks see what a restart would find. The part
    // entries must still exist but hold no marbles: a reset empties them and does not remove them.
    scene->world.Get<ProgressRecord>().Flush();
    auto stored = ProgressRecordStore::Load(scene->world.Get<engine::SaveStore>());
    const DataModel* car = stored ? stored->FindModel(TC::Vehicle, TM::Car) : nullptr;
    ASSERT_TRUE(car);
    EXPECT_FALSE(car->IsDone);
    EXPECT_FALSE(car->IsPlay);
    ASSERT_FALSE(car->DataPartTheModel.empty());
    for (const auto& [part, entry] : car->DataPartTheModel) EXPECT_TRUE(entry->listIdMarblesFillColor.empty());
    EXPECT_TRUE(Playing(TM::Car));
    EXPECT_FALSE(scene->session().winShown());
    EXPECT_FALSE(scene->Shown(kReset));
}

}  // namespace
}  // namespace game::test
