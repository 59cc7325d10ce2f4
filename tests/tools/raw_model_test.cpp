#include <gtest/gtest.h>

#include "tests/tools/fixtures.h"
#include "tools/pipeline/raw_model.h"
#include "tools/pipeline/template_check.h"

namespace pipeline {
namespace {

std::optional<ShapeScript> Parse(const std::string& text) {
    std::string err;
    auto s = ParseShapeScript(text, testing::SmallPalette(), &err);
    EXPECT_TRUE(s) << err;
    return s;
}

// Parts go in the authored order even when an earlier part reaches higher than a later one.
const char* kTower =
    "model Car\nparts Base Mast Flag\n"
    "part Base\nadd box c=red at=0,2,0 size=10,4,10\n"
    "part Mast\nadd cyl c=blue at=0,10,0 r=1.2 h=12 axis=y\n"
    "part Flag\nadd box c=green at=3,14,0 size=5,3,1.6\n"
    "part Base\nadd sphere c=red at=-4,20,0 r=1.5\n";

TEST(RawModel, PreparedPartsKeepTheAuthoredOrderBelowTheLift) {
    auto script = Parse(kTower);
    ASSERT_TRUE(script);
    auto marbles = VoxeliseModel(*script);
    game::RawModel raw;
    std::string err;
    ASSERT_TRUE(BuildRawModel(*script, marbles, testing::SmallPalette(), &raw, &err)) << err;
    auto t = game::PrepareTemplate(raw, &err);
    ASSERT_TRUE(t) << err;
    ASSERT_EQ(t->parts.size(), 3u);
    const char* names[] = {"Base", "Mast", "Flag"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(t->parts[i].name, names[i]);
        EXPECT_EQ(t->parts[i].typePart, int(i));
        EXPECT_GE(t->parts[i].resetVector3.y, 0.0f);
        EXPECT_LT(t->parts[i].resetVector3.y, 0.45f);
    }
    EXPECT_TRUE(CheckTemplate(*t, testing::SmallPalette().size(), nullptr).empty());

    // Marbles sit where the voxeliser put them, one spacing apart, the model on y = 0.
    auto centres = TemplateCentres(*t);
    ASSERT_EQ(centres.size(), marbles.size());
    float lowest = 1e9f, highest = -1e9f;
    for (const auto& c : centres) {
        for (int a = 0; a < 3; ++a) EXPECT_NEAR(c[a] * 10.0f, std::round(c[a] * 10.0f), 1e-4f);
        lowest = std::min(lowest, c.y);
        highest = std::max(highest, c.y);
    }
    EXPECT_NEAR(lowest, 0.0f, 1e-5f);
    // Scaled to the reference height: 40 marbles tall at scale 1.
    EXPECT_NEAR(t->vecScale.y * (highest * 10.0f + 1.0f), 40.0f, 1e-3f);
    // Markers: one that is never thrown from, then three above the model.
    ASSERT_EQ(t->positionMarkers.size(), 4u);
    for (const auto& m : t->positionMarkers) EXPECT_GT(m.y, highest);
}

TEST(RawModel, PartHiddenByLaterPartsIsAnError) {
    auto script = Parse(
        "model Car\nparts Core Skin\npart Core\nadd sphere c=red at=0,5,0 r=2\n"
        "part Skin\nadd sphere c=blue at=0,5,0 r=5\n");
    ASSERT_TRUE(script);
    game::RawModel raw;
    std::string err;
    EXPECT_FALSE(BuildRawModel(*script, VoxeliseModel(*script), testing::SmallPalette(), &raw, &err));
    EXPECT_NE(err.find("Core has no visible marbles"), std::string::npos) << err;
}

}  // namespace
}  // namespace pipeline
