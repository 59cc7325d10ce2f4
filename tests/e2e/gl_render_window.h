// The hidden window the GL checks draw in, and a fixture that draws a world in it and reads
// the picture back. The window is made once for the whole run (gl_render_window.cpp).
#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/world.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/png_writer.h"
#include "engine/render/render_frame_builder.h"
#include "engine/render/sphere_batch.h"
#include "engine/render/sphere_materials.h"
#include "engine/scene/camera.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/image_store.h"

namespace engine::gl_checks {

// The run's window, set while the test environment is up.
extern SdlPlatform* g_platform;

struct Rgb {
    int r, g, b;
};

// The camera the checks look through: 6 units before the origin, 30 degrees high, on white.
inline Camera& AddCheckCamera(World& world) {
    auto& camObj = world.CreateObject("cam");
    camObj.SetTag("MainCamera");
    auto& cam = camObj.AddComponent<Camera>();
    cam.fieldOfView = 30;
    cam.backgroundColor = {1, 1, 1, 1};
    camObj.transform().SetPosition({0, 0, -6});
    return cam;
}

class GlRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(g_platform, nullptr);
        g_platform->Resize(270, 480);
        auto& mats = world.Get<SphereMaterials>();
        red = mats.Add({{0.9f, 0.1f, 0.1f, 1}, 0.0f});
        blue = mats.Add({{0.1f, 0.1f, 0.9f, 1}, 0.0f});
        green = mats.Add({{0.1f, 0.9f, 0.1f, 1}, 0.0f});
        cam = &AddCheckCamera(world);
    }

    SphereBatch& AddBatch(std::vector<SphereInstance> spheres, glm::vec3 at = glm::vec3(0.0f)) {
        auto& obj = world.CreateObject("batch");
        obj.transform().SetPosition(at);
        auto& b = obj.AddComponent<SphereBatch>();
        b.SetInstances(std::move(spheres));
        return b;
    }

    // Draws the world as it is and reads the canvas back.
    const FrameImage& Draw(const DrawList* ui = nullptr) {
        cam->SetPixelSize(g_platform->canvasWidth(), g_platform->canvasHeight());
        world.Tick(0.0);
        GatherRenderFrame(world, frame);
        frame.ui = ui;
        frame.images = &world.Get<ImageStore>();
        g_platform->renderer().Render(frame);
        EXPECT_TRUE(g_platform->renderer().ReadPixels(image));
        if (const char* dir = std::getenv("GL_CHECKS_DUMP")) {
            WritePng(std::string(dir) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png", image);
        }
        return image;
    }

    // A worker thread finds which marbles a part shows; the frame after it is done re-sends the
    // part's marbles. Waits for it and draws that frame, so what a test measures next does not
    // depend on when the worker happened to finish.
    void DrawOnceVisibilityIsKnown() {
        GlSpherePass& pass = dynamic_cast<GlRenderer&>(g_platform->renderer()).spherePass();
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (pass.VisibilityPending() && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_FALSE(pass.VisibilityPending());
        Draw();
    }

    Rgb PixelAtWorld(glm::vec3 p) {
        glm::vec3 s = cam->WorldToScreenPoint(p);
        return Pixel(int(s.x), image.height - 1 - int(s.y));  // screen y is up, rows go down
    }
    Rgb Pixel(int x, int row) {
        const uint8_t* q = &image.rgba[(size_t(row) * size_t(image.width) + size_t(x)) * 4];
        return {q[0], q[1], q[2]};
    }
    const RenderStats& stats() { return g_platform->renderer().stats(); }

    static SphereInstance Sphere(glm::vec3 p, float r, uint16_t m) {
        SphereInstance s;
        s.position = p;
        s.radius = r;
        s.material = m;
        return s;
    }

    World world;
    Camera* cam = nullptr;
    RenderFrame frame;
    FrameImage image;
    uint16_t red = 0, blue = 0, green = 0;
};

inline bool Reddish(Rgb c) { return c.r > c.b + 40 && c.r > c.g + 40; }
inline bool Bluish(Rgb c) { return c.b > c.r + 40 && c.b > c.g + 40; }

}  // namespace engine::gl_checks
