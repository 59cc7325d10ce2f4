// Saves that do not wait for the disk: readable at once and by another connection, kept when
// the game is killed, joined to a batch that is open, and failures still told.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/save_store.h"
#include "engine/store/store_test_support.h"
#include "engine/store/temp_dir_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives these tests a suite name of their own; the file and the way to open a store on it come
// from SaveStoreFileTest.
class SaveStoreSoonTest : public SaveStoreFileTest {};

TEST_F(SaveStoreSoonTest, AValueSavedSoonIsCommittedAtOnceAndABatchThatDoesNotWaitAtItsEnd) {
    World world;
    auto& store = OpenStore(world);
    World other;  // a second connection sees only committed data
    auto& reader = OpenStore(other);
    EXPECT_TRUE(store.SaveSoon("Select_Item_First", true));
    EXPECT_TRUE(store.SaveSoon("ColorR", 0.25f));
    EXPECT_TRUE(store.Load("Select_Item_First", false));
    EXPECT_TRUE(reader.Load("Select_Item_First", false));
    EXPECT_FLOAT_EQ(reader.Load("ColorR", 0.0f), 0.25f);
    {
        auto batch = store.Transaction(/*waitForDisk=*/false);
        store.Save("ColorG", 0.5f);
        store.SaveSoon("KeyTut", true);  // joins the open batch
        // The reader sees neither value while the batch is open. The commit happens when batch is
        // destroyed at the end of this block, so the checks that expect the values have to stand
        // after it.
        EXPECT_FALSE(reader.Exists("KeyTut"));
        EXPECT_FALSE(reader.Exists("ColorG"));
    }
    EXPECT_TRUE(reader.Load("KeyTut", false));
    EXPECT_FLOAT_EQ(reader.Load("ColorG", 0.0f), 0.5f);
    EXPECT_TRUE(store.Save("Coin", 7));
    EXPECT_EQ(reader.Load("Coin", 0), 7);
    EXPECT_EQ(store.writeProblem(), SaveStore::WriteProblem::None);
}

// Saves a flag, then a batch, without waiting for the disk, says so, and waits to be killed.
[[noreturn]] void SaveSoonAndWait(const fs::path& file, int readyFd) {
    SetConsoleLogLevel(spdlog::level::off);
    World world;
    auto& store = world.Get<SaveStore>();
    if (!store.Open(file)) _exit(3);
    if (!store.SaveSoon("Select_Item_First", true)) _exit(4);
    {
        auto batch = store.Transaction(/*waitForDisk=*/false);
        for (const char* key : {"ColorR", "ColorG", "ColorB", "ColorA"}) store.Save(key, 1.0f);
    }
    char ready = 1;
    // Sent only after the batch has ended, so the parent's kill comes after both commits and never
    // in the middle of one.
    if (write(readyFd, &ready, 1) != 1) _exit(5);
    // Waiting here keeps world from being destroyed, so no orderly close can help the data reach
    // the file.
    for (;;) pause();
}

TEST_F(SaveStoreSoonTest, AGameKilledRightAfterSavingSoonKeepsWhatItSaved) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // The fork comes before this test opens a store, because an SQLite connection must not be
    // carried across a fork.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) SaveSoonAndWait(file_, ready[1]);
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    const int status = KillAndReap(child, ready);
    // Confirms that the child died from the signal; a child that ended by itself would not test
    // the kill.
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;

    World world;
    auto& store = OpenStore(world);
    ASSERT_FALSE(store.movedAside());
    EXPECT_TRUE(store.Load("Select_Item_First", false));
    for (const char* key : {"ColorR", "ColorG", "ColorB", "ColorA"}) EXPECT_FLOAT_EQ(store.Load(key, 0.0f), 1.0f) << key;
}

TEST_F(SaveStoreSoonTest, ASaveSoonThatDoesNotFitFailsAndSaysTheDiskIsFull) {
    World world;
    auto& store = OpenStore(world);
    store.Save("Coin", 1);
    // Caps the file at its present size, so a value of 64 * 1024 = 65536 bytes, which needs more
    // room, cannot be stored.
    ASSERT_TRUE(store.SetMaxFileSize(int64_t(fs::file_size(file_))));
    LogCapture log;
    EXPECT_FALSE(store.SaveSoon("Big", std::string(64 * 1024, 'x')));
    EXPECT_EQ(store.writeProblem(), SaveStore::WriteProblem::DiskFull);
    EXPECT_FALSE(store.Exists("Big"));
    {
        auto batch = store.Transaction(/*waitForDisk=*/false);
        // This value would fit by itself, but it shares the batch with one that does not, so Coin
        // must still be 1 afterwards.
        store.Save("Coin", 2);
        store.Save("Big", std::string(64 * 1024, 'y'));
    }
    EXPECT_EQ(store.Load("Coin", 0), 1) << "a batch that cannot commit keeps nothing";
    // Raises the cap to 2^30 bytes. The problem is cleared by the successful write that follows.
    ASSERT_TRUE(store.SetMaxFileSize(int64_t(1) << 30));
    EXPECT_TRUE(store.SaveSoon("Coin", 3));
    EXPECT_EQ(store.writeProblem(), SaveStore::WriteProblem::None);
}

// Open is never called here, so there is no disk to wait for, and both ways of saving must simply
// make the values readable.
TEST(SaveStoreSoon, InMemoryItIsAPlainSave) {
    World world;
    auto& store = world.Get<SaveStore>();
    EXPECT_TRUE(store.SaveSoon("KeyTut", true));
    {
        auto batch = store.Transaction(/*waitForDisk=*/false);
        store.Save("Coin", 4);
    }
    EXPECT_TRUE(store.Load("KeyTut", false));
    EXPECT_EQ(store.Load("Coin", 0), 4);
}

}  // namespace
}  // namespace engine
