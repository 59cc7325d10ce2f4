// The still-to-colour look of every shipped colour stands apart from the dimmed look, and stays
// a version of the colour it becomes.
#include "game/data/marble_looks.h"

#include <fstream>

#include <gtest/gtest.h>

#include "game/data/data_asset.h"

namespace game::test {
namespace {

DataAssetContent ShippedPalette() {
    std::ifstream in(std::string(MARBLES_TEST_CONTENT_DIR) + "/Data/DataAsset.json");
    auto content = DataAssetContentFromJson(nlohmann::ordered_json::parse(in));
    EXPECT_TRUE(content);
    return content ? *content : DataAssetContent{};
}

TEST(PendingTint, EveryShippedColourIsApartFromTheDimmedLookAndKeepsItsHue) {
    DataAssetContent palette = ShippedPalette();
    ASSERT_GT(palette.listMaterials.size(), 10u);
    const glm::vec3 dimmed(palette.MaterialBlackDefault.material.color);
    // Dimmed is a light grey, never a charcoal that reads as a marble coloured black.
    EXPECT_GT(dimmed.r + dimmed.g + dimmed.b, 3 * 0.6f);
    EXPECT_LT(glm::distance(dimmed, glm::vec3(dimmed.r)), 0.06f);
    for (size_t n = 1; n < palette.listMaterials.size(); ++n) {
        const auto& m = palette.listMaterials[n];
        glm::vec3 colour(m.material.color);
        glm::vec3 tint = PendingTint(colour, dimmed);
        EXPECT_GE(LookDistance(tint, dimmed), kPendingApart) << m.name;
        // A version of the colour: every channel moves the same way, towards white or black.
        glm::vec3 step = tint - colour;
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(step, glm::vec3(-1e-4f))) ||
                    glm::all(glm::lessThanEqual(step, glm::vec3(1e-4f))))
            << m.name;
    }
}

TEST(PendingTint, ColoursPaleAndGreysKeepFarFromTheDimmedGrey) {
    const glm::vec3 dimmed(0.7f, 0.7f, 0.72f);
    struct Case {
        const char* name;
        glm::vec3 colour;
        bool paler;
    } cases[] = {
        {"red", {0.89f, 0.2f, 0.23f}, true},
        {"white", {0.97f, 0.97f, 0.96f}, true},
        {"ink: a little lighter, still dark", {0.17f, 0.18f, 0.23f}, true},
        {"a mid grey: shaded darker", {0.5f, 0.52f, 0.55f}, false},
        {"the dimmed grey itself", dimmed, false},
        {"a blue-grey next to it", {0.63f, 0.71f, 0.82f}, false},
    };
    for (const Case& c : cases) {
        glm::vec3 tint = PendingTint(c.colour, dimmed);
        EXPECT_GE(LookDistance(tint, dimmed), kPendingApart) << c.name;
        float sumTint = tint.r + tint.g + tint.b, sumColour = c.colour.r + c.colour.g + c.colour.b;
        if (c.paler)
            EXPECT_GE(sumTint, sumColour - 1e-4f) << c.name;
        else
            EXPECT_LT(sumTint, sumColour) << c.name;
    }
}

}  // namespace
}  // namespace game::test
