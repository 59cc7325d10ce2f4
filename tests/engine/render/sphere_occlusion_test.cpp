/*
 * Builds sets of marbles on a cubic grid, runs FindEnclosedSpheres over them and checks which ones
 * come back flagged as hidden. Flags are matched to marbles by index, so flags[i] speaks for the
 * i-th sphere passed in. The solid cubes give exact counts, because a marble is flagged only with
 * two full layers around it on every side. The remaining tests use the same helper or ball shapes
 * to cover gaps, hollow shapes, broken numbers and groups set very far apart.
 */
#include "engine/render/sphere_occlusion.h"

#include <gtest/gtest.h>

#include <numeric>

#include "engine/render/sphere_shapes.h"

namespace engine {
namespace {

// Neighbours sit one diameter apart, so they just touch. x varies fastest, then y, then z, which
// puts cell (x, y, z) at index (z * n + y) * n + x; the gap test relies on that order.
std::vector<SphereInstance> SolidCube(int n, float radius, glm::vec3 origin = glm::vec3(0.0f)) {
    std::vector<SphereInstance> out;
    for (int z = 0; z < n; ++z)
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                SphereInstance s;
                s.position = origin + glm::vec3(x, y, z) * (2.0f * radius);
                s.radius = radius;
                out.push_back(s);
            }
    return out;
}

// The int seed 0 makes the sum an int. It equals a count only while each flag is 0 or 1.
int CountEnclosed(const std::vector<uint8_t>& flags) { return std::accumulate(flags.begin(), flags.end(), 0); }

struct CubeCase {
    const char* name;
    int size;
    float radius;
    glm::vec3 origin;
    int enclosed;  // (size - 4)^3: two layers on every side stay visible
};

class SolidCubeTest : public ::testing::TestWithParam<CubeCase> {};

TEST_P(SolidCubeTest, OnlyMarblesTwoLayersDeepAreEnclosed) {
    const CubeCase& c = GetParam();
    auto cube = SolidCube(c.size, c.radius, c.origin);
    auto flags = FindEnclosedSpheres(cube);
    ASSERT_EQ(flags.size(), cube.size());
    EXPECT_EQ(CountEnclosed(flags), c.enclosed);
    // Every enclosed marble is at least two cells from each face.
    for (size_t i = 0; i < cube.size(); ++i) {
        if (!flags[i]) continue;
        // Back to cell units, where the limits leave half a cell for rounding: with size 9 they
        // are 1.5 and 6.5, which admits layers 2 to 6, and 5^3 = 125.
        glm::vec3 g = (cube[i].position - c.origin) / (2.0f * c.radius);
        for (int a = 0; a < 3; ++a) {
            EXPECT_GE(g[a], 1.5f);
            EXPECT_LE(g[a], float(c.size) - 2.5f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Grids, SolidCubeTest,
                         ::testing::Values(CubeCase{"five", 5, 0.05f, {0, 0, 0}, 1},
                                           CubeCase{"nine", 9, 0.05f, {0, 0, 0}, 125},
                                           CubeCase{"nineLargeAndFarAway", 9, 0.5f, {3.3f, -7.1f, 100.0f}, 125},
                                           CubeCase{"sevenTinyOffCentre", 7, 0.013f, {-0.4f, 0.2f, 0.9f}, 27}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SphereOcclusion, AGapWithinTwoCellsKeepsAMarbleVisible) {
    auto cube = SolidCube(9, 0.05f);
    // Remove a marble two cells (diagonally) from the centre: the centre can be seen through it.
    auto centreIndex = [](int x, int y, int z) { return size_t((z * 9 + y) * 9 + x); };
    glm::vec3 centre = cube[centreIndex(4, 4, 4)].position;
    // Erasing index 222 shifts every later marble down by one, the centre from 364 to 363, so the
    // loop below finds the centre by its position and not by its old index.
    cube.erase(cube.begin() + std::ptrdiff_t(centreIndex(6, 6, 2)));
    auto flags = FindEnclosedSpheres(cube);
    for (size_t i = 0; i < cube.size(); ++i) {
        if (cube[i].position == centre) EXPECT_EQ(flags[i], 0) << "centre marble must stay visible";
    }
    EXPECT_LT(CountEnclosed(flags), 125);
}

TEST(SphereOcclusion, HollowShellsAndSmallSetsHideNothing) {
    auto shell = MakeBallShell(10.0f, 8.5f, 0.05f);
    // Guards against an empty or tiny shell, for which a count of zero would prove nothing.
    ASSERT_GT(shell.size(), 500u);
    EXPECT_EQ(CountEnclosed(FindEnclosedSpheres(shell)), 0);
    EXPECT_EQ(CountEnclosed(FindEnclosedSpheres(SolidCube(4, 0.05f))), 0);
    EXPECT_TRUE(FindEnclosedSpheres({}).empty());
}

TEST(SphereOcclusion, ASolidBallHidesItsCoreButNotItsSurface) {
    auto ball = MakeBallShell(9.0f, 0.0f, 0.05f);
    auto flags = FindEnclosedSpheres(ball);
    for (size_t i = 0; i < ball.size(); ++i) {
        float cells = glm::length(ball[i].position) / 0.1f;
        // Its whole 5x5x5 neighbourhood lies within 2*sqrt(3) cells of it.
        if (cells < 9.0f - 3.47f) EXPECT_EQ(flags[i], 1) << "core marble at " << cells << " cells";
        // Between 5.53 and 8 cells nothing is asserted, since there the answer depends on how the
        // grid meets the curved surface.
        if (cells > 8.0f) EXPECT_EQ(flags[i], 0) << "surface marble at " << cells << " cells";
    }
}

TEST(SphereOcclusion, BadCoordinatesHideNothing) {
    auto cube = SolidCube(9, 0.05f);
    // One NaN on an edge marble must switch off hiding for the whole set, not just for the marbles
    // near it.
    cube[3].position.x = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(CountEnclosed(FindEnclosedSpheres(cube)), 0);
    cube = SolidCube(9, 0.05f);
    for (auto& s : cube) s.radius = 0.0f;
    EXPECT_EQ(CountEnclosed(FindEnclosedSpheres(cube)), 0);
}

TEST(SphereOcclusion, FarApartGroupsUseTheSparsePathWithTheSameAnswer) {
    auto a = SolidCube(9, 0.05f);
    // With cells 0.1 wide, the two cubes lie 500,000 cells apart along x.
    auto b = SolidCube(9, 0.05f, glm::vec3(50000.0f, 0.0f, 0.0f));  // a grid far too big to hold densely
    a.insert(a.end(), b.begin(), b.end());
    EXPECT_EQ(CountEnclosed(FindEnclosedSpheres(a)), 250);
}

}  // namespace
}  // namespace engine
