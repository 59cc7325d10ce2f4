/*
 * Tests that JSON texts handed to a BackgroundWriter under a file and a key can be loaded as
 * documents from a SaveStore open on the same file. The fixture opens that store first and reads
 * through it, while the writer gets only the path. Values are checked after Flush or after the
 * writer's destruction.
 */
#include "engine/store/background_writer.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/save_store.h"
#include "tests/engine/store/temp_dir_support.h"

namespace engine::store {
namespace {

class BackgroundWriterTest : public ::testing::Test {
protected:
    BackgroundWriterTest() {
        SetConsoleLogLevel(spdlog::level::off);
        EXPECT_TRUE(world.Get<SaveStore>().Open(file));
    }
    std::string Stored(const std::string& key) {
        auto doc = world.Get<SaveStore>().Load<Document>(key);
        return doc ? DumpDocument(*doc) : "(none)";
    }

    // The order of these members matters: file is built from dir, and world comes last so that it
    // is destroyed first, while dir still exists.
    TempDir dir;
    std::filesystem::path file = dir.path() / "save.db";
    World world;
};

TEST_F(BackgroundWriterTest, AFlushedValueIsInTheStoreAsADocument) {
    BackgroundWriter writer;
    writer.Write(file, "record", R"({"a":[1,2,3]})");
    EXPECT_TRUE(writer.Flush());
    EXPECT_FALSE(writer.busy());
    EXPECT_EQ(Stored("record"), R"({"a":[1,2,3]})");
    // The store's own writes of other keys go on beside it.
    EXPECT_TRUE(world.Get<SaveStore>().Save("coins", 5));
    EXPECT_EQ(world.Get<SaveStore>().Load<int>("coins", 0), 5);
}

TEST_F(BackgroundWriterTest, TheNewestValueWinsAndNothingHandedOverIsLostAtTheEnd) {
    {
        BackgroundWriter writer;
        for (int i = 0; i < 50; ++i) writer.Write(file, "record", "{\"n\":" + std::to_string(i) + "}");
    }  // destroyed without a flush: what was pending is written first
    EXPECT_EQ(Stored("record"), R"({"n":49})");
}

TEST_F(BackgroundWriterTest, AFileThatIsNotAStoreFailsTheFlushOnce) {
    BackgroundWriter writer;
    writer.Write(dir.path() / "missing" / "save.db", "record", "{}");
    EXPECT_FALSE(writer.Flush());
    EXPECT_TRUE(writer.Flush()) << "the failure is reported once";
    writer.Write(dir.path() / "missing" / "save.db", "record", "{}");
    // Takes the second failure, so that the Flush after the good write answers for that write
    // alone.
    writer.Flush();
    writer.Write(file, "record", R"({"ok":true})");
    EXPECT_TRUE(writer.Flush());
    EXPECT_FALSE(writer.TakeFailure());
    EXPECT_EQ(Stored("record"), R"({"ok":true})");
}

}  // namespace
}  // namespace engine::store
