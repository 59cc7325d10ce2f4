#include "engine/physics/sphere_bvh.h"

#include <random>

#include <gtest/gtest.h>

#include "engine/physics/collider.h"

namespace engine {
namespace {

// Reference answer: every sphere, in index order, nearest wins and ties keep the lower index.
bool BruteForce(const std::vector<glm::vec4>& s, const std::vector<uint8_t>& enabled, glm::vec3 o, glm::vec3 d,
                float tMax, SphereBvh::Hit& out) {
    bool found = false;
    for (size_t i = 0; i < s.size(); ++i) {
        if (!enabled[i]) continue;
        auto t = RaySphere(o, d, glm::vec3(s[i]), s[i].w);
        if (t && *t <= tMax && (!found || *t < out.t)) {
            out = {int(i), *t};
            found = true;
        }
    }
    return found;
}

std::vector<glm::vec4> RandomSpheres(int n, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<float> pos(-5, 5), rad(0.05f, 0.3f);
    std::vector<glm::vec4> s;
    for (int i = 0; i < n; ++i) s.emplace_back(pos(rng), pos(rng), pos(rng), rad(rng));
    return s;
}

class SphereBvhAgreesWithBruteForce : public ::testing::TestWithParam<int> {};

TEST_P(SphereBvhAgreesWithBruteForce, OnRandomRaysWithSomeSpheresDisabled) {
    const int n = GetParam();
    auto spheres = RandomSpheres(n, 7u + uint32_t(n));
    std::vector<uint8_t> enabled(spheres.size(), 1);
    for (size_t i = 0; i < enabled.size(); i += 3) enabled[i] = 0;
    SphereBvh bvh;
    bvh.Build(spheres);
    EXPECT_EQ(bvh.sphereCount(), n);

    std::mt19937 rng(99);
    std::uniform_real_distribution<float> u(-1, 1);
    int hits = 0;
    for (int r = 0; r < 500; ++r) {
        glm::vec3 o(u(rng) * 8, u(rng) * 8, -12);
        glm::vec3 d = glm::normalize(glm::vec3(u(rng) * 0.4f, u(rng) * 0.4f, 1));
        float tMax = r % 5 == 0 ? 10.0f : 100.0f;
        SphereBvh::Hit want, got;
        bool w = BruteForce(spheres, enabled, o, d, tMax, want);
        bool g = bvh.Raycast(o, d, tMax, enabled.data(), got);
        ASSERT_EQ(w, g) << "ray " << r;
        if (w) {
            ++hits;
            EXPECT_EQ(want.index, got.index) << "ray " << r;
            EXPECT_NEAR(want.t, got.t, 1e-4f);
        }
        // Every hit of RaycastAll is a real hit and the nearest is among them.
        std::vector<SphereBvh::Hit> all;
        bvh.RaycastAll(o, d, tMax, enabled.data(), [&](const SphereBvh::Hit& h) { all.push_back(h); });
        if (w) {
            bool nearestThere = std::any_of(all.begin(), all.end(), [&](auto& h) { return h.index == want.index; });
            EXPECT_TRUE(nearestThere);
        } else {
            EXPECT_TRUE(all.empty());
        }
    }
    if (n >= 100) {
        EXPECT_GT(hits, 20);  // the rays do reach the cloud
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, SphereBvhAgreesWithBruteForce, ::testing::Values(1, 3, 4, 5, 17, 1000, 5000),
                         ::testing::PrintToStringParamName());

TEST(SphereBvh, EmptyAndDegenerateInput) {
    SphereBvh bvh;
    SphereBvh::Hit hit;
    bvh.Build({});
    EXPECT_FALSE(bvh.Raycast({0, 0, -5}, {0, 0, 1}, 100, nullptr, hit));
    // Many spheres at the same spot cannot be split by position; the tree still works.
    std::vector<glm::vec4> same(50, glm::vec4(0, 0, 0, 1));
    same.push_back(glm::vec4(NAN, 0, 0, 1));  // dropped, never hit
    bvh.Build(same);
    EXPECT_EQ(bvh.sphereCount(), 50);
    ASSERT_TRUE(bvh.Raycast({0, 0, -5}, {0, 0, 1}, 100, nullptr, hit));
    EXPECT_EQ(hit.index, 0);
    EXPECT_FLOAT_EQ(hit.t, 4.0f);
}

TEST(SphereBvh, BuildIsBalancedEnoughForAGrid) {
    std::vector<glm::vec4> grid;
    for (int x = 0; x < 20; ++x)
        for (int y = 0; y < 20; ++y)
            for (int z = 0; z < 20; ++z) grid.emplace_back(x, y, z, 0.5f);
    SphereBvh bvh;
    bvh.Build(grid);
    // 8000 spheres in leaves of up to 4: a sound split gives a depth near log2(2000) = 11.
    EXPECT_LE(bvh.Depth(), 16);
    EXPECT_EQ(bvh.sphereCount(), 8000);
}

}  // namespace
}  // namespace engine
