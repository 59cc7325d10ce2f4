/*
 * Exercises what happens to a database file that cannot be used: opening for writing moves it and
 * its log aside and starts fresh, while opening read-only refuses it and touches nothing. The
 * damaged input is built through a raw SQLite connection, since it needs both an unmerged
 * write-ahead log and a broken page. The tests work by comparison: they record file bytes or a
 * whole folder, run the store, and compare afterwards. The snapshot therefore has to be taken
 * before the store under test opens the file.
 */
#include "engine/store/set_aside.h"

#include <set>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/save_store.h"
#include "engine/store/store_test_support.h"
#include "engine/store/temp_dir_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Appends to the last path component with +=, where / would add a new one: save.db with -wal gives
// save.db-wal, the name SQLite uses for the log. The path is taken by value, so the caller's stays
// unchanged.
fs::path WithSuffix(fs::path p, const char* s) { return p += s; }

// Pairs each name with the file's contents, so a comparison notices a rewritten file as well as an
// added or removed one. The set sorts the entries, because directory_iterator promises no order.
std::set<std::string> Listing(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string() + ":" + ReadFileBytes(e.path()));
    return out;
}

// A store whose newest values are only in its write-ahead log and whose main file has one
// damaged page (a table the store itself never reads), as a crash and a bad sector leave it.
void MakeDamagedStoreWithLog(const fs::path& file) {
    {
        World world;
        auto& store = world.Get<SaveStore>();
        ASSERT_TRUE(store.Open(file));
        store.Save("Coin", 1);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE extra(x); INSERT INTO extra VALUES(randomblob(3000));", nullptr, nullptr,
                           nullptr),
              SQLITE_OK);
    // Merges everything so far into the main file and empties the log. The new table's page is
    // then at its final offset in the file, and the log will hold only the update that follows.
    ASSERT_EQ(sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name='extra'", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    const int page = sqlite3_column_int(stmt, 0);
    sqlite3_finalize(stmt);
    // After this Coin is 1 in the main file and 250 only in the log.
    ASSERT_EQ(sqlite3_exec(db, "UPDATE kv SET value = 250 WHERE key = 'Coin'", nullptr, nullptr, nullptr), SQLITE_OK);
    // Leave the log as a killed process would.
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_close(db);
    ASSERT_GT(fs::file_size(WithSuffix(file, "-wal")), 0u);
    std::string bytes = ReadFileBytes(file);
    // SQLite numbers pages from 1, so with 4096-byte pages, page 3 would start at byte 2 * 4096 =
    // 8192. Overwriting the first 64 bytes destroys the page's b-tree header.
    for (size_t i = 0; i < 64; ++i) bytes[size_t(page - 1) * 4096 + i] = char(0xEE);
    WriteFileBytes(file, bytes);
}

TEST(SetAsideTest, ADamagedStoreAndItsLogAreKeptByteForByteBeforeAnythingRepairsThem) {
    TempDir dir;
    const fs::path file = dir.path() / "save.db";
    MakeDamagedStoreWithLog(file);
    const std::string mainBytes = ReadFileBytes(file);
    const std::string logBytes = ReadFileBytes(WithSuffix(file, "-wal"));

    LogCapture log;
    World world;
    auto& store = world.Get<SaveStore>();
    ASSERT_TRUE(store.Open(file));
    ASSERT_TRUE(store.movedAside());
    // Comparing inside EXPECT_TRUE keeps a failure from printing whole binary files.
    EXPECT_TRUE(ReadFileBytes(*store.movedAside()) == mainBytes) << "the main file as found";
    ASSERT_TRUE(fs::exists(WithSuffix(*store.movedAside(), "-wal"))) << "the log kept beside it";
    EXPECT_TRUE(ReadFileBytes(WithSuffix(*store.movedAside(), "-wal")) == logBytes) << "the log as found";
    EXPECT_FALSE(store.Exists("Coin")) << "a fresh store";
    EXPECT_EQ(log.Count("moved aside"), 1u);
}

TEST(SetAsideTest, TheNameTakesANumberWhenAnEarlierCopyHasIt) {
    TempDir dir;
    const fs::path file = dir.path() / "prefs.db";
    std::vector<fs::path> kept;
    // Each round puts new files at the same path, so the second and third moves find the earlier
    // names taken. The contents are plain text, so the move cannot depend on a valid database.
    for (int i = 0; i < 3; ++i) {
        WriteFileBytes(file, "copy " + std::to_string(i));
        WriteFileBytes(WithSuffix(file, "-wal"), "log " + std::to_string(i));
        WriteFileBytes(WithSuffix(file, "-shm"), "index");
        std::string error;
        auto where = store::SetAsideDamaged(file, &error);
        ASSERT_TRUE(where) << error;
        EXPECT_TRUE(error.empty()) << error;
        kept.push_back(*where);
    }
    EXPECT_FALSE(fs::exists(file));
    EXPECT_FALSE(fs::exists(WithSuffix(file, "-wal")));
    EXPECT_FALSE(fs::exists(WithSuffix(file, "-shm"))) << "derived data is not kept";
    ASSERT_EQ(std::set<fs::path>(kept.begin(), kept.end()).size(), 3u) << "three distinct names";
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ReadFileBytes(kept[size_t(i)]), "copy " + std::to_string(i));
        EXPECT_EQ(ReadFileBytes(WithSuffix(kept[size_t(i)], "-wal")), "log " + std::to_string(i));
    }
}

TEST(SetAsideTest, AMissingFileIsReportedNotInvented) {
    TempDir dir;
    std::string error;
    EXPECT_FALSE(store::SetAsideDamaged(dir.path() / "absent.db", &error));
    EXPECT_NE(error.find("absent.db"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// Reading without the right to change anything: while a game holds the store open (its log
// not merged), and after a crash left a damaged file.
TEST(SaveStoreReadOnlyTest, ReadsTheNewestValuesAndLeavesTheFolderExactlyAsItWas) {
    TempDir dir;
    const fs::path file = dir.path() / "save.db";
    World playing;
    auto& live = playing.Get<SaveStore>();
    ASSERT_TRUE(live.Open(file));
    live.Save("Coin", 600);
    live.Save("Name", std::string("kept"));
    ASSERT_TRUE(fs::exists(WithSuffix(file, "-wal")));
    const auto before = Listing(dir.path());

    World looking;
    auto& store = looking.Get<SaveStore>();
    std::string why;
    ASSERT_TRUE(store.OpenReadOnly(file, &why)) << why;
    EXPECT_EQ(store.Load("Coin", 0), 600);
    EXPECT_EQ(store.Load("Name", ""), "kept");
    LogCapture log;
    EXPECT_FALSE(store.Save("Coin", 1)) << "a look never writes";
    store.Close();
    EXPECT_EQ(Listing(dir.path()), before);
}

TEST(SaveStoreReadOnlyTest, ADamagedOrMissingFileIsReportedAndNothingIsMovedOrCreated) {
    TempDir dir;
    const fs::path file = dir.path() / "save.db";
    World world;
    auto& store = world.Get<SaveStore>();
    std::string why;
    EXPECT_FALSE(store.OpenReadOnly(file, &why));
    EXPECT_TRUE(fs::is_empty(dir.path()));

    MakeDamagedStoreWithLog(file);
    const auto before = Listing(dir.path());
    // The same store object is used again after the refusal above, now on a file that exists but
    // is damaged.
    EXPECT_FALSE(store.OpenReadOnly(file, &why));
    EXPECT_FALSE(why.empty());
    EXPECT_EQ(Listing(dir.path()), before);
    store.Save("Coin", 3);
    EXPECT_EQ(store.Load("Coin", 0), 3) << "the store is back in memory";
}

}  // namespace
}  // namespace engine
