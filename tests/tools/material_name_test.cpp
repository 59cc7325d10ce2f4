/*
 * Checks that colour numbers survive the trip from the pipeline's material names to the game.
 * Palette::MaterialName writes the number into the name, and ParseColourNumber or PrepareTemplate
 * reads it back. The later tests do the same for the shipped palette and check that a palette with
 * a repeated name is refused.
 */
#include <gtest/gtest.h>

#include "game/model/marble_preparation.h"
#include "game/model/model_template.h"
#include "tests/tools/fixtures.h"
#include "tools/pipeline/content_hash.h"
#include "tools/pipeline/palette.h"

namespace pipeline {
namespace {

// Every number the two-digit names can carry comes back out of the game's own parse.
TEST(MaterialName, EveryNumberRoundTripsThroughTheMarblePreparation) {
    Palette p = testing::SmallPalette();
    // The small palette holds numbers 0 to 5, so 6 to 99 also cover names that have a number but
    // no colour name.
    for (int n = 0; n < 100; ++n) {
        std::string name = p.MaterialName(n);
        auto parsed = game::ParseColourNumber(name);
        ASSERT_TRUE(parsed) << name;
        EXPECT_EQ(*parsed, n) << name;
    }
    EXPECT_EQ(p.MaterialName(2), "M02_Blue");
    EXPECT_EQ(p.MaterialName(12), "M12_");  // beyond this palette: number only
}

TEST(MaterialName, PreparedTemplateCarriesTheNumbers) {
    Palette p = testing::SmallPalette();
    game::RawModel raw;
    raw.type = "Car";
    raw.positionMarkers = {{0, 1, 0}, {1, 1, 0}};
    game::RawPart part;
    part.name = "Body";
    // Starts at 1 because 0 is the base look; the five marbles sit at x 0.1 to 0.5.
    for (int n = 1; n < p.size(); ++n)
        part.marbles.push_back({glm::vec3(0.1f * n, 0, 0), p.MaterialName(n)});
    raw.parts.push_back(part);
    std::string err;
    auto t = game::PrepareTemplate(raw, &err);
    ASSERT_TRUE(t) << err;
    std::vector<int> numbers;
    for (const auto& m : t->parts[0].marbles) numbers.push_back(m.Number);
    // Sorted so the check does not depend on the order in which PrepareTemplate leaves the
    // marbles.
    std::sort(numbers.begin(), numbers.end());
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 3, 4, 5}));
}

// The shipped palette: names carry their numbers, 0 is the base, colours reach the game as 0..1.
TEST(MaterialName, ShippedPaletteWritesNamesTheGameReadsBack) {
    auto text = ReadText(std::string(MARBLES_TEST_CONTENT_DIR) + "/src/palette.json");
    // Stops here on a missing or empty file, since parsing empty text would throw.
    ASSERT_FALSE(text.empty());
    std::string err;
    auto palette = PaletteFromJson(nlohmann::json::parse(text), &err);
    ASSERT_TRUE(palette) << err;
    auto asset = PaletteToDataAsset(*palette);
    ASSERT_EQ(asset["listMaterials"].size(), size_t(palette->size()));
    EXPECT_EQ(asset["listMaterials"][0]["name"], "M00_Base");
    for (int i = 0; i < palette->size(); ++i) {
        const auto& m = asset["listMaterials"][size_t(i)];
        // A name that does not parse gives -1, which can never equal an index.
        EXPECT_EQ(game::ParseColourNumber(m["name"].get<std::string>()).value_or(-1), i);
        for (const auto& c : m["color"]) {
            EXPECT_GE(c.get<double>(), 0.0);
            EXPECT_LE(c.get<double>(), 1.0);
        }
    }
}

TEST(MaterialName, PaletteRejectsRepeatedNames) {
    auto j = nlohmann::json::parse(R"({"base":{"name":"Base","color":[1,2,3]},
        "colours":[{"name":"Red","color":[200,0,0]},{"name":"red","color":[190,0,0]}],
        "highlight":{"name":"W","color":[255,255,255]},"dimmed":{"name":"D","color":[9,9,9]}})");
    std::string err;
    // "Red" and "red" count as the same name, so the comparison ignores case.
    EXPECT_FALSE(PaletteFromJson(j, &err));
    EXPECT_NE(err.find("twice"), std::string::npos);
}

}  // namespace
}  // namespace pipeline
