/*
 * Tests SaveStore::Copy as a way to keep a damaged value before its key is written again. A
 * document is saved and its store closed, its bytes are then changed through SQLite directly, and
 * a new store has to fail to load it yet still copy it.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/save_store.h"
#include "engine/store/temp_dir_support.h"

namespace engine {
namespace {

// Overwrites a stored value's bytes behind the store's back, as a damaged file would hold them.
void Damage(const std::filesystem::path& file, const std::string& key, const std::string& bytes) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    // Only the value column changes, so the row keeps everything else the store wrote about the
    // key.
    ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE kv SET value = ?1 WHERE key = ?2", -1, &s, nullptr), SQLITE_OK);
    sqlite3_bind_text(s, 1, bytes.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(s, 2, key.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(s), SQLITE_DONE);
    sqlite3_finalize(s);
    sqlite3_close(db);
}

TEST(SaveStoreCopy, KeepsADamagedValueAsideByteForByte) {
    SetConsoleLogLevel(spdlog::level::off);
    TempDir dir;
    auto file = dir.path() / "save.db";
    {
        World world;
        auto& store = world.Get<SaveStore>();
        ASSERT_TRUE(store.Open(file));
        store.Save("record", Document::parse(R"({"a":1})"));
        store.Save("coins", 5);
    }
    // The closing brace is missing, so the text no longer parses as JSON.
    Damage(file, "record", "{\"a\":1");
    World world;
    auto& store = world.Get<SaveStore>();
    ASSERT_TRUE(store.Open(file));
    EXPECT_FALSE(store.Load<Document>("record"));
    ASSERT_TRUE(store.Copy("record", "record.bad"));
    store.Save("record", Document::object());  // the original can now be replaced
    EXPECT_FALSE(store.Load<Document>("record.bad"));  // still the same damaged bytes
    EXPECT_TRUE(store.Load<Document>("record"));
    ASSERT_TRUE(store.Copy("coins", "record.bad"));  // replaces, type included
    EXPECT_EQ(store.Load<int>("record.bad"), 5);
    // A missing source makes the copy fail, and the target key must not appear.
    EXPECT_FALSE(store.Copy("absent", "other"));
    EXPECT_FALSE(store.Exists("other"));
}

}  // namespace
}  // namespace engine
