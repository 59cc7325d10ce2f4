// How marbles reach the picture: depth between spheres, one draw call for all batches, what is
// left out, and what goes up to the GPU when something changes.
#include "tests/e2e/gl_render_window.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

#include "engine/render/gl/gl_renderer.h"
#include "engine/render/sphere_group_visibility.h"
#include "engine/render/sphere_shapes.h"

namespace engine::gl_checks {
namespace {

TEST_F(GlRenderTest, TouchingSpheresCutEachOtherWhereverTheyAreInTheList) {
    // Two overlapping spheres: left of the middle the red one is in front, right of it the blue.
    for (bool redFirst : {true, false}) {
        SCOPED_TRACE(redFirst ? "red drawn first" : "blue drawn first");
        std::vector<SphereInstance> pair = {Sphere({-0.5f, 0, 0}, 1, red), Sphere({0.5f, 0, 0}, 1, blue)};
        if (!redFirst) std::swap(pair[0], pair[1]);
        auto& b = AddBatch(pair);
        Draw();
        EXPECT_TRUE(Reddish(PixelAtWorld({-0.25f, 0.2f, -0.9f})));
        EXPECT_TRUE(Bluish(PixelAtWorld({0.25f, 0.2f, -0.9f})));
        EXPECT_TRUE(Reddish(PixelAtWorld({-0.6f, 0.3f, -0.7f})));
        world.Destroy(b.gameObject());
    }
}

TEST_F(GlRenderTest, SpheresOfDifferentBatchesShareOneDrawCallAndOneDepthTest) {
    AddBatch({Sphere({0, 0, 0}, 1, red)}, {-0.5f, 0, 0});
    AddBatch({Sphere({0, 0, 0}, 1, blue)}, {0.5f, 0, 0});
    Draw();
    EXPECT_EQ(stats().sphereDrawCalls, 1);
    EXPECT_EQ(stats().spheresDrawn, 2);
    EXPECT_TRUE(Reddish(PixelAtWorld({-0.25f, 0.2f, -0.9f})));
    EXPECT_TRUE(Bluish(PixelAtWorld({0.25f, 0.2f, -0.9f})));
}

TEST_F(GlRenderTest, EnclosedMarblesAreNeverSent) {
    // The count is the enclosure test's alone: the eye's culling, whose worker may or may not
    // be done by the time the frame is drawn, stays off here.
    GlSpherePass& pass = dynamic_cast<GlRenderer&>(g_platform->renderer()).spherePass();
    pass.SetCulling(false);
    struct CullingBackOn {
        GlSpherePass& pass;
        ~CullingBackOn() { pass.SetCulling(true); }
    } restore{pass};
    std::vector<SphereInstance> cube;
    for (int z = 0; z < 9; ++z)
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) cube.push_back(Sphere(glm::vec3(x - 4, y - 4, z - 4) * 0.1f, 0.05f, red));
    AddBatch(cube);
    Draw();
    EXPECT_EQ(stats().spheresEnclosed, 125);
    EXPECT_EQ(stats().spheresDrawn, 729 - 125);
    EXPECT_TRUE(Reddish(PixelAtWorld({0, 0, -0.4f})));
}

TEST_F(GlRenderTest, ALookChangeRewritesOnlyThatMarble) {
    auto shell = MakeBallShell(12.0f, 10.5f, 0.05f, red);
    auto& b = AddBatch(shell);
    Draw();
    int64_t firstUpload = stats().bytesUploaded;
    ASSERT_GT(firstUpload, int64_t(stats().spheresDrawn) * 16);
    DrawOnceVisibilityIsKnown();
    // The marble nearest the camera, in the middle of the picture.
    int front = 0;
    for (int i = 0; i < b.count(); ++i) {
        const auto& p = b.instances()[size_t(i)].position;
        if (std::abs(p.x) < 1e-4f && std::abs(p.y) < 1e-4f && p.z < b.instances()[size_t(front)].position.z) front = i;
    }
    b.SetMaterial(front, green);
    Draw();
    // One instance (20 bytes) plus the per-batch matrices.
    EXPECT_LT(stats().bytesUploaded, 200);
    glm::vec3 p = b.instances()[size_t(front)].position;
    Rgb c = PixelAtWorld(p - glm::vec3(0, 0, 0.05f));
    EXPECT_GT(c.g, c.r + 40);
}

TEST_F(GlRenderTest, AnInactiveBatchVanishesAndComesBackWithoutAnUpload) {
    auto& b = AddBatch({Sphere({0, 0, 0}, 1, red)});
    Draw();
    EXPECT_TRUE(Reddish(PixelAtWorld({0, 0, -1})));
    b.gameObject().SetActive(false);
    Draw();
    Rgb bg = PixelAtWorld({0, 0, -1});
    EXPECT_GT(bg.r, 240);
    EXPECT_GT(bg.b, 240);
    b.gameObject().SetActive(true);
    Draw();
    EXPECT_TRUE(Reddish(PixelAtWorld({0, 0, -1})));
    EXPECT_LT(stats().bytesUploaded, 200);
}

// A world made by the fixture's steps, so that its camera and first batch get the same
// component ids as the fixture's; behind material 0 (and 1 and 2) is blue.
struct BlueWorld {
    World world;
    Camera* cam = nullptr;
    RenderFrame frame;

    BlueWorld() {
        auto& mats = world.Get<SphereMaterials>();
        for (int i = 0; i < 3; ++i) mats.Add({{0.1f, 0.1f, 0.9f, 1}, 0.0f});
        cam = &AddCheckCamera(world);
    }
    SphereBatch& AddBatch(std::vector<SphereInstance> spheres) {
        auto& b = world.CreateObject("batch").AddComponent<SphereBatch>();
        b.SetInstances(std::move(spheres));
        return b;
    }
    void Draw(FrameImage& image) {
        cam->SetPixelSize(g_platform->canvasWidth(), g_platform->canvasHeight());
        world.Tick(0.0);
        GatherRenderFrame(world, frame);
        g_platform->renderer().Render(frame);
        ASSERT_TRUE(g_platform->renderer().ReadPixels(image));
    }
};

TEST_F(GlRenderTest, ANewWorldIsDrawnWithItsOwnDataThoughIdsAndVersionsRepeat) {
    AddBatch({Sphere({0, 0, 0}, 1, red)});
    Draw();
    EXPECT_TRUE(Reddish(PixelAtWorld({0, 0, -1})));
    // The same steps in a fresh world give the same component ids and table version, with
    // another colour behind material 0.
    BlueWorld other;
    other.AddBatch({Sphere({0, 0, 0}, 1, 0)});
    other.Draw(image);
    EXPECT_TRUE(Bluish(Pixel(image.width / 2, image.height / 2)));
}

// Two worlds drawn by turns, their batches under the same component id: each picture holds its
// own world's marbles, also when only one marble of a batch changed since it was last drawn.
TEST_F(GlRenderTest, WorldsDrawnByTurnsEachShowTheirOwnMarbles) {
    // The same count and the same first marble; the second marble sits elsewhere in each world.
    auto& mine = AddBatch({Sphere({-0.5f, 0, 0}, 0.3f, red), Sphere({0.5f, 0, 0}, 0.3f, red)});
    Draw();
    BlueWorld other;
    auto& theirs = other.AddBatch({Sphere({-0.5f, 0, 0}, 0.3f, 0), Sphere({0, 0.8f, 0}, 0.3f, 0)});
    ASSERT_EQ(theirs.id(), mine.id());
    other.Draw(image);
    ASSERT_TRUE(Bluish(PixelAtWorld({0, 0.8f, -0.3f})));

    mine.SetMaterial(0, blue);
    Draw();
    EXPECT_TRUE(Bluish(PixelAtWorld({-0.5f, 0, -0.3f})));
    EXPECT_TRUE(Reddish(PixelAtWorld({0.5f, 0, -0.3f})));
    Rgb empty = PixelAtWorld({0, 0.8f, -0.3f});
    EXPECT_GT(empty.r, 240);
    EXPECT_GT(empty.b, 240);
}

// A hollow ball cut into slabs, as a model's parts: each slab alone shows its inside through
// its open ends, the parts together do not. Once they have held their places together the
// far and inner marbles of every part stay out, the whole model turning included, and the
// picture is that of the whole draw.
TEST_F(GlRenderTest, PartsThatHoldTheirPlacesTogetherHideEachOthersMarbles) {
    auto& gl = dynamic_cast<GlRenderer&>(g_platform->renderer());
    auto& root = world.CreateObject("model");
    root.transform().SetPosition({0.1f, -0.2f, 0.3f});
    root.transform().SetLocalScale(glm::vec3(0.9f));
    std::vector<SphereInstance> ball = MakeBallShell(9.0f, 7.0f, 0.05f, red);
    std::vector<std::vector<SphereInstance>> slabs(4);
    for (auto& s : ball) {
        s.material = uint16_t(s.position.y > 0.2f ? blue : (s.position.y < -0.2f ? green : red));
        slabs[size_t(std::clamp(int((s.position.y + 0.95f) / 0.475f), 0, 3))].push_back(s);
    }
    std::vector<GameObject*> parts;
    for (size_t k = 0; k < slabs.size(); ++k) {
        auto& part = world.CreateObject("part", &root.transform());
        // Each part in its own space, as a model's parts are: moved out by its place.
        glm::vec3 place(0.0f, 0.3f * float(k), 0.0f);
        for (auto& s : slabs[k]) s.position -= place;
        part.transform().SetLocalPosition(place);
        part.AddComponent<SphereBatch>().SetInstances(slabs[k]);
        parts.push_back(&part);
    }
    // Draws until the workers have nothing left to do (a group can form in steps, as its
    // parts come to rest) and their results are in.
    auto settle = [&] {
        for (int frame = 0; frame < 200; ++frame) {
            Draw();
            if (frame < SphereGroupVisibility::kSteadyFrames) continue;
            if (!gl.spherePass().VisibilityPending()) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        Draw();
    };
    // Per view: every part keeps moving a little, each its own way (no group forms and each
    // part's own sets hold), then they hold still and form one group.
    auto differing = [&](FrameImage culled) {
        gl.spherePass().SetCulling(false);
        const FrameImage& whole = Draw();
        gl.spherePass().SetCulling(true);
        size_t differ = 0;
        for (size_t i = 0; i < whole.rgba.size(); i += 4) {
            for (size_t c = 0; c < 3; ++c) {
                if (std::abs(int(whole.rgba[i + c]) - int(culled.rgba[i + c])) > 24) {
                    ++differ;
                    break;
                }
            }
        }
        return double(differ) / double(whole.rgba.size() / 4);
    };
    settle();  // each part's own sets
    for (float turn : {0.0f, 35.0f, 80.0f, 150.0f}) {
        SCOPED_TRACE(turn);
        root.transform().SetEulerAngles({20.0f, turn, 10.0f});
        auto place = [&](int frame) {
            for (size_t k = 0; k < parts.size(); ++k) {
                float wiggle = frame < 0 ? 0.0f : 0.001f * float((frame + int(k)) % 2) * float(k + 1);
                parts[k]->transform().SetLocalPosition({0.0f, 0.3f * float(k), wiggle});
            }
        };
        for (int frame = 0; frame < 8; ++frame) {
            place(frame);
            Draw();
        }
        place(8);
        Draw();
        int drawnApart = stats().spheresDrawn;
        double differApart = differing(FrameImage(image));
        int wholeDrawn = stats().spheresDrawn;
        place(-1);
        settle();
        int drawnTogether = stats().spheresDrawn;
        double differTogether = differing(FrameImage(image));
        EXPECT_LT(differApart, 0.001);
        EXPECT_LT(differTogether, 0.001);
        EXPECT_LT(drawnTogether, wholeDrawn * 7 / 10);
        EXPECT_LT(drawnTogether, drawnApart * 9 / 10);
    }
}

}  // namespace
}  // namespace engine::gl_checks
