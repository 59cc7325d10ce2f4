// A prefetched picture asked for before the worker has decoded it: handed out at once with its
// size, its pixels put in at the start of the first frame after they are decoded.
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/render/png_writer.h"
#include "engine/ui/image_prefetcher.h"
#include "engine/ui/image_store.h"

namespace engine {
namespace {

// Reads pictures for real, but each file waits until the test lets it through.
class HeldReads {
public:
    // The returned function keeps a pointer to this object, so the object has to outlive whatever
    // holds the reader. The fixture gets this from its member order: held_ is declared before
    // world_ and is therefore destroyed after it.
    ImagePrefetcher::Reader reader() {
        return [this](const std::filesystem::path& file) {
            std::unique_lock lock(mutex_);
            // Bounded, so that a failed assertion cannot leave the worker (and the test) stuck.
            changed_.wait_for(lock, std::chrono::seconds(10), [&] { return released_.count(file.stem().string()) != 0; });
            // Unlocked before the decode, so that Release and reads of other files are not held up
            // by it. The result of the wait is not looked at: after ten seconds the file is read
            // whether it was released or not.
            lock.unlock();
            return ReadAndDecodePicture(file);
        };
    }
    void Release(const std::string& stem) {
        std::lock_guard lock(mutex_);
        // The name stays in the set, so a release that comes before the worker reaches the file
        // still counts. Names are stems: "coin" lets Sprites/coin.png through, whatever its folder
        // or extension.
        released_.insert(stem);
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::set<std::string> released_;
};

class ArrivingPictureTest : public ::testing::Test {
protected:
    // The process id and test name in the folder keep tests that run at the same time off each
    // other's files.
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("image_store_arriving_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "Sprites");
        store_ = &world_.Install<ImageStore>(std::make_unique<ImageStore>(world_, std::make_unique<ImagePrefetcher>(held_.reader())));
        store_->SetRoot(root_);
    }
    void TearDown() override {
        // A read still held here would otherwise wait out its ten seconds. Releasing a stem twice,
        // or one that was never asked for, changes nothing.
        for (const char* stem : {"coin", "gem", "broken"}) held_.Release(stem);
        std::filesystem::remove_all(root_);
    }
    void WritePng(const std::string& name, int w, int h, uint8_t red) {
        FrameImage image{w, h, std::vector<uint8_t>(size_t(w * h * 4), 0)};
        for (size_t i = 0; i < image.rgba.size(); i += 4) {
            image.rgba[i] = red;
            image.rgba[i + 3] = 255;
        }
        // The engine:: is needed: inside the class, the plain name finds this method, which hides
        // the free function.
        ASSERT_TRUE(engine::WritePng((root_ / "Sprites" / (name + ".png")).string(), image));
    }
    // Lets the file's read through and waits (at most 10 s) until the worker has nothing left.
    bool ReleaseAndWait(const std::string& stem) {
        held_.Release(stem);
        // No frame is run while waiting, so the pixels are decoded but not yet in the bitmap when
        // this returns. The caller has to tick the world to see them.
        for (int i = 0; i < 1000 && store_->PrefetchesUnderWay() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return store_->PrefetchesUnderWay() == 0;
    }

    HeldReads held_;
    World world_;
    ImageStore* store_ = nullptr;
    std::filesystem::path root_;
};

TEST_F(ArrivingPictureTest, ItIsHandedOutAtOnceWithItsSizeAndItsPixelsComeInTheFrameAfterTheyAreDecoded) {
    WritePng("coin", 6, 3, 200);
    store_->Prefetch("Sprites/coin");
    // The read is still held at this point, so the size checked below can't come from the worker's
    // decode.
    const TextureId coin = store_->Load("Sprites/coin");
    ASSERT_NE(coin, kWhiteTexture);
    const Bitmap* bitmap = store_->Get(coin);
    EXPECT_EQ(bitmap->width, 6);
    EXPECT_EQ(bitmap->height, 3);
    EXPECT_TRUE(bitmap->arriving);
    EXPECT_TRUE(bitmap->rgba.empty());
    EXPECT_EQ(store_->Arriving(), 1u);
    EXPECT_EQ(store_->Load("Sprites/coin"), coin) << "asked again: the same picture";
    EXPECT_EQ(store_->SecondsUntilDue(), 0.0) << "an idle loop keeps looking for the pixels";

    world_.Tick(1.0 / 60);
    EXPECT_TRUE(store_->Get(coin)->arriving) << "still being decoded: a frame does not wait for it";
    // Taken while the bitmap is still empty, to compare with the version once the pixels are in.
    const uint64_t version = store_->Get(coin)->version;

    ASSERT_TRUE(ReleaseAndWait("coin"));
    world_.Tick(1.0 / 60);
    bitmap = store_->Get(coin);
    EXPECT_FALSE(bitmap->arriving);
    ASSERT_EQ(bitmap->rgba.size(), size_t(6 * 3 * 4));
    // Four bytes a pixel, so index 4 is the red of the second pixel.
    EXPECT_EQ(bitmap->rgba[4], 200);
    EXPECT_GT(bitmap->version, version) << "a renderer holding the empty one sends the pixels";
    EXPECT_EQ(store_->Arriving(), 0u);
    EXPECT_EQ(store_->SecondsUntilDue(), kNothingDue);
}

TEST_F(ArrivingPictureTest, WhatTheHeaderPromisedButTheFileCannotGiveStaysSeeThroughAndIsLoggedOnce) {
    WritePng("broken", 4, 4, 90);
    {
        // The header stays whole; the pixels after it are damaged.
        const std::filesystem::path file = root_ / "Sprites/broken.png";
        std::ifstream in(file, std::ios::binary);
        std::string head(kImageHeaderBytes, '\0');
        in.read(head.data(), std::streamsize(head.size()));
        // The temporary stream closes at the end of this statement, so the damaged file is
        // complete on disk before Prefetch can open it.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << head << "no pixels here";
    }
    LogCapture log;
    store_->Prefetch("Sprites/broken");
    const TextureId broken = store_->Load("Sprites/broken");
    ASSERT_NE(broken, kWhiteTexture);
    EXPECT_EQ(store_->Get(broken)->width, 4);
    ASSERT_TRUE(ReleaseAndWait("broken"));
    world_.Tick(1.0 / 60);
    const Bitmap* bitmap = store_->Get(broken);
    EXPECT_FALSE(bitmap->arriving);
    ASSERT_EQ(bitmap->rgba.size(), size_t(4 * 4 * 4));
    // Alpha is the fourth byte of a pixel: indexes 3, 7, 11 and so on up to 63.
    for (size_t i = 3; i < bitmap->rgba.size(); i += 4) ASSERT_EQ(bitmap->rgba[i], 0) << "see-through, not a white box";
    // A further frame, to show that the failure is not logged again once it has been dealt with.
    world_.Tick(1.0 / 60);
    EXPECT_EQ(log.Count("Sprites/broken"), 1u);
}

TEST_F(ArrivingPictureTest, WaitingForThemAllPutsEveryPictureInAndAReleasedOneIsForgotten) {
    WritePng("coin", 2, 2, 10);
    WritePng("gem", 3, 3, 20);
    store_->Prefetch("Sprites/coin");
    store_->Prefetch("Sprites/gem");
    const TextureId coin = store_->Load("Sprites/coin");
    const TextureId gem = store_->Load("Sprites/gem");
    ASSERT_TRUE(store_->Get(coin)->arriving && store_->Get(gem)->arriving);
    // Given back while its read is still held, so the count of arriving pictures falls from two to
    // one before anything is decoded.
    store_->Release(gem);
    EXPECT_EQ(store_->Arriving(), 1u);

    held_.Release("coin");
    held_.Release("gem");
    // No frame has run since the reads were let through: this call alone has to wait for the
    // worker and put the pixels in.
    store_->FinishArriving();
    EXPECT_EQ(store_->Arriving(), 0u);
    ASSERT_EQ(store_->Get(coin)->rgba.size(), size_t(2 * 2 * 4));
    EXPECT_EQ(store_->Get(coin)->rgba[0], 10);
    EXPECT_EQ(store_->Get(gem), nullptr);
    // A frame after the release, in case gem's late result is still to be dealt with.
    world_.Tick(1.0 / 60);
}

TEST_F(ArrivingPictureTest, APictureWhoseHeaderCannotBeReadIsDecodedByItsLoadAsBefore) {
    std::ofstream(root_ / "Sprites/coin.png") << "not a png";
    LogCapture log;
    store_->Prefetch("Sprites/coin");
    // Let through before Load, so that a Load which needs the worker's result does not sit through
    // the ten-second wait.
    held_.Release("coin");
    EXPECT_EQ(store_->Load("Sprites/coin"), kWhiteTexture);
    EXPECT_EQ(store_->Arriving(), 0u);
    EXPECT_EQ(log.Count("Sprites/coin"), 1u);
}

}  // namespace
}  // namespace engine
