/*
 * Runs the image store against real PNG files in a temporary folder that is made and removed
 * around each test. Pictures enter by path, through Load or read ahead by Prefetch and
 * PrefetchFolder, or as raw pixels through Create; either way the caller holds a texture id and
 * looks the bitmap up with Get. Failures come back as the white texture, so the tests compare ids
 * with it and count log lines. Where a test must prove that a picture was read ahead, it waits for
 * the worker first and then deletes or redirects the file before calling Load.
 */
#include "engine/ui/image_store.h"

#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {
namespace {

// The store is the one the world hands out, reached through store(). Tests that need a store with
// its own lifetime or root build a second World and use the static helpers, which take the store
// or the full file path.
class ImageStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("image_store_test_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root_ / "Sprites");
        store().SetRoot(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    ImageStore& store() { return world_.Get<ImageStore>(); }
    // Waits (at most 10 s) until the store's worker has read everything queued.
    static bool WaitPrefetched(ImageStore& store) {
        // A thousand sleeps of 10 ms make the ten seconds. The count is read again after the loop,
        // so running out of time is reported as false and callers can assert on it.
        for (int i = 0; i < 1000 && store.PrefetchesUnderWay() > 0; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return store.PrefetchesUnderWay() == 0;
    }
    bool WaitPrefetched() { return WaitPrefetched(store()); }

    void WritePng(const std::string& rel, int w, int h, uint8_t red) { WritePngAt(root_ / rel, w, h, red); }
    // Width and height must be at least 1, since the first byte is written without a check. The
    // mark replaces the first pixel's red, so tests read the colour they asked for at rgba[4], the
    // second pixel, and use rgba[0] to see that the top row comes first.
    static void WritePngAt(const std::filesystem::path& file, int w, int h, uint8_t red) {
        std::vector<uint8_t> px(size_t(w * h * 4));
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = red;
            px[i + 3] = 255;
        }
        px[0] = 1;  // marks the top-left pixel
        // The last argument is the length of a row in bytes: four for each pixel, with no padding.
        ASSERT_TRUE(stbi_write_png(file.string().c_str(), w, h, 4, px.data(), w * 4));
    }

    World world_;
    std::filesystem::path root_;
};

TEST_F(ImageStoreTest, WhiteTextureAlwaysExists) {
    const Bitmap* white = store().Get(kWhiteTexture);
    ASSERT_NE(white, nullptr);
    EXPECT_EQ(white->width, 1);
    EXPECT_EQ(white->rgba, (std::vector<uint8_t>{255, 255, 255, 255}));
}

TEST_F(ImageStoreTest, LoadsPngOnceWithOrWithoutExtension) {
    WritePng("Sprites/coin.png", 3, 2, 200);
    TextureId a = store().Load("Sprites/coin");
    TextureId b = store().Load("Sprites/coin");
    TextureId c = store().Load("Sprites/coin.png");
    ASSERT_NE(a, kWhiteTexture);
    EXPECT_EQ(a, b);
    const Bitmap* img = store().Get(a);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->width, 3);
    EXPECT_EQ(img->height, 2);
    EXPECT_EQ(img->rgba[0], 1);  // top row first
    EXPECT_EQ(img->rgba[4], 200);
    // The spelling with the extension is checked by its size alone; the test does not say whether
    // it shares an id with the one without.
    EXPECT_EQ(store().Get(c)->width, 3);
}

TEST_F(ImageStoreTest, MissingOrEscapingPathsGiveWhiteAndLogOnce) {
    LogCapture log;
    // A file that isn't there, a path that climbs out of the root and an absolute path. Asking for
    // each twice shows that the failure is remembered and not logged again.
    const char* paths[] = {"Sprites/nothing", "../outside", "/etc/passwd"};
    for (const char* p : paths) {
        EXPECT_EQ(store().Load(p), kWhiteTexture) << p;
        EXPECT_EQ(store().Load(p), kWhiteTexture) << p;
    }
    EXPECT_EQ(log.Count("Sprites/nothing"), 1u);
    EXPECT_EQ(log.Count("../outside"), 1u);
    EXPECT_EQ(log.Count("/etc/passwd"), 1u);
}

TEST_F(ImageStoreTest, APrefetchedPictureIsReadAheadAndFailuresStillLogAtLoad) {
    WritePng("Sprites/coin.png", 3, 2, 200);
    WritePng("Sprites/gem.png", 2, 2, 90);
    std::ofstream(root_ / "Sprites/bad.png") << "not a png";
    LogCapture log;
    const char* paths[] = {"Sprites/coin", "Sprites/gem.png", "Sprites/bad", "Sprites/nothing", "../outside"};
    for (const char* p : paths) {
        store().Prefetch(p);
        store().Prefetch(p);  // queued once
    }
    EXPECT_EQ(log.Count("Sprites"), 0u) << "nothing is said before the picture is asked for";
    EXPECT_EQ(log.Count("outside"), 0u);
    // Must come before the files are removed, or the worker might find them already gone.
    ASSERT_TRUE(WaitPrefetched());
    // Gone from the disk now: what Load gives was read ahead.
    std::filesystem::remove(root_ / "Sprites/coin.png");
    std::filesystem::remove(root_ / "Sprites/gem.png");

    const TextureId coin = store().Load("Sprites/coin");
    ASSERT_NE(coin, kWhiteTexture);
    EXPECT_EQ(store().Get(coin)->width, 3);
    EXPECT_EQ(store().Get(coin)->rgba[0], 1);  // top row first
    EXPECT_EQ(store().Get(coin)->rgba[4], 200);
    EXPECT_EQ(store().Load("Sprites/coin"), coin);
    EXPECT_EQ(store().Find("Sprites/coin"), coin);
    EXPECT_EQ(store().Get(store().Load("Sprites/gem.png"))->rgba[4], 90);
    // These were prefetched as well, and their failures kept quiet until now. The first Load
    // reports the failure and the second must not add to it.
    for (const char* p : {"Sprites/bad", "Sprites/nothing", "../outside"}) {
        EXPECT_EQ(store().Load(p), kWhiteTexture) << p;
        EXPECT_EQ(store().Load(p), kWhiteTexture) << p;
        EXPECT_EQ(log.Count(p), 1u) << p;
    }
    store().Prefetch("Sprites/coin");  // loaded already: left alone
    EXPECT_EQ(store().PrefetchesUnderWay(), 0u);
    EXPECT_EQ(store().Load("Sprites/coin"), coin);
}

TEST_F(ImageStoreTest, APictureReadAheadBeforeItsPathLeadsElsewhereIsReadAgainFromTheNewPlace) {
    // A sibling of the root, not a folder inside it, so TearDown does not reach it and the test
    // removes it itself.
    const std::filesystem::path elsewhere = root_.string() + "_elsewhere";
    struct Case {
        const char* what;
        const char* path;
        const char* newFile;  // under `elsewhere`
        // The lambdas in the table capture nothing, which is what lets them convert to a plain
        // function pointer.
        void (*move)(ImageStore&, const std::filesystem::path& elsewhere);
    } cases[] = {
        {"a new root", "Sprites/coin", "Sprites/coin.png",
         [](ImageStore& s, const std::filesystem::path& e) { s.SetRoot(e); }},
        {"a new mount", "Saved/coin", "coin.png",
         [](ImageStore& s, const std::filesystem::path& e) { s.Mount("Saved/", e); }},
    };
    std::filesystem::create_directories(root_ / "Saved");
    std::filesystem::create_directories(elsewhere / "Sprites");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new world for each case, so the root set by the first does not carry over into the
        // second.
        World world;
        ImageStore& store = world.Get<ImageStore>();
        store.SetRoot(root_);
        // The old file is 3 wide and the new one 4, so the width alone tells which of them Load
        // gave.
        WritePng(std::string(c.path) + ".png", 3, 2, 200);
        WritePngAt(elsewhere / c.newFile, 4, 4, 50);
        store.Prefetch(c.path);
        ASSERT_TRUE(WaitPrefetched(store));
        // Done after the read has finished: the store already holds the old picture and has to
        // drop it, not merely cancel a queued read.
        c.move(store, elsewhere);
        const TextureId coin = store.Load(c.path);
        ASSERT_NE(coin, kWhiteTexture);
        EXPECT_EQ(store.Get(coin)->width, 4);
    }
    std::filesystem::remove_all(elsewhere);
}

TEST_F(ImageStoreTest, AFolderIsReadAheadPictureByPictureUnderThePathsLoadIsCalledWith) {
    std::filesystem::create_directories(root_ / "Sprites/UI/nested");
    std::filesystem::create_directories(root_ / "Saved");
    WritePng("Sprites/UI/b.png", 2, 2, 20);
    WritePng("Sprites/UI/a.png", 3, 1, 10);
    WritePng("Sprites/UI/nested/deep.png", 1, 1, 30);
    WritePng("Saved/mine.png", 5, 1, 40);
    std::ofstream(root_ / "Sprites/UI/notes.txt") << "not a picture";
    // A directory with a picture's name, which must not be counted or queued.
    std::filesystem::create_directories(root_ / "Sprites/UI/folder.png");
    // Pictures under this prefix are asked for as Mine/mine although the file is Saved/mine.png,
    // so the read-ahead has to file them under the mounted path and not the one on disk.
    store().Mount("Mine/", root_ / "Saved");
    const struct {
        const char* folder;
        size_t queued;
    } cases[] = {{"Sprites/UI", 2}, {"Sprites/UI/", 0 /* queued already */}, {"Mine/", 1},
                 {"Sprites/none", 0}, {"../Sprites/UI", 0}, {"/tmp", 0}};
    // The order of the cases matters: the second row expects 0 because the first has already
    // queued a and b. The text file, the nested picture and the directory named like a picture are
    // left out of the 2.
    for (const auto& c : cases) EXPECT_EQ(store().PrefetchFolder(c.folder), c.queued) << c.folder;
    ASSERT_TRUE(WaitPrefetched());
    // Gone from the disk now: what Load gives was read ahead.
    std::filesystem::remove_all(root_ / "Sprites/UI");
    std::filesystem::remove_all(root_ / "Saved");
    LogCapture log;
    const struct {
        const char* path;
        int width;
    } loads[] = {{"Sprites/UI/a", 3}, {"Sprites/UI/b", 2}, {"Mine/mine", 5}};
    for (const auto& l : loads) {
        const Bitmap* bitmap = store().Get(store().Load(l.path));
        ASSERT_NE(bitmap, nullptr) << l.path;
        // A failed Load would give the white texture, which is 1 wide. The pictures are 3, 2 and 5
        // wide, so a picture that was not read ahead is caught here.
        EXPECT_EQ(bitmap->width, l.width) << l.path;
    }
    EXPECT_EQ(store().Load("Sprites/UI/nested/deep"), kWhiteTexture) << "only the folder itself is read ahead";
    // The one failure is the nested picture, whose file is gone and was not read ahead.
    EXPECT_EQ(log.Count("unreadable"), 1u);
}

TEST_F(ImageStoreTest, AWorldGoingAwayWithPicturesQueuedDoesNotReadThemAll) {
    // The red value is the picture's number, so the pixels show which file they came from.
    for (int i = 0; i < 40; ++i) WritePng("Sprites/p" + std::to_string(i) + ".png", 64, 64, uint8_t(i));
    {
        // This world ends with the inner scope, when pictures queued ahead of p39 may still be
        // waiting. Its store goes before TearDown deletes the files.
        World world;
        ImageStore& store = world.Get<ImageStore>();
        store.SetRoot(root_);
        for (int i = 0; i < 40; ++i) store.Prefetch("Sprites/p" + std::to_string(i));
        const TextureId last = store.Load("Sprites/p39");
        ASSERT_EQ(store.Get(last)->width, 64) << "its size at once, from the file's header";
        // Waits for the pixels without a frame; until then the bitmap may have its size and
        // nothing in it.
        store.FinishArriving();
        ASSERT_EQ(store.Get(last)->rgba.size(), size_t(64 * 64 * 4));
        EXPECT_EQ(store.Get(last)->rgba[4], 39) << "the last queued, taken out of turn";
    }
}

TEST_F(ImageStoreTest, CorruptFileIsWhite) {
    std::ofstream(root_ / "Sprites/bad.png") << "not a png";
    EXPECT_EQ(store().Load("Sprites/bad"), kWhiteTexture);
}

TEST_F(ImageStoreTest, CreateUpdateAndRegionBumpVersion) {
    // The byte count must be width x height x 4, here 4 x 4 x 4 = 64.
    TextureId id = store().Create("atlas", 4, 4, std::vector<uint8_t>(64, 0));
    ASSERT_NE(id, kWhiteTexture);
    EXPECT_EQ(store().Find("atlas"), id);
    uint64_t v = store().Get(id)->version;

    std::vector<uint8_t> block(2 * 2 * 4, 9);
    // A 2x2 block at column 2, row 1 covers columns 2 and 3 of rows 1 and 2, which just fits the
    // 4x4 picture.
    ASSERT_TRUE(store().UpdateRegion(id, 2, 1, 2, 2, block.data()));
    const Bitmap* img = store().Get(id);
    EXPECT_GT(img->version, v);
    // Pixel (2, 1) starts at byte (1 * 4 + 2) * 4 = 24 and has changed; its left neighbour, at
    // byte 20, has not.
    EXPECT_EQ(img->rgba[(1 * 4 + 2) * 4], 9);
    EXPECT_EQ(img->rgba[(1 * 4 + 1) * 4], 0);
    // Column 3 plus a width of 2 reaches 5 in a picture 4 wide. The block is refused, not cut to
    // fit.
    EXPECT_FALSE(store().UpdateRegion(id, 3, 3, 2, 2, block.data()));  // out of bounds

    // Replacing the whole may change the size as well, here from 4x4 to 1x1 under the same id.
    ASSERT_TRUE(store().Update(id, 1, 1, {1, 2, 3, 4}));
    EXPECT_EQ(store().Get(id)->width, 1);
    EXPECT_FALSE(store().Update(id, 2, 2, {1, 2, 3, 4}));  // wrong byte count
    // The byte count is right this time: the white texture itself can't be replaced, as it stands
    // in for everything that failed to load.
    EXPECT_FALSE(store().Update(kWhiteTexture, 1, 1, {0, 0, 0, 0}));
}

TEST_F(ImageStoreTest, ARendererHoldingAnOlderVersionLearnsWhichRowsToSendOrThatOnlyTheWholeWillDo) {
    TextureId id = store().Create("atlas", 8, 64, std::vector<uint8_t>(8 * 64 * 4, 0));
    const uint64_t created = store().Get(id)->version;
    std::vector<uint8_t> block(2 * 3 * 4, 7);
    ASSERT_TRUE(store().UpdateRegion(id, 1, 10, 2, 3, block.data()));  // rows 10..12
    const uint64_t afterFirst = store().Get(id)->version;
    ASSERT_TRUE(store().UpdateRegion(id, 4, 30, 2, 3, block.data()));  // rows 30..32
    // The reference is used for the table below, before Update replaces the pixels; after that the
    // bitmap is fetched anew.
    const Bitmap& img = *store().Get(id);

    struct Case {
        const char* what;
        uint64_t held;
        std::optional<RowSpan> expected;
    } cases[] = {
        {"up to date: nothing", img.version, RowSpan{}},
        {"both changes: their rows together", created, RowSpan{10, 33}},
        {"the second only", afterFirst, RowSpan{30, 33}},
        {"never uploaded: the whole", 0, std::nullopt},
        {"a version from elsewhere: the whole", img.version + 5, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<RowSpan> got = img.RowsChangedSince(c.held);
        ASSERT_EQ(got.has_value(), c.expected.has_value());
        // An empty span is compared by its emptiness alone, as its top and bottom have no meaning
        // to a renderer.
        if (got && !c.expected->empty()) {
            EXPECT_EQ(got->top, c.expected->top);
            EXPECT_EQ(got->bottom, c.expected->bottom);
        }
        if (got) EXPECT_EQ(got->empty(), c.expected->empty());
    }

    // Replaced whole: a holder of any older version sends the whole.
    ASSERT_TRUE(store().Update(id, 8, 64, std::vector<uint8_t>(8 * 64 * 4, 1)));
    EXPECT_FALSE(store().Get(id)->RowsChangedSince(afterFirst));

    // More changes than the history keeps: the oldest holders need the whole, recent ones not.
    const uint64_t replaced = store().Get(id)->version;
    // Change number i touches row i, so the rows show which changes are remembered. Three more
    // than are kept means the first three are forgotten. The picture is 64 rows high, so
    // kKeptChanges must not exceed 61 or the later blocks fall outside it.
    for (size_t i = 0; i < Bitmap::kKeptChanges + 3; ++i)
        ASSERT_TRUE(store().UpdateRegion(id, 0, int(i), 1, 1, block.data()));
    EXPECT_FALSE(store().Get(id)->RowsChangedSince(replaced));
    // Counts on a version going up by exactly one for each change. Two versions back leaves the
    // last two changes, rows kKeptChanges + 1 and kKeptChanges + 2, hence the bottom of
    // kKeptChanges + 3.
    const uint64_t recent = store().Get(id)->version - 2;
    auto tail = store().Get(id)->RowsChangedSince(recent);
    ASSERT_TRUE(tail);
    EXPECT_EQ(tail->top, int(Bitmap::kKeptChanges + 1));
    EXPECT_EQ(tail->bottom, int(Bitmap::kKeptChanges + 3));
}

TEST_F(ImageStoreTest, BadCreateAndReleasedIds) {
    // 2x2 needs 16 bytes and gets 3. The next line's empty data does match its size, yet a picture
    // without an area is refused too.
    EXPECT_EQ(store().Create("bad", 2, 2, std::vector<uint8_t>(3)), kWhiteTexture);
    EXPECT_EQ(store().Create("zero", 0, 0, {}), kWhiteTexture);
    TextureId id = store().Create("gone", 1, 1, {0, 0, 0, 0});
    store().Release(id);
    EXPECT_EQ(store().Get(id), nullptr);
    // The name goes with the id, and Find answers with the white texture for a name it does not
    // know.
    EXPECT_EQ(store().Find("gone"), kWhiteTexture);
    EXPECT_FALSE(store().Update(id, 1, 1, {0, 0, 0, 0}));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(ImageStoreTest, MountedPrefixReadsFromItsOwnFolder) {
    // Inside the root, so that WritePng can place files there by a relative path. The mount is
    // given the full path and does not depend on that.
    const auto saved = root_ / "elsewhere";
    std::filesystem::create_directories(saved / "Box");
    std::filesystem::create_directories(root_ / "Saved" / "Box");
    WritePng("elsewhere/Box/full.png", 2, 2, 90);
    WritePng("Saved/Box/full.png", 4, 4, 10);  // the content folder's file of the same path is not used
    // The rest of the path after the prefix is looked up in the mounted folder: Saved/Box/full
    // becomes elsewhere/Box/full.png. Widths of 2 and 4 tell the two files apart.
    store().Mount("Saved/", saved);
    const Bitmap* b = store().Get(store().Load("Saved/Box/full"));
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->width, 2);
    EXPECT_EQ(b->rgba[4], 90);
    // The mount keeps the root's rules: nothing above its folder.
    EXPECT_EQ(store().Load("Saved/../elsewhere/Box/full"), kWhiteTexture);
}

}  // namespace
}  // namespace engine
