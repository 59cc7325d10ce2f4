#include "engine/scene/camera.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/core/world.h"

namespace engine {
namespace {

class CameraTest : public ::testing::Test {
protected:
    Camera& MakeCamera(glm::vec3 pos, glm::vec3 euler, float fov, int w, int h) {
        GameObject& go = world_.CreateObject("Main Camera");
        go.SetTag("MainCamera");
        go.transform().SetLocalPosition(pos);
        go.transform().SetLocalEulerAngles(euler);
        Camera& c = go.AddComponent<Camera>();
        c.fieldOfView = fov;
        c.SetPixelSize(w, h);
        return c;
    }
    World world_;
};

struct Pose {
    const char* name;
    glm::vec3 pos, euler;
    float fov;
    int w, h;
};

class CameraRoundTrip : public CameraTest, public ::testing::WithParamInterface<Pose> {};

TEST_P(CameraRoundTrip, ScreenPointsAndRaysAgree) {
    const Pose& k = GetParam();
    Camera& cam = MakeCamera(k.pos, k.euler, k.fov, k.w, k.h);
    const glm::vec2 screens[] = {{0, 0}, {float(k.w) / 2, float(k.h) / 2}, {float(k.w), float(k.h)}, {12, float(k.h) - 40}};
    for (glm::vec2 s : screens) {
        Ray r = cam.ScreenPointToRay(s);
        EXPECT_NEAR(glm::length(r.direction), 1.0f, 1e-5f);
        // A point 10 units along the ray lands back on the same pixel, 10-ish units deep.
        glm::vec3 p = r.GetPoint(10.0f);
        glm::vec3 back = cam.WorldToScreenPoint(p);
        EXPECT_NEAR(back.x, s.x, 0.05f) << k.name;  // a twentieth of a pixel
        EXPECT_NEAR(back.y, s.y, 0.05f) << k.name;
        EXPECT_GT(back.z, 0) << k.name;
        glm::vec3 again = cam.ScreenToWorldPoint(back);
        EXPECT_NEAR(glm::distance(again, p), 0.0f, 1e-3f) << k.name;
    }
    // The middle of the screen looks straight ahead.
    Ray mid = cam.ScreenPointToRay({float(k.w) / 2, float(k.h) / 2});
    EXPECT_NEAR(glm::dot(mid.direction, cam.transform().forward()), 1.0f, 1e-5f) << k.name;
}

INSTANTIATE_TEST_SUITE_P(Poses, CameraRoundTrip,
                         ::testing::Values(Pose{"portrait", {0, 0, -10}, {0, 0, 0}, 60, 1080, 1920},
                                           Pose{"small_window", {0, 0, -10}, {0, 0, 0}, 60, 540, 960},
                                           Pose{"turned", {3, 2, -8}, {20, -35, 0}, 45, 1080, 1920},
                                           Pose{"narrow_zoom", {0, 1, -30}, {0, 180, 0}, 10, 720, 1280}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraTest, FieldOfViewIsVerticalInPortrait) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0}, 60, 1080, 1920);
    EXPECT_NEAR(cam.aspect(), 1080.0f / 1920.0f, 1e-6f);
    // The top-centre ray is half the field of view above forward; the side one less.
    Ray top = cam.ScreenPointToRay({540, 1920});
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(top.direction, glm::vec3(0, 0, 1)))), 30.0f, 1e-2f);
    EXPECT_GT(top.direction.y, 0);
    Ray side = cam.ScreenPointToRay({1080, 960});
    float halfWidth = glm::degrees(std::atan(std::tan(glm::radians(30.0f)) * 1080.0f / 1920.0f));
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(side.direction, glm::vec3(0, 0, 1)))), halfWidth, 1e-2f);
    EXPECT_GT(side.direction.x, 0);  // screen right is world +x when looking down +z
    // Narrowing the view (zooming in) moves the same point farther from the centre.
    glm::vec3 p(1, 1, 10);
    float wide = cam.WorldToScreenPoint(p).x;
    cam.fieldOfView = 20;
    EXPECT_GT(cam.WorldToScreenPoint(p).x, wide);
}

TEST_F(CameraTest, PointsBehindReportNegativeDepthAndMainIsFound) {
    Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0}, 60, 100, 100);
    EXPECT_LT(cam.WorldToScreenPoint({0, 0, -5}).z, 0);
    EXPECT_EQ(Camera::main(), &cam);
    cam.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    cam.SetPixelSize(0, -3);  // never divides by zero
    EXPECT_EQ(cam.pixelWidth(), 1);
}

}  // namespace
}  // namespace engine
