/*
 * Checks how a point is placed from the centroids of model parts. Measuring the first part sets
 * the lower anchor and puts the point on it; measuring a later part sets the upper anchor and
 * moves the point midway between the two.
 */
#include "game/view/find_centeroid_point.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/sphere_batch.h"

namespace game {
namespace {

class CentroidTest : public ::testing::Test {
protected:
    // A part at height y whose marbles sit at the given local heights.
    engine::GameObject& Part(float y, std::vector<float> heights) {
        engine::GameObject& go = world.CreateObject("Part");
        go.transform().SetPosition({0, y, 0});
        std::vector<engine::SphereInstance> s;
        for (float h : heights) s.push_back({{1.0f, h, 0.0f}});
        go.AddComponent<engine::SphereBatch>().SetInstances(s);
        return go;
    }
    engine::World world;
    // Built from world, so it has to stay declared after it: members initialise in declaration
    // order.
    FindCenteroidPoint& point = world.CreateObject("Centroid").AddComponent<FindCenteroidPoint>();
};

TEST_F(CentroidTest, ThePointStandsHalfwayBetweenTheFirstPartAndTheLatest) {
    point.SetPostionPart0(Part(0.0f, {-0.5f, 0.5f}));
    EXPECT_EQ(point.transform().position(), glm::vec3(1, 0, 0));
    point.SetPostionPartN(Part(3.0f, {0.5f, 1.5f}));  // centroid at height 4
    EXPECT_EQ(point.vecTop, glm::vec3(1, 4, 0));
    EXPECT_EQ(point.transform().position(), glm::vec3(1, 2, 0));
}

// With the old upper anchor at height 4 still counted, the point would land at 2.5 instead of 1.
TEST_F(CentroidTest, MeasuringTheFirstPartAgainMakesItTheNewLowerAnchor) {
    point.SetPostionPart0(Part(0.0f, {0.0f}));
    point.SetPostionPartN(Part(4.0f, {0.0f}));
    point.SetPostionPart0(Part(1.0f, {0.0f}));
    EXPECT_EQ(point.vecBelow, glm::vec3(1, 1, 0));
    EXPECT_EQ(point.transform().position(), glm::vec3(1, 1, 0));
}

// Without a SphereBatch there are no marbles to average, so the object's own position is returned,
// and its id is still recorded in _pointParent.
TEST_F(CentroidTest, APartWithNothingInItStandsForItself) {
    engine::GameObject& empty = world.CreateObject("Empty");
    empty.transform().SetPosition({2, 3, 4});
    EXPECT_EQ(point.GetCenterPart(empty), glm::vec3(2, 3, 4));
    EXPECT_EQ(point._pointParent, empty.id());
}

}  // namespace
}  // namespace game
