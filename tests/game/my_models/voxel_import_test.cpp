/*
 * Checks the voxel import against models built in code, from a single voxel to a 256-wide ball
 * shell. The models go into a VoxFile, ImportVoxels turns that into a template using the shipped
 * game palette, and the tests look at the marble count, parts, colours and downsampling that come
 * back. MatchColours is also called directly, both as a subject of its own and to work out which
 * game colour a palette entry should become. When an import gives no result, the assertions print
 * the reason from `error`.
 */
#include "game/my_models/voxel_import.h"

#include <functional>
#include <set>

#include <gtest/gtest.h>

#include "game/my_models/colour_match.h"
#include "game/my_models/game_palette_support.h"
#include "game/my_models/vox_fixtures.h"

namespace game {
namespace {

using testing::BoxModel;

// Both ends of a range are allowed, so a min equal to its max asks for an exact count.
struct ImportCase {
    const char* what;
    // A factory, so a file is built only when its row runs; the ball alone visits 256^3 cells.
    std::function<VoxFile()> make;
    int partsMin, partsMax;
    int marblesMin, marblesMax;
    int colours;  // -1: at most 16
    bool fromModels;
};

// Only palette entries 1 to 6 get a colour, so models passed here should keep to those numbers.
VoxFile With(std::vector<VoxModel> models) {
    VoxFile f;
    testing::FillTestPalette(f);
    f.models = std::move(models);
    return f;
}

TEST(VoxelImportTest, TableOfFiles) {
    const std::vector<ImportCase> cases = {
        // A 10-cube keeps its outer layer: 1000 - 8^3 marbles; ten rows make three bands.
        {"one model",
         [] {
             // Stripes change every three rows: z 0 to 9 gives colours 1, 1, 1, 2, 2, 2, 3, 3, 3,
             // 4, hence four colours. The colour argument is ignored.
             return With({BoxModel({10, 10, 10}, 1, {}, true)});
         },
         3, 3, 488, 488, 4, false},
        {"tall model",
         [] {
             // Only the 2 x 2 x 58 core is hidden, so 960 - 232 = 728 marbles stay.
             return With({BoxModel({4, 4, 60}, 2)});
         },
         8, 8, 60 * 16 - 58 * 4, 60 * 16 - 58 * 4, 1, false},
        {"several models",
         [] {
             // The boxes are three high and start at 8, 0 and 4, which leaves an empty row between
             // neighbours.
             return With({BoxModel({6, 6, 3}, 3, {0, 0, 8}), BoxModel({6, 6, 3}, 1, {0, 0, 0}),
                          BoxModel({6, 6, 3}, 2, {0, 0, 4})});
         },
         3, 3, 1, 20000, 3, true},
        {"one voxel",
         [] {
             return With({BoxModel({1, 1, 1}, 4)});
         },
         1, 1, 1, 1, 1, false},
        {"256 cubed", [] { return With({testing::BallShell(256, 3, 1)}); }, 3, 8, 5000, 20000, -1,
         false},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto r = ImportVoxels(c.make(), "Sample", testing::ShippedPalette(), VoxelImportLimits{},
                              &error);
        // A failure here ends the whole test, not just this row, because r is dereferenced below.
        ASSERT_TRUE(r) << error;
        const int parts = int(r->templ.parts.size());
        EXPECT_GE(parts, c.partsMin);
        EXPECT_LE(parts, c.partsMax);
        EXPECT_GE(r->marbles, c.marblesMin);
        EXPECT_LE(r->marbles, c.marblesMax);
        EXPECT_EQ(r->templ.MarbleCount(), r->marbles);
        if (c.colours >= 0) EXPECT_EQ(r->colours, c.colours);
        // This limit also holds for the row with -1, which skips the exact check above.
        EXPECT_LE(int(r->templ.ColourNumbers().size()), 16);
        EXPECT_EQ(r->partsFromModels, c.fromModels);
        for (const auto& p : r->templ.parts) EXPECT_FALSE(p.marbles.empty());
    }
}

TEST(VoxelImportTest, PartsFromModelsGoBottomUp) {
    // Listed top, bottom, middle; the parts come out bottom, middle, top by their colours.
    auto f = With({BoxModel({6, 6, 3}, 3, {0, 0, 8}), BoxModel({6, 6, 3}, 1, {0, 0, 0}),
                   BoxModel({6, 6, 3}, 2, {0, 0, 4})});
    // Named on the first model listed but expected on the last part, so names must move with their
    // models when these are sorted.
    f.models[0].name = "Top";
    std::string error;
    auto r = ImportVoxels(f, "Stack", testing::ShippedPalette(), VoxelImportLimits{}, &error);
    ASSERT_TRUE(r) << error;
    ASSERT_EQ(r->partNames.size(), 3u);
    EXPECT_EQ(r->partNames[2], "Top");
    std::vector<int> colourOfPart;
    // Each box has a single colour, so its first marble speaks for the whole part.
    for (const auto& p : r->templ.parts) colourOfPart.push_back(p.marbles.front().Number);
    // Matches one colour by itself with room for 16, so no folding can change the number it gives.
    auto numberOf = [&](int voxIndex) {
        const auto& c = f.palette[size_t(voxIndex)];
        return MatchColours({{voxIndex, glm::vec3(c[0], c[1], c[2])}}, {{voxIndex, 1}},
                            testing::ShippedPalette(), 16)
            .at(voxIndex);
    };
    EXPECT_EQ(colourOfPart, (std::vector<int>{numberOf(1), numberOf(2), numberOf(3)}));
}

TEST(VoxelImportTest, ManyColoursAreFoldedToSixteen) {
    VoxFile f;
    f.hasPalette = true;
    VoxModel m;
    m.size = {40, 1, 6};
    // Every colour of the game's palette, some twice: 29 numbers to fold into 16.
    const auto& palette = testing::ShippedPalette();
    // File index x + 1 leaves index 0 unused, and the modulo skips entry 0 of the game palette.
    // With 29 colours, x = 29 gets colour 1 again under its own file index 30.
    for (int x = 0; x < 40; ++x) {
        const glm::vec3 rgb = palette.colours[size_t(1 + x % (palette.size() - 1))].rgb;
        f.palette[size_t(x + 1)] = {uint8_t(rgb.r), uint8_t(rgb.g), uint8_t(rgb.b), 255};
        for (int z = 0; z < 6; ++z) m.voxels.push_back({uint8_t(x), 0, uint8_t(z), uint8_t(x + 1)});
    }
    f.models.push_back(m);
    std::string error;
    auto r = ImportVoxels(f, "Wide", testing::ShippedPalette(), VoxelImportLimits{}, &error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->colours, 16);
    EXPECT_EQ(int(r->templ.ColourNumbers().size()), 16);
}

TEST(VoxelImportTest, BigModelsAreDownsampledToTheBudget) {
    VoxelImportLimits limits;
    // The outer layer of a 20-cube is 8000 - 5832 = 2168 marbles. An 11-cube still has 602 and a
    // 10-cube 488, so the side must shrink by about 2.
    limits.maxMarbles = 600;
    std::string error;
    auto r = ImportVoxels(With({BoxModel({20, 20, 20}, 1)}), "Cube", testing::ShippedPalette(),
                          limits, &error);
    ASSERT_TRUE(r) << error;
    EXPECT_LE(r->marbles, 600);
    EXPECT_GT(r->downsample, 1.5f);
    // Keeps the import from meeting the budget by dropping nearly everything.
    EXPECT_GT(r->marbles, 100);
}

TEST(VoxelImportTest, ColoursMatchByLookNotByNumber) {
    const auto& palette = testing::ShippedPalette();
    const int red = palette.Find("Red"), sky = palette.Find("Sky"), snow = palette.Find("Snow");
    ASSERT_GT(red, 0);
    auto m = MatchColours({{1, {230, 30, 35}}, {2, {120, 190, 240}}, {3, {252, 252, 252}}},
                          {{1, 5}, {2, 5}, {3, 5}}, palette, 16);
    EXPECT_EQ(m[1], red);
    EXPECT_EQ(m[2], sky);
    EXPECT_EQ(m[3], snow);
    // With room for one colour the least used folds into the most used.
    auto one = MatchColours({{1, {230, 30, 35}}, {2, {200, 40, 40}}}, {{1, 9}, {2, 1}}, palette, 1);
    EXPECT_EQ(one[1], one[2]);
}

}  // namespace
}  // namespace game
