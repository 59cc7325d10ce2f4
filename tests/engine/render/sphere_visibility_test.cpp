#include "engine/render/sphere_visibility.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include <glm/gtc/constants.hpp>

#include "engine/render/sphere_shapes.h"

namespace engine::sphere_visibility {
namespace {

constexpr float kRadius = 0.05f;
constexpr int kPixels = 640;  // the reference picture, square

std::vector<glm::vec4> AsVec4(const std::vector<SphereInstance>& in) {
    std::vector<glm::vec4> out;
    for (const auto& s : in) out.emplace_back(s.position, s.radius);
    return out;
}

std::vector<glm::vec4> HollowBall(float outerCells, float thickness) {
    return AsVec4(MakeBallShell(outerCells, outerCells - thickness, kRadius));
}

// Half of a hollow ball: a bowl, seen from inside and outside; its rim shows both layers.
std::vector<glm::vec4> Bowl() {
    std::vector<glm::vec4> out;
    for (const auto& s : HollowBall(12, 2)) {
        if (s.y <= 0.0f) out.push_back(s);
    }
    return out;
}

// A slab with a row of towers on it and a hole through it: many edges and crevices.
std::vector<glm::vec4> Castle() {
    std::vector<glm::vec4> out;
    float d = 2 * kRadius;
    for (int x = -12; x <= 12; ++x) {
        for (int z = -8; z <= 8; ++z) {
            bool hole = std::abs(x) <= 2 && std::abs(z) <= 2;
            for (int y = 0; y < 3 && !hole; ++y) out.emplace_back(float(x) * d, float(y) * d, float(z) * d, kRadius);
            bool tower = (x % 6 == 0) && std::abs(z) <= 1 && x != 0;
            for (int y = 3; y < 10 && tower; ++y) out.emplace_back(float(x) * d, float(y) * d, float(z) * d, kRadius);
        }
    }
    return out;
}

// The sphere each pixel of a perspective view shows (-1: none), by exact ray-sphere hits.
std::vector<int> ShownSpheres(const std::vector<glm::vec4>& spheres, glm::vec3 eye, glm::vec3 target, int size,
                              float fovDegrees) {
    glm::vec3 w = glm::normalize(target - eye);
    glm::vec3 up = std::abs(w.y) < 0.95f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    glm::vec3 u = glm::normalize(glm::cross(w, up));
    glm::vec3 v = glm::cross(u, w);
    float half = std::tan(glm::radians(fovDegrees) * 0.5f);
    std::vector<float> depth(size_t(size * size), std::numeric_limits<float>::max());
    std::vector<int> owner(depth.size(), -1);
    for (size_t i = 0; i < spheres.size(); ++i) {
        glm::vec3 c = glm::vec3(spheres[i]) - eye;
        float r = spheres[i].w;
        float z = glm::dot(c, w);
        if (z <= r) continue;  // behind or around the eye: the renderer drops those too
        // Screen box of the sphere, generously.
        float px = glm::dot(c, u) / z, py = glm::dot(c, v) / z, pr = r / (z - r) * 1.2f;
        auto toPixel = [&](float t) { return (t / half * 0.5f + 0.5f) * float(size); };
        int x0 = std::max(0, int(toPixel(px - pr)) - 1), x1 = std::min(size - 1, int(toPixel(px + pr)) + 1);
        int y0 = std::max(0, int(toPixel(py - pr)) - 1), y1 = std::min(size - 1, int(toPixel(py + pr)) + 1);
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                float sx = ((float(x) + 0.5f) / float(size) * 2.0f - 1.0f) * half;
                float sy = ((float(y) + 0.5f) / float(size) * 2.0f - 1.0f) * half;
                glm::vec3 dir = glm::normalize(w + sx * u + sy * v);
                float b = glm::dot(dir, c);
                float disc = b * b - glm::dot(c, c) + r * r;
                if (disc < 0) continue;
                float t = b - std::sqrt(disc);
                size_t k = size_t(y) * size_t(size) + size_t(x);
                if (t > 0 && t < depth[k]) {
                    depth[k] = t;
                    owner[k] = int(i);
                }
            }
        }
    }
    return owner;
}

TEST(SphereVisibilityTest, TheDirectionTableCoversEveryDirectionWithinItsSpacing) {
    float worst = 0;
    const int n = 4000;
    for (int i = 0; i < n; ++i) {
        // A spiral of evenly spread directions.
        float y = 1.0f - 2.0f * (float(i) + 0.5f) / float(n);
        float ring = std::sqrt(1.0f - y * y);
        float a = float(i) * 2.39996323f;
        glm::vec3 d(ring * std::cos(a), y, ring * std::sin(a));
        float best = -1;
        for (int k = 0; k < kDirections; ++k) best = std::max(best, glm::dot(d, Direction(k)));
        worst = std::max(worst, glm::degrees(std::acos(std::min(best, 1.0f))));
    }
    EXPECT_LE(worst, DirectionSpacingDegrees());
    EXPECT_GT(worst, DirectionSpacingDegrees() * 0.7f);  // the spacing is tight, not a blanket
}

struct View {
    const char* name;
    std::vector<glm::vec4> (*shape)();
    glm::vec3 eye;
};

std::vector<glm::vec4> Shell() { return HollowBall(14, 2); }
std::vector<glm::vec4> ThickShell() { return HollowBall(10, 4); }

TEST(SphereVisibilityTest, EveryMarbleTheFullDrawShowsIsStillDrawn) {
    const View views[] = {
        {"shell, front", Shell, {0, 0, 6}},
        {"shell, oblique", Shell, {3.1f, 2.2f, -4.0f}},
        {"shell, diagonal", Shell, {3.5f, 3.5f, 3.5f}},
        {"shell, close", Shell, {0.4f, 0.2f, 2.2f}},
        {"shell, just far enough", Shell, {0.4f, 2.5f, 2.6f}},
        {"thick shell, oblique", ThickShell, {-2.5f, 1.5f, 3.0f}},
        {"bowl, from above", Bowl, {0.3f, 4.0f, 0.5f}},
        {"bowl, from the side", Bowl, {4.5f, 0.2f, 0.4f}},
        {"bowl, from below", Bowl, {0.5f, -4.0f, 1.0f}},
        {"castle, low", Castle, {1.0f, 0.6f, 4.5f}},
        {"castle, above", Castle, {-0.7f, 4.0f, 1.5f}},
        {"castle, through the hole", Castle, {0.05f, -3.5f, 0.1f}},
        {"shell, from inside", Shell, {0.2f, 0.1f, 0.0f}},
    };
    for (const View& view : views) {
        std::vector<glm::vec4> spheres = view.shape();
        std::vector<DirectionSet> seen = FindSeenDirections(spheres);
        glm::vec4 bound = BoundingSphere(spheres);
        auto drawn = [&](int id) {
            glm::vec3 towards = glm::normalize(view.eye - glm::vec3(spheres[size_t(id)]));
            return !CullingHolds(view.eye, bound) || SeenFrom(seen[size_t(id)], towards);
        };
        glm::vec3 target = glm::length(view.eye - glm::vec3(bound)) > bound.w ? glm::vec3(bound) : glm::vec3(0, 0, 1);
        std::vector<int> shown = ShownSpheres(spheres, view.eye, target, kPixels, 60.0f);
        // Pixels per shown sphere, and the pixels whose sphere the culled draw leaves out.
        std::vector<int> pixels(spheres.size(), 0);
        int marblePixels = 0, lostPixels = 0;
        for (int id : shown) {
            if (id < 0) continue;
            ++pixels[size_t(id)];
            ++marblePixels;
            if (!drawn(id)) ++lostPixels;
        }
        int shownCount = 0;
        const float pixelsPerUnit = float(kPixels) / (2.0f * std::tan(glm::radians(30.0f)));
        for (size_t id = 0; id < spheres.size(); ++id) {
            if (pixels[id] == 0) continue;
            ++shownCount;
            // What may go is a glimpse through the gap between touching marbles (a sixth of a
            // marble's area, and a pixel or two of sampling); anything larger is a hole a player
            // would see.
            float across = spheres[id].w / glm::length(view.eye - glm::vec3(spheres[id])) * pixelsPerUnit;
            float area = glm::pi<float>() * across * across;
            EXPECT_TRUE(drawn(int(id)) || float(pixels[id]) <= area / 6.0f + 2.0f)
                << view.name << ": marble " << id << " shows over " << pixels[id] << " of " << area
                << " pixels but is culled";
        }
        EXPECT_GT(shownCount, 50) << view.name;
        // Slivers a pixel or two wide at the edges of what is drawn, seen by exact ray hits with
        // no antialiasing: a hole a player would notice is far larger.
        EXPECT_LT(double(lostPixels), 0.005 * double(marblePixels))
            << view.name << ": " << lostPixels << " of " << marblePixels << " pixels";
    }
}

// From outside, along a view near none of the lines the gaps of a cubic marble grid follow
// (its axes and face diagonals), the back of a shell is hardly drawn; all of its front is.
// (What still is shows through the gaps along table directions near the view.)
TEST(SphereVisibilityTest, TheFarSideOfAShellIsCulled) {
    std::vector<glm::vec4> spheres = HollowBall(20, 2);
    std::vector<DirectionSet> seen = FindSeenDirections(spheres);
    glm::vec4 bound = BoundingSphere(spheres);
    const glm::vec3 eyes[] = {{5.5f, 6.2f, 5.0f}, {-5.0f, 6.0f, -6.3f}, {6.0f, -5.0f, 6.0f}};
    for (const glm::vec3& eye : eyes) {
        ASSERT_TRUE(CullingHolds(eye, bound));
        glm::vec3 towards = glm::normalize(eye - glm::vec3(bound));
        int farCap = 0, farDrawn = 0, nearOuter = 0, nearOuterDrawn = 0;
        size_t drawn = 0;
        for (size_t i = 0; i < spheres.size(); ++i) {
            bool d = SeenFrom(seen[i], glm::normalize(eye - glm::vec3(spheres[i])));
            drawn += d ? 1 : 0;
            glm::vec3 p = glm::vec3(spheres[i]) - glm::vec3(bound);
            float along = glm::dot(p, towards) / glm::length(p);
            if (along < -0.6f) {
                ++farCap;
                farDrawn += d ? 1 : 0;
            }
            if (along > 0.3f && glm::length(p) > bound.w - 2.0f * kRadius) {
                ++nearOuter;
                nearOuterDrawn += d ? 1 : 0;
            }
        }
        EXPECT_LT(farDrawn, farCap / 5) << farDrawn << " of " << farCap << " from " << eye.x << " " << eye.y << " " << eye.z;
        EXPECT_EQ(nearOuterDrawn, nearOuter);
        EXPECT_LT(double(drawn), 0.6 * double(spheres.size())) << drawn << " of " << spheres.size();
    }
}

TEST(SphereVisibilityTest, EdgeCases) {
    EXPECT_TRUE(FindSeenDirections({}).empty());
    // A lone sphere is seen from everywhere.
    EXPECT_EQ(FindSeenDirections({glm::vec4(1, 2, 3, 0.5f)}).at(0), kAllDirections);
    // Broken input hides nothing.
    std::vector<glm::vec4> bad = {glm::vec4(0, 0, 0, 0.5f), glm::vec4(std::nanf(""), 0, 0, 0.5f)};
    for (const DirectionSet& s : FindSeenDirections(bad)) EXPECT_EQ(s, kAllDirections);
    // Skipped spheres neither show nor hide: the sphere behind a skipped one is seen.
    std::vector<glm::vec4> row = {glm::vec4(0, 0, 0, 0.5f), glm::vec4(0, 0, 1, 0.5f)};
    std::vector<uint8_t> skip = {0, 1};
    auto seen = FindSeenDirections(row, &skip);
    EXPECT_EQ(seen[0], kAllDirections);
    EXPECT_EQ(seen[1], DirectionSet{});
    EXPECT_FALSE(SeenFrom(seen[1], glm::vec3(0, 0, 1)));
    // Every view direction is near at least one table direction, and near few of them.
    for (glm::vec3 d : {glm::vec3(1, 0, 0), glm::vec3(0, -1, 0), glm::normalize(glm::vec3(1, 1, 1)), glm::vec3(0, 0, 0)}) {
        const DirectionSet& near = DirectionsNear(d);
        int n = __builtin_popcountll(near.bits[0]) + __builtin_popcountll(near.bits[1]);
        EXPECT_GE(n, 1);
        EXPECT_LE(n, glm::length(d) > 0 ? 16 : kDirections);
    }
    // From inside or close to the bound, or nowhere sensible, culling does not hold.
    glm::vec4 bound = BoundingSphere(row);
    EXPECT_FALSE(CullingHolds(glm::vec3(0.1f), bound));
    EXPECT_FALSE(CullingHolds(glm::vec3(std::nanf("")), bound));
    EXPECT_TRUE(CullingHolds(glm::vec3(0, 0, 100), bound));
}

}  // namespace
}  // namespace engine::sphere_visibility
