#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/save_store.h"
#include "engine/store/store_test_support.h"
#include "engine/store/temp_dir_support.h"

namespace engine {
namespace {

// A record that says how it must look: "n" ids 0..n-1, and a flag saved in the same batch.
Document GrowingRecord(int n) {
    Document doc;
    doc["n"] = n;
    Document& ids = doc["parts"]["wheels"]["listIdMarblesFillColor"];
    ids = Document::array();
    for (int i = 0; i < n; ++i) ids.push_back(i);
    doc["parts"]["wheels"]["IsShow"] = n % 2 == 0;
    return doc;
}

bool IsWhole(const Document& doc, int* n) {
    if (!doc.contains("n") || !doc["n"].is_number_integer()) return false;
    *n = doc["n"].get<int>();
    const Document& ids = doc["parts"]["wheels"]["listIdMarblesFillColor"];
    if (!ids.is_array() || int(ids.size()) != *n) return false;
    for (int i = 0; i < *n; ++i) {
        if (ids[size_t(i)] != i) return false;
    }
    return doc["parts"]["wheels"]["IsShow"] == (*n % 2 == 0);
}

// Writes ever larger records until killed.
[[noreturn]] void WriterProcess(const std::filesystem::path& file, int from, int readyFd) {
    SetConsoleLogLevel(spdlog::level::off);
    World world;
    auto& store = world.Get<SaveStore>();
    if (!store.Open(file)) _exit(3);
    auto stop = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (int n = from + 1; std::chrono::steady_clock::now() < stop; n += 7) {
        {
            auto batch = store.Transaction();
            store.Save("record", GrowingRecord(n));
            store.Save("n", n);
        }
        if (n == from + 1) {
            // Tells the parent one save is on disk, so its kill lands in a later one.
            char ready = 1;
            if (write(readyFd, &ready, 1) != 1) _exit(4);
        }
    }
    _exit(0);
}

TEST(SaveStoreKillTest, AWriterKilledAtAnyMomentLeavesThePreviousOrTheNewValue) {
    TempDir dir;
    auto file = dir.path() / "save.db";
    std::mt19937 rng(20261223);
    int lastSeen = 0;
    int advanced = 0;
    constexpr int kCycles = 36;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        int ready[2];
        ASSERT_EQ(pipe(ready), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) WriterProcess(file, lastSeen, ready[1]);
        // Even cycles may hit the open itself; odd ones wait until the writer has saved once,
        // so that however slow the machine, kills also land in the middle of later saves.
        if (cycle % 2 == 1) {
            char byte;
            ASSERT_EQ(read(ready[0], &byte, 1), 1);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(100, 12000)(rng)));
        const int status = KillAndReap(child, ready);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer ended on its own, status " << status;

        LogCapture log;
        World world;
        auto& store = world.Get<SaveStore>();
        ASSERT_TRUE(store.Open(file));
        ASSERT_FALSE(store.movedAside()) << "cycle " << cycle << ": the file was damaged";
        auto record = store.Load<Document>("record");
        if (!record) {
            EXPECT_EQ(lastSeen, 0) << "a saved record vanished in cycle " << cycle;
            EXPECT_FALSE(store.Exists("n"));
            continue;
        }
        int n = -1;
        ASSERT_TRUE(IsWhole(*record, &n)) << "cycle " << cycle << ": broken record";
        EXPECT_EQ(store.Load("n", -1), n) << "the flag and the record are written together";
        EXPECT_GE(n, lastSeen) << "went back to an older value";
        if (n > lastSeen) ++advanced;
        lastSeen = n;
        EXPECT_EQ(log.Count("moved aside"), 0u);
    }
    EXPECT_GE(advanced, kCycles / 4) << "kills should land after some saves";
}

}  // namespace
}  // namespace engine
