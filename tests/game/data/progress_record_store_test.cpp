/*
 * Checks what ProgressRecordStore::SetUp makes of each state a save database can be in at start:
 * nothing stored, a record with fewer models than the catalogue, and a value that cannot be read.
 * The fixture keeps one save.db in a scratch folder, and opening it from a second World plays the
 * part of a restart. The unreadable cases change the file through plain SQLite between two Worlds,
 * then read it back the same way.
 */
#include "game/data/progress_record_store.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/data/key_save_manager.h"
#include "game/data/record_json.h"
#include "game/data/record_setup.h"
#include "tests/game/data/content_fixture.h"

namespace game::test {
namespace {

const std::string& kKey = KeySaveManager::KeyDataProgressModels;

class ProgressRecordStoreTest : public ::testing::Test {
protected:
    ProgressRecordStoreTest() { engine::SetConsoleLogLevel(spdlog::level::off); }
    // The store belongs to the World passed in, so the reference must not outlive it. The path is
    // the same on each call, which lets a later World find what an earlier one saved.
    engine::SaveStore& OpenStore(engine::World& world) {
        auto& store = world.Get<engine::SaveStore>();
        EXPECT_TRUE(store.Open(dir.path() / "save.db"));
        return store;
    }
    Catalogue catalogue = MakeCatalogue({{TypeCatergory::Vehicle, {TypeModel::Car, TypeModel::Tank}}});
    ScratchDir dir;
};

TEST_F(ProgressRecordStoreTest, FirstStartBuildsAndSavesTheRecord) {
    {
        engine::World world;
        auto result = ProgressRecordStore::SetUp(OpenStore(world), catalogue);
        EXPECT_TRUE(result.created);
        EXPECT_TRUE(result.record.FindModel(TypeCatergory::Vehicle, TypeModel::Tank));
    }
    // The first World is destroyed by now, so whatever this one finds came from the file.
    engine::World world;
    auto& store = OpenStore(world);
    ASSERT_TRUE(store.Exists(kKey));
    auto result = ProgressRecordStore::SetUp(store, catalogue);
    EXPECT_FALSE(result.created);
    EXPECT_EQ(result.modelsAdded, 0);
    EXPECT_TRUE(result.keptAsideUnder.empty());
}

TEST_F(ProgressRecordStoreTest, ReturningPlayerGainsNewModelsInMemoryOnly) {
    engine::World world;
    auto& store = OpenStore(world);
    // Built from a catalogue with Car alone, so against the fixture's catalogue exactly one model,
    // Tank, is missing and modelsAdded is 1.
    DataCatergory old = BuildFreshRecord(MakeCatalogue({{TypeCatergory::Vehicle, {TypeModel::Car}}}));
    old.FindModel(TypeCatergory::Vehicle, TypeModel::Car)->IsDone = true;
    ProgressRecordStore::Save(store, old);
    auto result = ProgressRecordStore::SetUp(store, catalogue);
    EXPECT_FALSE(result.created);
    EXPECT_EQ(result.modelsAdded, 1);
    EXPECT_TRUE(result.record.FindModel(TypeCatergory::Vehicle, TypeModel::Car)->IsDone);
    EXPECT_TRUE(result.record.FindModel(TypeCatergory::Vehicle, TypeModel::Tank));
    // The extension reaches the store with the next whole-record write.
    EXPECT_FALSE(ProgressRecordStore::Load(store)->FindModel(TypeCatergory::Vehicle, TypeModel::Tank));
}

TEST_F(ProgressRecordStoreTest, UnreadableRecordIsKeptAsideAndReplaced) {
    struct Case {
        const char* what;
        std::string bytes;  // what the stored value holds
    };
    // The first text breaks off inside an object and does not parse. The second is valid JSON, but
    // holds a number where the categories belong.
    const Case cases[] = {
        {"damaged text", "{\"Catergorys\":{\"Vehicle\":"},
        {"not a record", "{\"Catergorys\":5}"},
    };
    for (const Case& c : cases) {
        ScratchDir local;
        auto file = local.path() / "save.db";
        {
            engine::World world;
            auto& store = world.Get<engine::SaveStore>();
            ASSERT_TRUE(store.Open(file));
            // The UPDATE below changes only a row that exists, so the key needs some value first.
            // The entry stored next takes the name ending in 1, which pushes the copy made later
            // to 2.
            store.Save(kKey, engine::Document::object());
            store.Save(kKey + ".unreadable-1", std::string("an earlier one"));
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
        // The bytes go straight into an SQL literal, which works only while no case contains a
        // single quote.
        std::string sql = "UPDATE kv SET value = '" + c.bytes + "' WHERE key = '" + kKey + "'";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);

        engine::World world;
        auto& store = world.Get<engine::SaveStore>();
        ASSERT_TRUE(store.Open(file));
        engine::LogCapture log;
        auto result = ProgressRecordStore::SetUp(store, catalogue);
        EXPECT_TRUE(result.created) << c.what;
        EXPECT_EQ(result.keptAsideUnder, kKey + ".unreadable-2") << c.what;
        EXPECT_TRUE(log.Contains("kept aside under 'DataProgressModels.unreadable-2'")) << c.what;
        EXPECT_EQ(store.Load<std::string>(kKey + ".unreadable-1"), "an earlier one") << c.what;
        // The fresh record is stored; the copy still holds the bad value as it was.
        ASSERT_TRUE(ProgressRecordStore::Load(store)) << c.what;
        EXPECT_FALSE(ProgressRecordStore::Load(store)->Catergorys.empty()) << c.what;
        // Read through SQLite rather than the store, so the comparison is with the raw bytes and
        // no parsing comes between.
        sqlite3* check = nullptr;
        sqlite3_open(file.string().c_str(), &check);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(check, "SELECT value FROM kv WHERE key = ?1", -1, &s, nullptr);
        std::string aside = kKey + ".unreadable-2";
        sqlite3_bind_text(s, 1, aside.c_str(), -1, SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))), c.bytes) << c.what;
        // The text pointer from the row is valid only until the statement is finalized, so it was
        // copied into a string first. Finalizing must also precede sqlite3_close, which refuses to
        // close while a statement is open.
        sqlite3_finalize(s);
        sqlite3_close(check);
    }
}

TEST_F(ProgressRecordStoreTest, AbsentCoinBalanceReadsZero) {
    engine::World world;
    auto& store = OpenStore(world);
    EXPECT_EQ(ReadCoin(store), 0);
    store.Save(KeySaveManager::KeyCoin, 800);
    EXPECT_EQ(ReadCoin(store), 800);
}

}  // namespace
}  // namespace game::test
