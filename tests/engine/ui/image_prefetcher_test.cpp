/*
 * Checks how ImagePrefetcher reads queued files on a worker thread, hands each result over once
 * and lets go of work nobody wants. HeldReader stands in for the real decoding and blocks the
 * worker inside a read until the test releases that file by name. Tests queue keys, wait until a
 * read has started, then take, drop or destroy, and compare the list of files that were really
 * read. The reader function points back at its HeldReader, which is therefore declared before the
 * prefetcher and destroyed after it.
 */
#include "engine/ui/image_prefetcher.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// A reader the test holds up: each read waits until the test lets that file through, so the
// worker's progress is decided by the test, not by timing.
class HeldReader {
public:
    // The file name decides the outcome: "throws" throws, "bad" gives a reason and no image, and
    // any other name gives an image as wide as the name is long. A width of 3 thus proves that
    // "bbb" was read.
    ImagePrefetcher::Reader reader() {
        return [this](const std::filesystem::path& file) {
            std::unique_lock lock(mutex_);
            // Recorded before the wait, so started() lists reads that have begun, whether or not
            // they have finished.
            started_.push_back(file.string());
            threads_.insert(std::this_thread::get_id());
            changed_.notify_all();
            // Bounded, so that a failed assertion cannot leave the worker (and the test) stuck.
            changed_.wait_for(lock, std::chrono::seconds(10), [&] { return released_.count(file.string()) != 0; });
            if (file.string() == "throws") throw std::runtime_error("disk gone");
            DecodedFile out;
            if (file.string() != "bad") out.image = DecodedImage{int(file.string().size()), 1, {}};
            else out.why = "unreadable";
            return out;
        };
    }
    void Release(const std::string& file) {
        std::lock_guard lock(mutex_);
        released_.insert(file);
        // Wakes everyone, since the worker and a test in WaitStarted can wait on the same
        // condition variable for different things.
        changed_.notify_all();
    }
    // Waits (up to 10 s, a stuck worker fails the test) until `count` reads have started.
    bool WaitStarted(size_t count) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return started_.size() >= count; });
    }
    std::vector<std::string> started() {
        std::lock_guard lock(mutex_);
        return started_;
    }
    std::set<std::thread::id> threads() {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> started_;
    std::set<std::string> released_;
    std::set<std::thread::id> threads_;
};

TEST(ImagePrefetcherTest, PicturesAreReadInTurnOnOneOtherThreadAndTakenOnce) {
    HeldReader held;
    ImagePrefetcher prefetcher(held.reader());
    ASSERT_TRUE(prefetcher.Queue("a", "aa"));
    ASSERT_TRUE(prefetcher.Queue("b", "bbb"));
    EXPECT_FALSE(prefetcher.Queue("a", "elsewhere")) << "a key is queued once";
    held.Release("aa");
    held.Release("bbb");
    // Both reads must have begun before anything is taken, because Take withdraws a picture that
    // is still waiting its turn.
    ASSERT_TRUE(held.WaitStarted(2));

    // Taken in the opposite order to the queue, so results are found by key and not by position.
    std::optional<DecodedFile> b = prefetcher.Take("b");
    ASSERT_TRUE(b && b->image);
    EXPECT_EQ(b->image->width, 3);
    std::optional<DecodedFile> a = prefetcher.Take("a");
    ASSERT_TRUE(a && a->image);
    EXPECT_EQ(a->image->width, 2);
    EXPECT_FALSE(prefetcher.Take("a")) << "taken once, then forgotten";
    EXPECT_FALSE(prefetcher.Take("never queued"));
    EXPECT_FALSE(prefetcher.Has("b"));
    EXPECT_EQ(held.started(), (std::vector<std::string>{"aa", "bbb"}));
    ASSERT_EQ(held.threads().size(), 1u);
    EXPECT_NE(*held.threads().begin(), std::this_thread::get_id());
}

TEST(ImagePrefetcherTest, TakeWaitsForThePictureBeingReadButWithdrawsOneStillWaitingItsTurn) {
    HeldReader held;
    ImagePrefetcher prefetcher(held.reader());
    prefetcher.Queue("first", "first");
    prefetcher.Queue("second", "second");
    // The worker is now held inside the first read, so the second picture is certain to be still
    // in the queue.
    ASSERT_TRUE(held.WaitStarted(1));
    EXPECT_EQ(prefetcher.UnderWay(), 2u);

    EXPECT_FALSE(prefetcher.Take("second")) << "the caller decodes it rather than wait behind the first";
    EXPECT_EQ(prefetcher.UnderWay(), 1u);

    std::atomic<bool> taken{false};
    std::thread letGo([&] {
        // Gives Take time to return too early if it does not really wait. The flag is checked
        // before the release, so it can be set by then only if Take came back during the read.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(taken.load()) << "Take returned before the read was done";
        held.Release("first");
    });
    std::optional<DecodedFile> first = prefetcher.Take("first");
    taken = true;
    // Joined before the next ASSERT, which returns from the test on failure; destroying a thread
    // that is still joinable would end the whole program.
    letGo.join();
    ASSERT_TRUE(first && first->image);
    EXPECT_EQ(held.started(), (std::vector<std::string>{"first"})) << "the withdrawn picture is never read";
}

TEST(ImagePrefetcherTest, AFailedReadGivesItsReasonAndAThrowingReadGivesNothing) {
    HeldReader held;
    ImagePrefetcher prefetcher(held.reader());
    held.Release("bad");
    held.Release("throws");
    prefetcher.Queue("bad", "bad");
    prefetcher.Queue("throws", "throws");
    ASSERT_TRUE(held.WaitStarted(2));

    std::optional<DecodedFile> bad = prefetcher.Take("bad");
    // A failed read still gives a result, one with a reason and no image. A read that threw gives
    // no result at all, just like a key that was never queued.
    ASSERT_TRUE(bad);
    EXPECT_FALSE(bad->image);
    EXPECT_EQ(bad->why, "unreadable");
    EXPECT_FALSE(prefetcher.Take("throws")) << "the caller reads it again and says why";

    // The worker lives on after a throwing read.
    held.Release("after");
    prefetcher.Queue("after", "after");
    ASSERT_TRUE(held.WaitStarted(3));
    std::optional<DecodedFile> after = prefetcher.Take("after");
    ASSERT_TRUE(after && after->image);
}

TEST(ImagePrefetcherTest, DroppingForgetsEveryKeyAndReadsNoQueuedFile) {
    HeldReader held;
    ImagePrefetcher prefetcher(held.reader());
    prefetcher.Queue("running", "running");
    prefetcher.Queue("queued", "queued");
    ASSERT_TRUE(held.WaitStarted(1));
    // The first read is still held at this point, so its key has to be forgotten while the worker
    // is busy with it.
    prefetcher.DropAll();
    EXPECT_FALSE(prefetcher.Has("running"));
    EXPECT_FALSE(prefetcher.Take("running"));
    EXPECT_FALSE(prefetcher.Take("queued"));

    // The same key queued again is read afresh, from its new file.
    ASSERT_TRUE(prefetcher.Queue("running", "moved"));
    // Lets the worker finish the dropped read, whose result must not be filed under the key that
    // has since been queued again.
    held.Release("running");
    held.Release("moved");
    ASSERT_TRUE(held.WaitStarted(2));
    std::optional<DecodedFile> again = prefetcher.Take("running");
    ASSERT_TRUE(again && again->image);
    // "moved" has 5 letters; the dropped read of "running" would have given 7.
    EXPECT_EQ(again->image->width, 5);
    EXPECT_EQ(held.started(), (std::vector<std::string>{"running", "moved"}));
}

TEST(ImagePrefetcherTest, DestructionWaitsForTheReadUnderWayAndSkipsTheQueue) {
    HeldReader held;
    std::atomic<bool> released{false};
    // Declared outside the block so that it outlives the prefetcher and can be joined once the
    // destructor has returned.
    std::thread letGo;
    {
        ImagePrefetcher prefetcher(held.reader());
        for (const char* f : {"one", "two", "three"}) prefetcher.Queue(f, f);
        ASSERT_TRUE(held.WaitStarted(1));
        letGo = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // Set before the release, so a destructor that waits for the read cannot return while
            // the flag is still false.
            released = true;
            held.Release("one");
        });
    }
    EXPECT_TRUE(released.load()) << "destruction returned while a read was under way";
    letGo.join();
    EXPECT_EQ(held.started(), (std::vector<std::string>{"one"})) << "queued pictures are not read at exit";
}

}  // namespace
}  // namespace engine
