/*
 * Opens database files read-only with and without a place for the reason, and expects the same
 * verdict either way. The unusable files come from the shared list of damaged ones, extended here
 * with a missing path and a folder; a sound one is written by the class itself. The save store is
 * then checked to go on working in memory after a refusal.
 */
#include "engine/store/sqlite_file.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/store/save_store.h"
#include "engine/store/store_test_support.h"
#include "engine/store/temp_dir_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr int32_t kAppId = 0x4b56;

// A caller that only needs the verdict passes no reason: every way the file can be
// unusable is still refused, a sound file still opens, and a later look still tells why.
TEST(KvFileReadOnlyTest, ANullReasonIsAllowedWhateverTheFileIs) {
    TempDir dir;
    std::vector<DamagedFile> files = DamagedFiles();
    files.push_back({"Missing", [](const fs::path&) {}});
    files.push_back({"AFolder", [](const fs::path& f) { fs::create_directory(f); }});
    for (const DamagedFile& bad : files) {
        SCOPED_TRACE(bad.name);
        // A separate name for each case keeps one maker's leftovers from reaching the next.
        const fs::path file = dir.path() / (bad.name + ".db");
        bad.make(file);
        store::KvFile kv("test store", kAppId);
        EXPECT_FALSE(kv.OpenReadOnly(file, nullptr));
        EXPECT_EQ(kv.db(), nullptr);
        EXPECT_FALSE(kv.OpenReadOnly(file));
        std::string why;
        EXPECT_FALSE(kv.OpenReadOnly(file, &why));
        EXPECT_FALSE(why.empty());
    }

    const fs::path sound = dir.path() / "sound.db";
    {
        // The block ends the writer before the file is opened for reading.
        store::KvFile writer("test store", kAppId);
        ASSERT_TRUE(writer.OpenFile(sound));
    }
    store::KvFile kv("test store", kAppId);
    EXPECT_TRUE(kv.OpenReadOnly(sound, nullptr));
    EXPECT_NE(kv.db(), nullptr);
    // The file has just opened as sound, so this refusal comes from who is asking, not from
    // damage.
    store::KvFile other("another store", kAppId + 1);
    EXPECT_FALSE(other.OpenReadOnly(sound, nullptr)) << "not this store's file";
}

TEST(SaveStoreReadOnlyNullReasonTest, AMissingFileLeavesTheStoreInMemory) {
    TempDir dir;
    World world;
    auto& store = world.Get<SaveStore>();
    EXPECT_FALSE(store.OpenReadOnly(dir.path() / "absent.db", nullptr));
    EXPECT_FALSE(store.isOpenOnDisk());
    store.Save("Coin", 3);
    EXPECT_EQ(store.Load("Coin", 0), 3);
}

}  // namespace
}  // namespace engine
