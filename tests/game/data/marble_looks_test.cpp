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
        // A dark one never passes for a marble already coloured so: its light rim is all a
        // light colour's pale look needs, a dark look among dark marbles needs its tint too.
        if (IsDarkPending(tint)) EXPECT_GE(LookDistance(tint, colour), kPendingApart) << m.name;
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
        bool dark;  // its still-to-colour look is dark: apart from its own colour too
    } cases[] = {
        {"red", {0.89f, 0.2f, 0.23f}, true, false},
        {"white", {0.97f, 0.97f, 0.96f}, true, false},
        {"ink: a mid grey, between it and the dimmed grey", {0.17f, 0.18f, 0.23f}, true, true},
        {"slate: darker, not slate itself", {0.31f, 0.34f, 0.4f}, false, true},
        {"a mid grey: shaded darker", {0.5f, 0.52f, 0.55f}, false, true},
        {"the dimmed grey itself", dimmed, false, true},
        {"a blue-grey next to it", {0.63f, 0.71f, 0.82f}, false, true},
    };
    for (const Case& c : cases) {
        glm::vec3 tint = PendingTint(c.colour, dimmed);
        EXPECT_GE(LookDistance(tint, dimmed), kPendingApart) << c.name;
        EXPECT_EQ(IsDarkPending(tint), c.dark) << c.name;
        if (c.dark) EXPECT_GE(LookDistance(tint, c.colour), kPendingApart) << c.name;
        float sumTint = tint.r + tint.g + tint.b, sumColour = c.colour.r + c.colour.g + c.colour.b;
        if (c.paler)
            EXPECT_GE(sumTint, sumColour - 1e-4f) << c.name;
        else
            EXPECT_LT(sumTint, sumColour) << c.name;
    }
}

}  // namespace
}  // namespace game::test
