// The showcase row of pictures in a real canvas: a drag settles on the nearest picture and
// enlarges it, a tap on a picture settles on that one.
#include <gtest/gtest.h>

#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "game/selection/model_showcase_builder.h"
#include "game/selection/selection_screen_builder.h"
#include "game/selection/swipe.h"
#include "tests/game/selection/screens_scene.h"

namespace game::test {
namespace {

const std::string kRow = "Canvas/Showcase/Viewport/Row";

class ModelShowcaseTest : public ::testing::Test {
protected:
    ModelShowcaseTest() : scene({{{TypeCatergory::Vehicle, {TypeModel::Car}}}, {}, {}, {}, 1, 3, {}}) {
        engine::Transform& canvas = EnsureCanvas(scene.world);
        std::vector<std::string> pictures;
        for (const char* m : {"Car", "Truck", "Train", "Plane", "Tank"})
            pictures.push_back("Sprites/Models/" + std::string(m) + "_FullColor");
        row = &BuildModelShowcase(scene.world, canvas, pictures, {0.5f, 0.5f}, {0, 0}, {1080, 500});
        scene.Run(0.5);
    }
    float Bar() { return row->scrollbar.Get()->value(); }
    float Scale(int i) { return row->transform().GetChild(i)->localScale().x; }

    ScreensScene scene;
    swipe* row = nullptr;
};

TEST_F(ModelShowcaseTest, ADragSettlesOnTheNearestPicture) {
    EXPECT_EQ(row->selected(), 0);
    EXPECT_NEAR(Scale(0), 1.0f, 0.01f);
    EXPECT_NEAR(Scale(1), 0.8f, 0.01f);
    // Each picture is 460 units wide: dragging left by about two of them lands on the third.
    const glm::vec2 mid = scene.ScreenCenter("Canvas/Showcase");
    scene.Drag(mid + glm::vec2(400, 0), mid + glm::vec2(-480, 0), 20);
    scene.Run(3);
    EXPECT_EQ(row->selected(), 2);
    EXPECT_NEAR(Bar(), 0.5f, 0.01f);
    EXPECT_NEAR(Scale(2), 1.0f, 0.01f);
    EXPECT_NEAR(Scale(0), 0.8f, 0.01f);
}

TEST_F(ModelShowcaseTest, ATapOnAPictureSettlesOnIt) {
    scene.Tap(kRow + "/Entry1");
    scene.Run(2);
    EXPECT_EQ(row->selected(), 1);
    EXPECT_NEAR(Bar(), 0.25f, 0.01f);
    EXPECT_TRUE(scene.Find(kRow + "/Entry1"));  // names stay as they were
}

}  // namespace
}  // namespace game::test
