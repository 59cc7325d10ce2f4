// The analytics queue on disk: order, the cursor, the size cap and a line cut by a kill.
#include "game/services/event_queue_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

namespace game {
namespace {

// The directory name carries the process id and the test's name, so runs side by side never read
// each other's queue, and TearDown removes it with whatever the test left.
class EventQueue : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) /
                                ("event_queue_" + std::to_string(::getpid()) + "_" +
                                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(EventQueue, BatchesComeOldestFirstAndACommitTakesThemForGood) {
    {
        // This object goes out of scope before the next opens the same directory, so what "again"
        // reports can come from nowhere but the files.
        EventQueueFile q(dir);
        ASSERT_TRUE(q.Append({"{\"n\":1}", "{\"n\":2}", "{\"n\":3}"}, 100));
        // Peek leaves the lines in place; it is Commit with the batch's end that takes them. Two
        // of three taken leaves one pending.
        auto b = q.Peek(2);
        EXPECT_EQ(b.lines, (std::vector<std::string>{"{\"n\":1}", "{\"n\":2}"}));
        ASSERT_TRUE(q.Commit(b.end));
        EXPECT_EQ(q.Pending(), 1u);
    }
    EventQueueFile again(dir);
    EXPECT_EQ(again.Pending(), 1u) << "the cursor is on disk";
    auto b = again.Peek(10);
    EXPECT_EQ(b.lines, std::vector<std::string>{"{\"n\":3}"});
    ASSERT_TRUE(again.Commit(b.end));
    EXPECT_EQ(again.Pending(), 0u);
    EXPECT_EQ(std::filesystem::file_size(dir / "queue.jsonl"), 0u) << "all taken: the file starts afresh";
    again.Append({"{\"n\":4}"}, 100);
    EXPECT_EQ(again.Peek(10).lines, std::vector<std::string>{"{\"n\":4}"});
}

TEST_F(EventQueue, BeyondTheCapTheOldestGo) {
    EventQueueFile q(dir);
    // Five separate appends under a cap of 3: the fourth pushes out event 1 and the fifth event 2,
    // which leaves 3, 4 and 5 in order.
    for (int i = 1; i <= 5; ++i) q.Append({"{\"n\":" + std::to_string(i) + "}"}, 3);
    EXPECT_EQ(q.Pending(), 3u);
    EXPECT_EQ(q.Peek(10).lines, (std::vector<std::string>{"{\"n\":3}", "{\"n\":4}", "{\"n\":5}"}));
}

TEST_F(EventQueue, ALineCutShortByAKillIsDroppedAndTheNextLinesStayWhole) {
    std::filesystem::create_directories(dir);
    // The second line lacks its newline, which marks it as unfinished. The append that follows
    // must not be glued to this fragment, or event 3 would be lost with it.
    std::ofstream(dir / "queue.jsonl") << "{\"n\":1}\n{\"n\":2";
    EventQueueFile q(dir);
    EXPECT_EQ(q.Pending(), 1u);
    q.Append({"{\"n\":3}"}, 100);
    EXPECT_EQ(q.Peek(10).lines, (std::vector<std::string>{"{\"n\":1}", "{\"n\":3}"}));
}

TEST_F(EventQueue, ACursorBeyondTheFileReadsAsTheStart) {
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "queue.jsonl") << "{\"n\":1}\n";
    // The file is 8 bytes long, so 9999 points past its end.
    std::ofstream(dir / "queue.cursor") << "9999";
    EXPECT_EQ(EventQueueFile(dir).Pending(), 1u);
}

}  // namespace
}  // namespace game
