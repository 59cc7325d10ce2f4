// The position markers falling marbles are thrown from: the order they are used in, the model's
// own throwing points, and going into a model and coming back out of it unchanged.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/core/world.h"
#include "game/gameplay/throwing_points.h"
#include "game/model/model_controller.h"

namespace game::test {
namespace {

class Owner : public engine::Component {};

class ThrowingPointsTest : public ::testing::Test {
protected:
    ThrowingPointsTest() { owner = &world.CreateObject("Session").AddComponent<Owner>(); }
    // `count` markers under the owner, marker i at (i, 3, -1).
    void MakeMarkers(int count) {
        for (int i = 0; i < count; ++i) {
            engine::GameObject& m = world.CreateObject("Marker", &owner->transform());
            m.transform().SetLocalPosition({float(i), 3.0f, -1.0f});
            markers.push_back(m.id());
        }
        points.emplace(*owner, markers, next);
    }
    int IndexOf(engine::ObjectId id) const {
        for (size_t i = 0; i < markers.size(); ++i)
            if (markers[i] == id) return int(i);
        return -1;
    }
    engine::Transform& MarkerAt(int i) { return world.Resolve(markers[size_t(i)])->transform(); }

    engine::World world;
    Owner* owner = nullptr;
    std::vector<engine::ObjectId> markers;
    int next = 0;
    std::optional<ThrowingPoints> points;
};

TEST_F(ThrowingPointsTest, ThrowsUseTheMarkersFromTheLastDownToTheSecondThenAgain) {
    struct Case {
        int markers;
        std::vector<int> order;  // marker indices of seven throws after a rewind; -1 for none
    };
    const std::vector<Case> cases = {
        {0, {-1, -1, -1, -1, -1, -1, -1}},
        {1, {0, 0, 0, 0, 0, 0, 0}},
        {2, {1, 1, 1, 1, 1, 1, 1}},
        {4, {3, 2, 1, 3, 2, 1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markers);
        markers.clear();
        MakeMarkers(c.markers);
        points->Rewind();
        std::vector<int> order;
        for (int i = 0; i < 7; ++i) order.push_back(IndexOf(points->Next()));
        EXPECT_EQ(order, c.order);
    }
}

TEST_F(ThrowingPointsTest, ARewindStartsAgainAtTheLast) {
    MakeMarkers(5);
    points->Rewind();
    points->Next();
    points->Next();
    points->Rewind();
    EXPECT_EQ(IndexOf(points->Next()), 4);
}

TEST_F(ThrowingPointsTest, TakenIntoATurnedModelTheyTurnWithItAndComeBackAsTheyWere) {
    MakeMarkers(3);
    engine::GameObject& model = world.CreateObject("Model");
    model.transform().SetLocalScale(glm::vec3(2.0f));
    const glm::vec3 before = MarkerAt(2).position();
    points->TakeInto(model.id());
    EXPECT_EQ(MarkerAt(2).parent(), &model.transform());
    EXPECT_NEAR(glm::distance(MarkerAt(2).position(), before), 0.0f, 1e-5f) << "kept in place";
    model.transform().SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    EXPECT_GT(glm::distance(MarkerAt(2).position(), before), 1.0f) << "turned with the model";

    points->Restore();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(MarkerAt(i).parent(), &owner->transform());
        EXPECT_EQ(MarkerAt(i).localPosition(), glm::vec3(float(i), 3.0f, -1.0f));
        EXPECT_EQ(MarkerAt(i).localScale(), glm::vec3(1.0f));
        EXPECT_EQ(MarkerAt(i).localRotation(), glm::quat(1, 0, 0, 0));
    }
    // Taken in again from where they rest, not from where the last model left them.
    points->TakeInto(model.id());
    points->Restore();
    EXPECT_EQ(MarkerAt(1).localPosition(), glm::vec3(1.0f, 3.0f, -1.0f));
}

TEST_F(ThrowingPointsTest, TheModelsOwnThrowingPointsStandInForTheScenes) {
    MakeMarkers(3);
    engine::GameObject& go = world.CreateObject("Model");
    go.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    ModelController& model = go.AddComponent<ModelController>();
    points->PlaceFromModel(model);
    EXPECT_EQ(MarkerAt(1).localPosition(), glm::vec3(1.0f, 3.0f, -1.0f)) << "a model without its own keeps the scene's";
    model.positionMarkers = {{0.0f, 2.0f, 0.0f}, {5.0f, 2.0f, 0.0f}};
    points->PlaceFromModel(model);
    // Fewer of the model's than markers: they are used in turn.
    EXPECT_EQ(MarkerAt(0).position(), glm::vec3(0.0f, 3.0f, 0.0f));
    EXPECT_EQ(MarkerAt(1).position(), glm::vec3(5.0f, 3.0f, 0.0f));
    EXPECT_EQ(MarkerAt(2).position(), glm::vec3(0.0f, 3.0f, 0.0f));
}

}  // namespace
}  // namespace game::test
