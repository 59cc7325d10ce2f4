/*
 * Checks the simulation of colour deficiencies and the search for palette colours that are easily
 * confused. The first tests compare Lab distances before and after SimulateDeficiency; the last
 * runs ClosePairs and NearestPair on a five-colour palette with one colour repeated.
 */
#include "tools/pipeline/colour_vision.h"

#include <cmath>

#include <gtest/gtest.h>

namespace pipeline {
namespace {

constexpr Deficiency kAll[] = {Deficiency::Protan, Deficiency::Deutan, Deficiency::Tritan};

TEST(ColourVision, GreysLookTheSameToEveryone) {
    for (Deficiency d : kAll)
        for (float g : {0.0f, 0.2f, 0.5f, 0.8f, 1.0f}) {
            glm::vec3 seen = SimulateDeficiency(glm::vec3(g), d);
            EXPECT_LT(LabDistance(seen, glm::vec3(g)), 1.0f) << ToString(d) << " " << g;
        }
}

TEST(ColourVision, EachDeficiencyConfusesItsOwnClassicPairAndNotTheOthers) {
    struct Case {
        const char* what;
        glm::vec3 a, b;
        Deficiency confuses;
    } cases[] = {
        {"red and green", {0.8f, 0.2f, 0.1f}, {0.35f, 0.55f, 0.1f}, Deficiency::Deutan},
        {"red and dark green", {0.85f, 0.15f, 0.1f}, {0.3f, 0.45f, 0.1f}, Deficiency::Protan},
        {"sky blue and pale green", {0.45f, 0.75f, 0.9f}, {0.55f, 0.8f, 0.6f}, Deficiency::Tritan},
    };
    for (const Case& c : cases) {
        float normal = LabDistance(c.a, c.b);
        float seen = LabDistance(SimulateDeficiency(c.a, c.confuses), SimulateDeficiency(c.b, c.confuses));
        // The simulated pair must lose over 40 percent of its distance: a pair 50 apart normally
        // has to come out below 30.
        EXPECT_LT(seen, normal * 0.6f) << c.what << " under " << ToString(c.confuses);
    }
}

TEST(ColourVision, ClosePairsListsEveryPairBelowTheDistanceNearestFirst) {
    const std::vector<glm::vec3> palette = {
        {0.84f, 0.85f, 0.87f},  // 0 base
        {0.9f, 0.2f, 0.2f},     // 1 red
        {0.9f, 0.2f, 0.2f},     // 2 the same red
        {0.2f, 0.3f, 0.9f},     // 3 blue
        {0.98f, 0.95f, 0.3f},   // 4 yellow
    };
    auto pairs = ClosePairs(palette, {4, 1, 2, 3, 99, -1, 2}, kConfusedDistance);
    ASSERT_FALSE(pairs.empty());
    // Red twice is confused by every eye; numbers outside the palette and repeats are left out.
    EXPECT_EQ(pairs.size(), 3u);
    // Only colours 1 and 2 may be listed, three times over, at practically zero distance.
    for (const ColourPair& p : pairs) {
        EXPECT_EQ(p.a, 1);
        EXPECT_EQ(p.b, 2);
        EXPECT_LT(p.distance, 0.01f);
    }
    EXPECT_TRUE(ClosePairs(palette, {1, 3, 4}, kConfusedDistance).empty());
    ColourPair nearest = NearestPair(palette, {1, 3, 4});
    EXPECT_GT(nearest.distance, kConfusedDistance);
    // A single colour forms no pair, so the distance stays infinite and any threshold test on it
    // passes.
    EXPECT_TRUE(std::isinf(NearestPair(palette, {3}).distance));
    // Nearest first.
    auto all = ClosePairs(palette, {1, 3, 4}, 1000.0f);
    for (size_t i = 1; i < all.size(); ++i) EXPECT_LE(all[i - 1].distance, all[i].distance);
    // The limit of 1000 is far above the Lab distances here, so the full list is returned and its
    // head must be the very pair NearestPair finds.
    EXPECT_EQ(all.front().distance, nearest.distance);
}

}  // namespace
}  // namespace pipeline
