// Pinching in the real game scene, fingers fed to the input subsystem: the zoom keeps the
// point between the fingers in place, zooming back out comes back to the framed view, and a
// small part is never magnified past one marble an eighth of the view wide.
#include <glm/glm.hpp>

#include "engine/scene/camera.h"
#include "game/view/camera_follow.h"
#include "game/view/part_framing.h"
#include "game/view/zoom_in_zoom_out.h"
#include "tests/game/gameplay/session_scene.h"

namespace game::test {
namespace {

// One part facing the camera, `columns` x `rows` marbles of two colours.
ModelTemplate Wall(int columns, int rows) {
    GridPart part;
    for (int y = 0; y < rows; ++y) part.rows.push_back(std::vector<int>(size_t(columns), 1 + (y % 2)));
    return MakeGridModel("Car", {part});
}

class Zoom : public ::testing::Test {
protected:
    void Open(ModelTemplate model) {
        scene = std::make_unique<SessionScene>(std::map<TypeModel, ModelTemplate>{{TypeModel::Car, std::move(model)}});
        scene->Open(TypeModel::Car);
        scene->Run(2.0);  // dropped into place, framed, the rig at rest
    }
    void Frame() { scene->world.Tick(SessionScene::kStep); }
    engine::Camera& Camera() { return *scene->objects.camera.Get(); }
    float Fov() { return Camera().fieldOfView; }
    glm::vec2 Screen() { return {float(Camera().pixelWidth()), float(Camera().pixelHeight())}; }
    // Two fingers above and below `at`, `spread` apart, each moving `step` px a frame outwards
    // (a negative step closes them) for `frames` frames, then lifted.
    void Pinch(glm::vec2 at, float spread, float step, int frames) {
        glm::vec2 a = at - glm::vec2(0, spread * 0.5f), b = at + glm::vec2(0, spread * 0.5f);
        scene->Down(0, a);
        scene->Down(1, b);
        Frame();
        for (int i = 0; i < frames; ++i) {
            a.y -= step;
            b.y += step;
            scene->Move(0, a);
            scene->Move(1, b);
            Frame();
        }
        scene->Up(0, a);
        scene->Up(1, b);
        Frame();
    }
    // The marble of part 0 nearest to `share` of the screen (0..1 on each axis).
    int MarbleNear(glm::vec2 share) {
        int best = -1;
        float bestDistance = 1e30f;
        for (const Marbles& m : scene->model().Part(0)->MarblesList) {
            const float d = glm::distance(scene->ScreenOf(0, m.Id), share * Screen());
            if (d < bestDistance) best = m.Id, bestDistance = d;
        }
        return best;
    }
    float MarblePixels() { return MeasurePart(Camera(), scene->model(), 0).marblePixels; }

    std::unique_ptr<SessionScene> scene;
};

TEST_F(Zoom, APinchZoomsAboutThePointBetweenTheFingers) {
    const glm::vec2 places[] = {{0.2f, 0.5f}, {0.8f, 0.5f}, {0.5f, 0.45f}, {0.3f, 0.55f}};
    for (glm::vec2 place : places) {
        SCOPED_TRACE(place.x * 100 + place.y);
        Open(Wall(41, 9));
        const int id = MarbleNear(place);
        const glm::vec2 before = scene->ScreenOf(0, id);
        const glm::vec2 centre = Screen() * 0.5f;
        Pinch(before, 240, 6, 30);
        const float zoom = std::tan(glm::radians(30.0f)) / std::tan(glm::radians(Fov() * 0.5f));
        ASSERT_GT(zoom, 2.0f) << "the fingers zoomed in";
        // About the middle of the view it would have gone this far.
        ASSERT_GT(glm::distance(before, centre) * (zoom - 1.0f), 60.0f);
        EXPECT_LT(glm::distance(scene->ScreenOf(0, id), before), 6.0f) << "it stays under the fingers";
    }
}

TEST_F(Zoom, ZoomingBackOutOrTheViewResetComesBackToTheFramedView) {
    Open(Wall(41, 9));
    const glm::vec3 eye = Camera().transform().position();
    const int left = MarbleNear({0.2f, 0.5f}), right = MarbleNear({0.8f, 0.5f});
    const glm::vec2 leftAt = scene->ScreenOf(0, left), rightAt = scene->ScreenOf(0, right);
    Pinch(leftAt, 240, 6, 30);
    ASSERT_GT(glm::distance(Camera().transform().position(), eye), 0.05f) << "the view slid to the left";
    // Closed about another point, all the way out: the framed view again, nothing off screen.
    Pinch(rightAt + glm::vec2(0, 200), 900, -6, 70);
    EXPECT_FLOAT_EQ(Fov(), ZoomInZoomOut::kMaxFieldOfView);
    EXPECT_LT(glm::distance(Camera().transform().position(), eye), 1e-4f);
    EXPECT_LT(glm::distance(scene->ScreenOf(0, left), leftAt), 0.5f);
    EXPECT_LT(glm::distance(scene->ScreenOf(0, right), rightAt), 0.5f);
    // In again, then the view reset.
    Pinch(rightAt, 240, 6, 30);
    ASSERT_GT(glm::distance(Camera().transform().position(), eye), 0.05f);
    scene->session().OnClickBtnScaleDown();
    scene->Run(1.2);
    EXPECT_FLOAT_EQ(Fov(), ZoomInZoomOut::kMaxFieldOfView);
    EXPECT_LT(glm::distance(Camera().transform().position(), eye), 1e-4f);
}

TEST_F(Zoom, ASmallPartIsMagnifiedToOneMarbleAnEighthOfTheViewWideAtMost) {
    struct Case {
        const char* name;
        int columns, rows;
        bool capped;  // the marble limit stops the zoom before the narrowest field of view
    } cases[] = {
        {"a 2x2 part", 2, 2, true},
        {"a 6x3 part", 6, 3, true},
        {"a 41x9 wall", 41, 9, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(Wall(c.columns, c.rows));
        const float widest = Screen().x * kMaxMarbleShare;
        for (int i = 0; i < 4; ++i) Pinch(Screen() * 0.5f, 200, 8, 40);
        EXPECT_LE(MarblePixels(), widest * 1.03f);
        if (c.capped) {
            EXPECT_GT(Fov(), ZoomInZoomOut::kMinFieldOfView + 0.5f);
            EXPECT_GT(MarblePixels(), widest * 0.9f) << "as large as allowed";
        } else {
            EXPECT_FLOAT_EQ(Fov(), ZoomInZoomOut::kMinFieldOfView);
        }
        // Zooming out is never held back.
        Pinch(Screen() * 0.5f, 900, -6, 20);
        EXPECT_GT(Fov(), 20.0f);
    }
}

}  // namespace
}  // namespace game::test
