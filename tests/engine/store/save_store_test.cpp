/*
 * Tests SaveStore, a store of typed values under string keys that works in memory until Open ties
 * it to an SQLite file. Most tests save through one World and read through another, either later,
 * to see what the file kept, or at the same time, to see what is committed. The rest provoke
 * failures: wrong types, a folder that cannot be made, a full file, a file locked by another
 * connection and damaged files. They check the returned value together with the log lines,
 * writeProblem or movedAside.
 */
#include "engine/store/save_store.h"

#include <cerrno>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/store_test_support.h"
#include "engine/store/temp_dir_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class SaveStoreTest : public SaveStoreFileTest {};

// The keys are deliberately not in alphabetical order (Truck before Car, wheels before cab), so a
// store that sorted them would fail the text comparison in ExpectAllCases.
Document SampleDocument() {
    return Document::parse(R"({"Catergorys":{"Vehicle":{"DataAll":{"Truck":{"IsPlay":true,"IsDone":false,
        "IsLock":true,"DataPartTheModel":{"wheels":{"listIdMarblesFillColor":[5,3,9],"IsShow":true},
        "cab":{"listIdMarblesFillColor":[],"IsShow":false}}},"Car":{"IsPlay":false}}}}})");
}

struct Case {
    std::string key;
    // The alternative held here decides the type the value is saved as and later loaded as.
    SaveStore::Value value;
};
// Holds the edges of each type: both bools, the smallest int, a float with no exact binary form,
// text with quotes, a newline and non-ASCII letters, and empty strings and documents. The smallest
// int is written as a subtraction because 2147483648 does not fit an int.
const Case kCases[] = {
    {"flagTrue", true},
    {"flagFalse", false},
    {"coins", 600},
    {"lowest", -2147483647 - 1},
    {"colour", 0.123456f},
    {"text", std::string("xin chào \"quoted\"\n")},
    {"empty", std::string()},
    {"record", SampleDocument()},
    {"emptyDoc", Document::object()},
    {"list", Document::array({3, 1, 2})},
};

// Loads each case as the very type it was saved with. The assertion inside the visitor leaves only
// the visitor, so one missing key does not keep the remaining cases from being checked.
void ExpectAllCases(const SaveStore& store) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.key);
        std::visit(
            [&](const auto& want) {
                using T = std::decay_t<decltype(want)>;
                auto got = store.Load<T>(c.key);
                ASSERT_TRUE(got.has_value());
                EXPECT_EQ(*got, want);
                // Same text means same key order too.
                if constexpr (std::is_same_v<T, Document>) EXPECT_EQ(got->dump(), want.dump());
            },
            c.value);
    }
}

TEST_F(SaveStoreTest, EveryTypeRoundTripsInMemoryAndThroughTheFile) {
    {
        World world;
        auto& memory = world.Get<SaveStore>();
        for (const Case& c : kCases) std::visit([&](const auto& v) { memory.Save(c.key, v); }, c.value);
        ExpectAllCases(memory);
    }
    {
        World world;
        auto& store = OpenStore(world);
        for (const Case& c : kCases) std::visit([&](const auto& v) { EXPECT_TRUE(store.Save(c.key, v)); }, c.value);
    }
    World world;
    auto& store = OpenStore(world);
    ExpectAllCases(store);
    // Equal counts show that Keys lists the saved keys only, without entries of the store's own.
    EXPECT_EQ(store.Keys().size(), std::size(kCases));
    EXPECT_FALSE(store.movedAside());
}

TEST_F(SaveStoreTest, AbsentKeysGiveTheDefaultOrNothingWithoutALogLine) {
    World world;
    auto& store = OpenStore(world);
    // Starts after the store is open, so anything logged while opening does not count.
    LogCapture log;
    EXPECT_FALSE(store.Exists("Coin"));
    EXPECT_FALSE(store.Load<int>("Coin").has_value());
    EXPECT_EQ(store.Load("Coin", 7), 7);
    EXPECT_EQ(store.Load("KeyRating", true), true);
    EXPECT_EQ(store.Load<std::string>("name", "none"), "none");
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SaveStoreTest, ReadingAsAnotherTypeGivesTheDefaultAndALogLine) {
    World world;
    auto& store = OpenStore(world);
    store.Save("Coin", 250);
    store.Save("ColorR", 0.5f);
    store.Save("KeyTut", true);
    store.Save("name", std::string("Car"));
    store.Save("DataProgressModels", SampleDocument());
    struct Mismatch {
        std::function<bool()> readsDefault;
        const char* fragment;
    };
    // Each default differs from what a conversion would give: KeyTut would turn into 1, not 4, and
    // Coin into 250.0, not 3.5. Getting the default therefore proves that nothing was converted.
    const Mismatch cases[] = {
        {[&] { return store.Load("Coin", 3.5f) == 3.5f; }, "'Coin' holds a int, read as a float"},
        {[&] { return store.Load("ColorR", 9) == 9; }, "'ColorR' holds a float, read as a int"},
        {[&] { return store.Load("KeyTut", 4) == 4; }, "'KeyTut' holds a bool, read as a int"},
        {[&] { return store.Load("Coin", false) == false; }, "'Coin' holds a int, read as a bool"},
        {[&] { return !store.Load<Document>("name"); }, "'name' holds a string, read as a document"},
        {[&] { return store.Load<std::string>("DataProgressModels", "x") == "x"; },
         "'DataProgressModels' holds a document, read as a string"},
    };
    for (const Mismatch& m : cases) {
        // A new capture for each case, so the count covers a single read.
        LogCapture log;
        EXPECT_TRUE(m.readsDefault()) << m.fragment;
        EXPECT_EQ(log.Count(m.fragment), 1u) << m.fragment;
    }
    EXPECT_EQ(store.Load("Coin", 0), 250) << "the stored value is untouched";
}

TEST_F(SaveStoreTest, SaveReplacesTheValueAndItsTypeAndDeleteRemovesIt) {
    World world;
    auto& store = OpenStore(world);
    store.Save("k", 1);
    store.Save("k", std::string("now text"));
    EXPECT_EQ(store.Load<std::string>("k", ""), "now text");
    EXPECT_FALSE(store.Load<int>("k"));
    store.Delete("k");
    // Deleting a key that does not exist must do no harm.
    store.Delete("never there");
    EXPECT_FALSE(store.Exists("k"));
    EXPECT_TRUE(store.Keys().empty());
}

TEST_F(SaveStoreTest, ADocumentThatShrinksAndGrowsKeepsExactlyItsText) {
    // Documents are padded on disk; the padding must never leak into what is read back.
    World world;
    auto& store = OpenStore(world);
    // Long and short texts alternate under one key, so bytes left over from a longer one would
    // show up in the next.
    for (int n : {4000, 10, 1, 700, 0, 5000}) {
        // The remainder makes the name 23, 10, 1, 21, 0 and 53 characters long in turn, so the
        // text lengths do not all fall on round sizes.
        Document doc = {{"ids", Document::array()}, {"name", std::string(n % 97, 'x')}};
        for (int i = 0; i < n; ++i) doc["ids"].push_back(i);
        store.Save("doc", doc);
        auto back = store.Load<Document>("doc");
        ASSERT_TRUE(back);
        EXPECT_EQ(back->dump(), doc.dump()) << n;
    }
}

TEST_F(SaveStoreTest, ValuesSavedBeforeOpeningAreCarriedIntoTheFile) {
    {
        World world;
        auto& store = OpenStore(world);
        store.Save("Coin", 10);
        store.Save("Year", 2026);
    }
    {
        World world;
        auto& store = world.Get<SaveStore>();
        // The file already holds 10 for this key. The value saved before Open must win, while
        // Year, which exists only in the file, must still be there.
        store.Save("Coin", 20);
        ASSERT_TRUE(store.Open(file_));
        EXPECT_EQ(store.Load("Coin", 0), 20);
        EXPECT_EQ(store.Load("Year", 0), 2026);
    }
    World world;
    // A third store shows that the carried value was written to the file and not just kept in
    // memory.
    EXPECT_EQ(OpenStore(world).Load("Coin", 0), 20);
}

TEST_F(SaveStoreTest, ABatchCommitsTogetherAndNestedBatchesJoinTheOuterOne) {
    World world;
    auto& store = OpenStore(world);
    World other;  // a second connection sees only committed data
    auto& reader = OpenStore(other);
    {
        auto outer = store.Transaction();
        store.Save("DataProgressModels", SampleDocument());
        {
            // Ends before outer does. Its value must wait for the outer batch, which commits when
            // its own block closes.
            SaveStore::Batch inner(store);
            store.Save("KeyTut", true);
        }
        EXPECT_FALSE(reader.Exists("KeyTut")) << "inner batch must not commit on its own";
        store.Save("Coin", 5);
        // The store sees its own uncommitted value, although the reader does not yet.
        EXPECT_TRUE(store.Exists("Coin"));
    }
    EXPECT_TRUE(reader.Exists("KeyTut"));
    EXPECT_TRUE(reader.Exists("DataProgressModels"));
    EXPECT_EQ(reader.Load("Coin", 0), 5);
}

TEST_F(SaveStoreTest, AFolderThatCannotBeCreatedKeepsTheStoreInMemory) {
    // The stream is a temporary, so the file is written and closed by the end of this statement.
    // With a plain file at that path, no folder can be created there.
    std::ofstream(dir_.path() / "blocker") << "a file where a folder should be";
    World world;
    auto& store = world.Get<SaveStore>();
    LogCapture log;
    EXPECT_FALSE(store.Open(dir_.path() / "blocker" / "save.db"));
    EXPECT_FALSE(store.isOpenOnDisk());
    EXPECT_EQ(store.writeProblem(), SaveStore::WriteProblem::Other) << "nothing will be kept, and that is said";
    EXPECT_GE(log.Count("cannot"), 1u);
    // Saving and loading go on in memory after the failed Open.
    store.Save("Coin", 3);
    EXPECT_EQ(store.Load("Coin", 0), 3);
}

TEST_F(SaveStoreTest, AWriteThatDoesNotFitSaysTheDiskIsFullUntilAWriteSucceeds) {
    World world;
    auto& store = OpenStore(world);
    store.Save("Coin", 1);
    EXPECT_EQ(store.writeProblem(), SaveStore::WriteProblem::None);
    // With the cap at the present size the file cannot grow, which stands in for a full disk
    // without filling one.
    ASSERT_TRUE(store.SetMaxFileSize(int64_t(fs::file_size(file_))));
    LogCapture log;
    store.Save("Big", std::string(64 * 1024, 'x'));
    EXPECT_EQ(store.writeProblem(), SaveStore::WriteProblem::DiskFull);
    EXPECT_FALSE(store.Exists("Big"));
    {
        // A batch that cannot commit says so too, and keeps nothing of what it held.
        SaveStore::Batch batch(store);
        // Would fit alone; it is lost because the batch it belongs to cannot commit, and Coin
        // stays at 1.
        store.Save("Coin", 2);
        store.Save("Big", std::string(64 * 1024, 'y'));
    }
    EXPECT_EQ(store.writeProblem(), SaveStore::WriteProblem::DiskFull);
    EXPECT_EQ(store.Load("Coin", 0), 1);
    ASSERT_TRUE(store.SetMaxFileSize(int64_t(1) << 30));
    // Raising the cap is not enough by itself: it is this successful save that sets the problem
    // back to None.
    store.Save("Coin", 3);
    EXPECT_EQ(store.writeProblem(), SaveStore::WriteProblem::None);
}

TEST(SaveStoreWriteProblem, FailuresAreToldByWhatTheyMeanForThePlayer) {
    using P = SaveStore::WriteProblem;
    // Pairs an SQLite result code with the system's errno. SQLITE_FULL and SQLITE_READONLY decide
    // alone, with errno 0, while for the others errno decides: SQLITE_IOERR_WRITE means a full
    // disk with ENOSPC, a read-only folder with EROFS and Other with EIO.
    const struct {
        int sqlite, sys;
        P want;
    } cases[] = {
        {SQLITE_FULL, 0, P::DiskFull},          {SQLITE_IOERR_WRITE, ENOSPC, P::DiskFull},
        {SQLITE_IOERR_FSYNC, EDQUOT, P::DiskFull}, {SQLITE_READONLY, 0, P::ReadOnly},
        {SQLITE_IOERR_WRITE, EROFS, P::ReadOnly}, {SQLITE_CANTOPEN, EACCES, P::ReadOnly},
        {SQLITE_IOERR_WRITE, EIO, P::Other},     {SQLITE_CANTOPEN, 0, P::Other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SaveStore::ClassifyWriteError(c.sqlite, c.sys), c.want) << c.sqlite << " errno " << c.sys;
    EXPECT_STREQ(SaveStore::Describe(P::DiskFull), "the disk is full");
    EXPECT_STREQ(SaveStore::Describe(P::ReadOnly), "the save folder is read-only");
}

TEST_F(SaveStoreTest, AFileLockedByAnotherProgramIsLeftAloneAndTheStoreStaysInMemory) {
    {
        World world;
        OpenStore(world).Save("Coin", 77);
    }
    // A plain SQLite connection plays the other program, so the lock does not depend on the
    // store's code.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file_.c_str(), &other), SQLITE_OK);
    // BEGIN EXCLUSIVE takes the lock at once, without waiting for a first write, and keeps it
    // until the COMMIT below.
    ASSERT_EQ(sqlite3_exec(other, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        LogCapture log;
        World world;
        auto& store = world.Get<SaveStore>();
        EXPECT_FALSE(store.Open(file_));
        // A locked file is in use, not damaged. Moving it aside would take it away from the
        // program that holds it.
        EXPECT_FALSE(store.movedAside());
        EXPECT_EQ(log.Count("moved aside"), 0u);
        EXPECT_EQ(log.Count("left as it is"), 1u);
    }
    sqlite3_exec(other, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    World world;
    // Once the lock is gone, the old value must still be there, which shows that the failed Open
    // changed nothing.
    EXPECT_EQ(OpenStore(world).Load("Coin", 0), 77);
}

// Files that are not a usable save store, each moved aside whole with one log line.
class SaveStoreDamagedFileTest : public SaveStoreTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(SaveStoreDamagedFileTest, IsMovedAsideWithOneLogLineAndAFreshStoreTakesItsPlace) {
    GetParam().make(file_);
    // Read before Open, because afterwards a fresh store stands at this path.
    std::string original = ReadFileBytes(file_);
    // Stays in place for both opens, so the last count also shows that the second one moved
    // nothing.
    LogCapture log;
    {
        World world;
        auto& store = world.Get<SaveStore>();
        ASSERT_TRUE(store.Open(file_));
        ASSERT_TRUE(store.movedAside());
        EXPECT_EQ(store.movedAside()->parent_path(), file_.parent_path());
        // rfind with position 0 can match only at the start, so this checks the prefix and leaves
        // the rest of the name open.
        EXPECT_EQ(store.movedAside()->filename().string().rfind("save.db.corrupt-", 0), 0u)
            << store.movedAside()->filename();
        // Compared inside EXPECT_TRUE so that a failure does not print the raw bytes of both
        // files.
        EXPECT_TRUE(ReadFileBytes(*store.movedAside()) == original) << "kept as it was";
        EXPECT_EQ(log.Count("moved aside"), 1u);
        EXPECT_TRUE(store.Keys().empty());
        store.Save("Coin", 42);
    }
    World world;
    auto& store = world.Get<SaveStore>();
    ASSERT_TRUE(store.Open(file_));
    EXPECT_FALSE(store.movedAside()) << "the fresh store is sound";
    EXPECT_EQ(store.Load("Coin", 0), 42);
    EXPECT_EQ(log.Count("moved aside"), 1u);
}

// The name of each damaged file case becomes part of the test name, so it may hold only letters,
// digits and underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(Files, SaveStoreDamagedFileTest, ::testing::ValuesIn(DamagedFiles()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace engine
