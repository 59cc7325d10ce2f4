#include <gtest/gtest.h>

#include "tools/pipeline/reachability.h"

namespace pipeline {
namespace {

constexpr float kR = 0.05f;  // marble radius on a 0.1 grid

std::vector<glm::vec3> Block(int n) {
    std::vector<glm::vec3> c;
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) c.push_back(glm::vec3(x, y, z) * 0.1f);
    return c;
}

// The centre of a 3x3x3 block shows only through pinholes between its neighbours.
TEST(Reachability, BuriedMarbleIsCaught) {
    SphereSet set(Block(3), kR);
    int hidden = 0;
    for (int i = 0; i < set.size(); ++i) {
        bool centre = i == 13;  // (1,1,1)
        EXPECT_EQ(set.IsReachable(i), !centre) << i;
        hidden += !set.IsReachable(i);
    }
    EXPECT_EQ(hidden, 1);
}

TEST(Reachability, OpeningOneFaceFreesTheCentre) {
    auto c = Block(3);
    c.erase(c.begin() + 22);  // (1,1,2): the centre's neighbour behind it
    SphereSet set(c, kR);
    EXPECT_TRUE(set.IsReachable(13));
    EXPECT_TRUE(set.RayIsFree(13, {0, 0, 1}));
    EXPECT_FALSE(set.RayIsFree(13, {0, 0, -1}));
}

TEST(Reachability, DeepNarrowWellIsSeenFromAbove) {
    // A marble at the bottom of a one-wide shaft ten marbles deep in a 5x5 column.
    std::vector<glm::vec3> c;
    for (int y = 0; y < 11; ++y)
        for (int z = -2; z <= 2; ++z)
            for (int x = -2; x <= 2; ++x)
                if (y == 0 || x != 0 || z != 0) c.push_back(glm::vec3(x, y, z) * 0.1f);
    SphereSet set(c, kR);
    int bottom = -1;
    for (int i = 0; i < set.size(); ++i)
        if (set.centre(i) == glm::vec3(0.0f)) bottom = i;
    ASSERT_GE(bottom, 0);
    EXPECT_TRUE(set.IsReachable(bottom));
    EXPECT_TRUE(set.RayIsFree(bottom, {0, 1, 0}));
}

TEST(Reachability, MarbleInsideAHollowBallIsHidden) {
    std::vector<glm::vec3> c{glm::vec3(0.0f)};
    for (int z = -6; z <= 6; ++z)
        for (int y = -6; y <= 6; ++y)
            for (int x = -6; x <= 6; ++x) {
                float d = glm::length(glm::vec3(x, y, z));
                if (d >= 4.5f && d <= 6.0f) c.push_back(glm::vec3(x, y, z) * 0.1f);
            }
    SphereSet set(c, kR);
    EXPECT_FALSE(set.IsReachable(0));
}

TEST(Reachability, DiagonalGapsBetweenTouchingMarblesLetRaysThrough) {
    // A beam at 45 degrees passes between two touching neighbours: that gap is wide enough.
    std::vector<glm::vec3> c{{0, 0, 0}, {0.1f, 0, 0}, {0, 0.1f, 0}};
    SphereSet set(c, kR);
    EXPECT_TRUE(set.RayIsFree(0, glm::normalize(glm::vec3(1, 1, 0))));
    EXPECT_FALSE(set.RayIsFree(0, {1, 0, 0}));
}

TEST(Reachability, OverlapsAreFoundOnce) {
    // Touching (0-1) is fine; 1-2 and 3-4 are closer than two radii.
    std::vector<glm::vec3> c{{0, 0, 0}, {0.1f, 0, 0}, {0.15f, 0, 0}, {1, 1, 1}, {1.02f, 1, 1}};
    SphereSet set(c, kR);
    auto pairs = set.Overlaps(kR * 1e-3f);
    ASSERT_EQ(pairs.size(), 2u);
    EXPECT_EQ(pairs[0], (std::pair{1, 2}));
    EXPECT_EQ(pairs[1], (std::pair{3, 4}));
}

}  // namespace
}  // namespace pipeline
