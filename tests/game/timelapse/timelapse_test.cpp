/*
 * Films a small cube and checks the export from its inputs to its files. A template and a
 * colouring record give an ordered list of marbles; the exporter turns that list, the palette and
 * the options into a GIF and a PNG still, and the GIF is decoded again to be compared with the
 * still. Further tests cover the order alone, an export that fails, and how the colouring is
 * shared out over the frames. Tests that write files use a temporary folder, removed after each
 * test.
 */
#include "game/timelapse/timelapse.h"

#include <cmath>
#include <filesystem>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "game/my_models/game_palette_support.h"
#include "game/my_models/vox_fixtures.h"
#include "game/my_models/voxel_import.h"
#include "game/timelapse/gif_decode_support.h"

namespace game {
namespace {

namespace fs = std::filesystem;

// A small model to film: a 6-cube in three height bands.
ModelTemplate SmallModel() {
    VoxFile f;
    testing::FillTestPalette(f);
    f.models.push_back(testing::BoxModel({6, 6, 6}, 1, {}, true));
    std::string error;
    auto r = ImportVoxels(f, "Cube", testing::ShippedPalette(), VoxelImportLimits{}, &error);
    // ASSERT_TRUE works only in functions returning void, so a failed import is reported here and
    // the caller gets an empty template.
    EXPECT_TRUE(r) << error;
    return r ? r->templ : ModelTemplate{};
}

// A record that coloured every part's marbles from the last to the first.
std::shared_ptr<DataModel> ReversedRecord(const ModelTemplate& t, bool done) {
    auto m = NewDataModel();
    for (const auto& p : t.parts) {
        auto part = std::make_shared<DataPartTheModel>();
        // Downwards, so that an order which ignored the record and simply counted ids up would
        // fail the tests.
        for (int id = int(p.marbles.size()) - 1; id >= 0; --id)
            part->listIdMarblesFillColor.push_back(id);
        m->DataPartTheModel.Set(static_cast<TypePart>(p.typePart), part);
    }
    m->IsDone = done;
    return m;
}

// Small frames, few of them, no supersampling: quick to render.
TimelapseOptions QuickOptions(int size, int frames) {
    TimelapseOptions o;
    o.size = size;
    o.frames = frames;
    o.supersample = 1;
    return o;
}

struct TimelapseTest : ::testing::Test {
    // The process id keeps test processes running side by side out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("timelapse_test_" + std::to_string(::getpid()));
    void SetUp() override { fs::create_directories(dir); }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(TimelapseTest, OrderFollowsTheRecordPartByPart) {
    const ModelTemplate t = SmallModel();
    // Not marked done, so the order has to come from the recorded ids alone.
    auto record = ReversedRecord(t, false);
    // A bad id and a repeat are skipped.
    auto first = *record->DataPartTheModel.Find(static_cast<TypePart>(t.parts[0].typePart));
    // `first` points at the part the record holds, so both ids reach it. 0 already ends the
    // reversed list; counting it twice would push the total past MarbleCount().
    first->listIdMarblesFillColor.push_back(100000);
    first->listIdMarblesFillColor.push_back(0);
    const auto order = ColouringOrder(t, record.get());
    ASSERT_EQ(int(order.size()), t.MarbleCount());
    EXPECT_EQ(order.front().part, 0);
    EXPECT_EQ(order.front().marble, int(t.parts[0].marbles.size()) - 1);
    EXPECT_EQ(order.back().part, int(t.parts.size()) - 1);
    EXPECT_EQ(order.back().marble, 0);
}

TEST_F(TimelapseTest, FinishedModelWithGapsInItsRecordEndsFullyColoured) {
    const ModelTemplate t = SmallModel();
    auto record = NewDataModel();
    // An empty record gives no steps until IsDone is set; then every marble is filled in, although
    // none was recorded.
    EXPECT_TRUE(ColouringOrder(t, record.get()).empty());
    record->IsDone = true;
    EXPECT_EQ(int(ColouringOrder(t, record.get()).size()), t.MarbleCount());
    EXPECT_TRUE(ColouringOrder(t, nullptr).empty());
}

TEST_F(TimelapseTest, ExportDecodesWithItsFramesAndEndsOnTheStill) {
    const ModelTemplate t = SmallModel();
    auto record = ReversedRecord(t, true);
    TimelapseOptions o = QuickOptions(96, 12);
    o.holdFrames = 3;
    std::vector<float> shares;
    std::string error;
    // The umask belongs to the whole process and takes bits off new files: under 077 the check for
    // others' read permission would fail whatever the exporter did. It is put back before the
    // first ASSERT, which could leave the test early.
    const mode_t umaskBefore = ::umask(022);
    auto r = ExportTimelapse(t, testing::ShippedPalette(), ColouringOrder(t, record.get()),
                             (dir / "a.gif").string(), (dir / "a.png").string(), o, &error,
                             [&](float s) { shares.push_back(s); });
    ::umask(umaskBefore);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->frames, 12);
    EXPECT_EQ(r->gifBytes, fs::file_size(dir / "a.gif"));
    // Others may read a picture made for sharing.
    EXPECT_NE(fs::status(dir / "a.gif").permissions() & fs::perms::others_read, fs::perms::none);
    // back() on an empty vector is undefined, hence ASSERT and not EXPECT.
    ASSERT_FALSE(shares.empty());
    EXPECT_FLOAT_EQ(shares.back(), 1.0f);
    EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));

    const auto gif = testing::DecodeGif((dir / "a.gif").string());
    ASSERT_EQ(gif.frames.size(), 12u);
    EXPECT_EQ(gif.width, 96);
    EXPECT_EQ(gif.height, 96);
    EXPECT_TRUE(gif.loops);
    for (int d : gif.delays) EXPECT_EQ(d, o.delayCentiseconds);

    const pipeline::Image still = pipeline::DecodePng((dir / "a.png").string());
    ASSERT_EQ(still.width, 96);
    // The last frame is the still, within the palette's rounding.
    const pipeline::Image& last = gif.frames.back();
    // The mean difference per channel, on a scale of 0 to 255. A 96 by 96 picture has 36864
    // channel values, so the sum must stay below 147456.
    double diff = 0;
    for (size_t i = 0; i < still.rgba.size(); ++i)
        diff += std::abs(int(still.rgba[i]) - int(last.rgba[i]));
    EXPECT_LT(diff / double(still.rgba.size()), 4.0);
    // The first frame is the model in the base look: it differs from the finished one.
    double early = 0;
    for (size_t i = 0; i < still.rgba.size(); ++i)
        early += std::abs(int(still.rgba[i]) - int(gif.frames.front().rgba[i]));
    // The same threshold from the other side: the opening frame must not pass for the still.
    EXPECT_GT(early / double(still.rgba.size()), 4.0);
}

TEST_F(TimelapseTest, FolderThatCannotBeWrittenIsAnErrorAndLeavesNothing) {
    const ModelTemplate t = SmallModel();
    auto record = ReversedRecord(t, true);
    const TimelapseOptions o = QuickOptions(32, 3);
    std::string error;
    // Only the GIF's folder is missing. The PNG could have been written, so its absence shows that
    // a failed export leaves no still behind.
    const fs::path gif = dir / "missing" / "a.gif";
    auto r = ExportTimelapse(t, testing::ShippedPalette(), ColouringOrder(t, record.get()),
                             gif.string(), (dir / "a.png").string(), o, &error);
    EXPECT_FALSE(r);
    EXPECT_NE(error.find("missing/a.gif"), std::string::npos) << error;
    EXPECT_FALSE(fs::exists(dir / "a.png"));
}

TEST_F(TimelapseTest, ColouringSpreadsOverTheFramesBeforeTheHold) {
    TimelapseOptions o;
    o.frames = 10;
    o.holdFrames = 4;
    std::vector<size_t> shown;
    // Ten frames less four held leave six for 600 steps, 100 more in each: frame 0 shows 100,
    // frame 5 all 600, and frames 6 to 9 repeat the full count.
    for (int f = 0; f < 10; ++f) shown.push_back(StepsShown(600, f, o));
    EXPECT_EQ(shown, (std::vector<size_t>{100, 200, 300, 400, 500, 600, 600, 600, 600, 600}));
    // fmod drops whole turns, so a last frame at the starting yaw or 360 degrees on from it
    // passes.
    EXPECT_NEAR(std::fmod(FrameYaw(9, o) - o.yawDegrees, 360.0f), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace game
