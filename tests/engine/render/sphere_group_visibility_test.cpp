#include "engine/render/sphere_group_visibility.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

constexpr float kRadius = 0.05f;

// A square plate of marbles in the plane z = `z`, `layers` thick towards +z. The marbles
// overlap a little, so no view sees through the plate.
constexpr float kSpacing = 0.07f;
std::vector<glm::vec4> Plate(float z, int layers = 2) {
    std::vector<glm::vec4> out;
    for (int l = 0; l < layers; ++l)
        for (int y = -8; y <= 8; ++y)
            for (int x = -8; x <= 8; ++x) out.emplace_back(float(x) * kSpacing, float(y) * kSpacing, z + float(l) * kSpacing, kRadius);
    return out;
}

ComponentId Id(uint32_t i) { return ComponentId{i, 1}; }

// Updates, as frames do, until the group wanted is in use (or a few seconds passed); true
// when it changed.
bool Settle(SphereGroupVisibility& g, const std::vector<SphereGroupVisibility::Part>& parts) {
    bool changed = false;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (int frame = 0; frame < SphereGroupVisibility::kSteadyFrames; ++frame) changed |= g.Update(parts, true);
    while (g.Pending() && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        changed |= g.Update(parts, true);
    }
    return changed;
}

// Two plates, one in front of the other along z, as two parts of one model turned and moved
// together: from the front (+z) the back plate is covered by the front one.
struct TwoPlates {
    std::vector<glm::vec4> back = Plate(0.0f), front = Plate(0.0f);
    glm::mat4 model = glm::rotate(glm::translate(glm::mat4(1.0f), {3, -1, 2}), 0.7f, glm::vec3(0, 1, 0));
    // The front plate's own space sits 0.5 in front of the back plate's.
    glm::mat4 frontPlace = glm::translate(glm::mat4(1.0f), {0, 0, 0.5f});
    std::vector<SphereGroupVisibility::Part> Parts(glm::mat4 frontExtra = glm::mat4(1.0f), uint64_t frontShape = 1) const {
        return {{Id(1), 1, model, &back}, {Id(2), frontShape, model * frontPlace * frontExtra, &front}};
    }
};

TEST(SphereGroupVisibilityTest, PartsThatHoldTheirPlacesHideEachOthersMarbles) {
    TwoPlates scene;
    SphereGroupVisibility g;
    EXPECT_TRUE(Settle(g, scene.Parts()));
    const auto* back = g.Find(Id(1));
    const auto* front = g.Find(Id(2));
    ASSERT_NE(back, nullptr);
    ASSERT_NE(front, nullptr);
    ASSERT_EQ(back->seen.size(), scene.back.size());
    ASSERT_EQ(front->centres.size(), scene.front.size());
    // The middle marble of each plate's front layer, looked at from far out in front (+z of the
    // group's space, the back plate's): the front plate's is seen, the back plate's is not; from
    // behind (-z) it is the other way round for their back layers.
    const size_t middleFront = 17 * 17 + 8 * 17 + 8, middleBack = 8 * 17 + 8;
    const glm::vec3 ahead(0.49f, 0.2f, 0.85f), behind(0.49f, 0.2f, -0.85f);
    EXPECT_TRUE(sphere_visibility::SeenFrom(front->seen[middleFront], glm::normalize(ahead)));
    EXPECT_FALSE(sphere_visibility::SeenFrom(back->seen[middleFront], glm::normalize(ahead)));
    EXPECT_TRUE(sphere_visibility::SeenFrom(back->seen[middleBack], glm::normalize(behind)));
    EXPECT_FALSE(sphere_visibility::SeenFrom(front->seen[middleBack], glm::normalize(behind)));
    // Centres are in the group's space: the front plate's sit 0.5 further along z.
    EXPECT_NEAR(front->centres[0].z - back->centres[0].z, 0.5f, 1e-4f);
    EXPECT_NEAR(g.bound().w, glm::length(glm::vec3(8 * kSpacing, 8 * kSpacing, (0.5f + kSpacing) / 2)) + kRadius, 0.02f);
    // Nothing changes while nothing moves.
    EXPECT_FALSE(g.Update(scene.Parts(), true));
    EXPECT_FALSE(g.Pending());
}

TEST(SphereGroupVisibilityTest, AMovedReshapedOrMissingPartEndsTheGroupAtOnce) {
    struct Case {
        const char* what;
        glm::mat4 frontExtra;
        uint64_t frontShape;
        bool frontGone;
    } cases[] = {
        {"moved", glm::translate(glm::mat4(1.0f), {0.01f, 0, 0}), 1, false},
        {"turned", glm::rotate(glm::mat4(1.0f), 0.01f, glm::vec3(0, 0, 1)), 1, false},
        {"reshaped", glm::mat4(1.0f), 2, false},
        {"gone", glm::mat4(1.0f), 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoPlates scene;
        SphereGroupVisibility g;
        Settle(g, scene.Parts());
        ASSERT_NE(g.Find(Id(1)), nullptr);
        auto parts = scene.Parts(c.frontExtra, c.frontShape);
        if (c.frontGone) parts.pop_back();
        EXPECT_TRUE(g.Update(parts, true));
        EXPECT_EQ(g.Find(Id(1)), nullptr);
        EXPECT_EQ(g.Find(Id(2)), nullptr);
    }
}

TEST(SphereGroupVisibilityTest, TheWholeModelTurningKeepsTheGroup) {
    TwoPlates scene;
    SphereGroupVisibility g;
    Settle(g, scene.Parts());
    scene.model = glm::rotate(scene.model, 1.2f, glm::vec3(1, 0, 0));
    EXPECT_FALSE(g.Update(scene.Parts(), true));
    EXPECT_NE(g.Find(Id(2)), nullptr);
}

TEST(SphereGroupVisibilityTest, APartThatKeepsMovingNeverJoinsAndALonePartMakesNoGroup) {
    TwoPlates scene;
    SphereGroupVisibility g;
    for (int frame = 0; frame < 20; ++frame) {
        auto parts = scene.Parts(glm::translate(glm::mat4(1.0f), {0.01f * float(frame), 0, 0}));
        g.Update(parts, true);
        EXPECT_FALSE(g.Pending());
        EXPECT_EQ(g.Find(Id(1)), nullptr);
    }
    auto parts = scene.Parts();
    parts.pop_back();
    Settle(g, parts);
    EXPECT_EQ(g.Find(Id(1)), nullptr);
}

TEST(SphereGroupVisibilityTest, WorkIsOnlyStartedWhenAllowed) {
    TwoPlates scene;
    SphereGroupVisibility g;
    for (int frame = 0; frame < 10; ++frame) g.Update(scene.Parts(), false);
    EXPECT_TRUE(g.Pending());  // wanted, not started
    EXPECT_EQ(g.Find(Id(1)), nullptr);
    EXPECT_TRUE(Settle(g, scene.Parts()));
    EXPECT_NE(g.Find(Id(1)), nullptr);
    EXPECT_FALSE(g.Pending());
}

}  // namespace
}  // namespace engine
