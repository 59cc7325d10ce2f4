/*
 * Builds a small world with a camera, one batch of ten spheres and one material, gathers it into a
 * render frame and checks what arrives there. Much of it concerns the frame's signature, a number
 * that must stay equal while the picture does and change when the picture changes. A null renderer
 * then consumes frames and reports counts, so no graphics device is needed.
 */
#include "engine/render/render_frame_builder.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/render/null_renderer.h"
#include "engine/render/particles.h"
#include "engine/render/sphere_batch.h"
#include "engine/render/sphere_materials.h"
#include "engine/scene/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

class RenderFrameBuilderTest : public ::testing::Test {
protected:
    RenderFrameBuilderTest() {
        auto& camObj = world.CreateObject("cam");
        // The tag marks this camera as the main one, which the frame is taken from.
        camObj.SetTag("MainCamera");
        cam = &camObj.AddComponent<Camera>();
        cam->backgroundColor = {0.1f, 0.2f, 0.3f, 1.0f};
        cam->SetPixelSize(540, 960);
        camObj.transform().SetPosition({0, 0, -5});
        part = &world.CreateObject("part");
        batch = &part->AddComponent<SphereBatch>();
        batch->SetInstances(std::vector<SphereInstance>(10));
        // The table's only entry, at index 0, which a later test overwrites to change the table.
        world.Get<SphereMaterials>().Add({{1, 0, 0, 1}, 0.5f});
        world.Tick(1.0 / 60.0);
    }

    // The frame points at the batch, the UI draw list and other data owned by the world instead of
    // holding copies, so it must not outlive the fixture.
    RenderFrame Gather() {
        RenderFrame f;
        GatherRenderFrame(world, f);
        return f;
    }

    World world;
    Camera* cam = nullptr;
    GameObject* part = nullptr;
    SphereBatch* batch = nullptr;
};

TEST_F(RenderFrameBuilderTest, TakesTheMainCameraAndEveryBatch) {
    RenderFrame f = Gather();
    ASSERT_TRUE(f.hasCamera);
    EXPECT_EQ(f.width, 540);
    EXPECT_EQ(f.height, 960);
    EXPECT_EQ(f.background, cam->backgroundColor);
    EXPECT_EQ(f.view, cam->ViewMatrix());
    EXPECT_EQ(f.projection, cam->ProjectionMatrix());
    ASSERT_EQ(f.batches.size(), 1u);
    EXPECT_EQ(f.batches[0].batch, batch);
    EXPECT_TRUE(f.batches[0].visible);
    ASSERT_NE(f.materials, nullptr);
    EXPECT_EQ(f.materials->size(), 1u);
}

TEST_F(RenderFrameBuilderTest, InactiveBatchesStayInTheFrameButAreNotVisible) {
    // Gathered without a tick in between: visibility is read from the object's state at that
    // moment.
    part->SetActive(false);
    RenderFrame f = Gather();
    ASSERT_EQ(f.batches.size(), 1u);
    EXPECT_FALSE(f.batches[0].visible);
}

TEST_F(RenderFrameBuilderTest, TheSignatureChangesExactlyWhenThePictureDoes) {
    uint64_t still = Gather().signature;
    // Two gathers with nothing changed between them must agree, or the comparisons below would
    // prove nothing.
    EXPECT_EQ(Gather().signature, still);

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    // The changes pile up on the same world in this order, none is undone. Each one is therefore
    // compared with the signature just before it, not with the first.
    std::vector<Change> changes = {
        {"look", [&] { batch->SetMaterial(3, 1); }},
        {"part moved", [&] { part->transform().SetPosition({0, 0.1f, 0}); }},
        {"camera turned", [&] { cam->transform().SetLocalEulerAngles({0, 5, 0}); }},
        {"background", [&] { cam->backgroundColor.r = 0.5f; }},
        {"material table", [&] { world.Get<SphereMaterials>().Set(0, {{0, 1, 0, 1}, 0.2f}); }},
        {"window resized", [&] { cam->SetPixelSize(600, 960); }},
        {"part hidden", [&] { part->SetActive(false); }},
        {"sparkles", [&] { world.CreateObject("fx").AddComponent<Particles>().Emit({0, 0, 0}, 3, glm::vec4(1)); }},
    };
    uint64_t last = still;
    for (auto& c : changes) {
        c.apply();
        // A tick of zero length lets the world update without time passing, so only the change
        // just applied can alter the signature.
        world.Tick(0.0);
        uint64_t now = Gather().signature;
        EXPECT_NE(now, last) << c.what;
        last = now;
    }
}

TEST_F(RenderFrameBuilderTest, TheUiDrawListRidesOnTopAndItsChangesCount) {
    GameObject& canvas = CreateUiObject(world, "Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& box = CreateUiObject(world, "Box", &canvas.transform());
    box.GetComponent<RectTransform>()->SetSizeDelta({200, 100});
    Image& img = box.AddComponent<Image>();
    world.Tick(0.0);
    RenderFrame f = Gather();
    // The frame refers to the UI system's own list, which goes on changing after the gather. The
    // signature is a plain number taken at that time, so it can still be compared after the colour
    // changes.
    ASSERT_EQ(f.ui, &world.Get<UiSystem>().drawList());
    EXPECT_FALSE(f.ui->quads.empty());
    img.SetColor({1, 0, 0, 1});
    world.Tick(0.0);
    EXPECT_NE(Gather().signature, f.signature);
}

TEST_F(RenderFrameBuilderTest, ParticlesFadeAsTheyAge) {
    auto& fx = world.CreateObject("fx").AddComponent<Particles>();
    fx.Emit({0, 0, 0}, 1, glm::vec4(1));
    world.Tick(0.0);
    // Using at makes the test fail with an exception, not read past the end, if the particle never
    // reached the frame.
    float a0 = Gather().particles.at(0).color.a;
    // Takes the particle to about 80% of its own lifetime: old enough to have faded, still alive
    // to be gathered.
    fx.Step(fx.particles()[0].lifetime * 0.8f);
    float a1 = Gather().particles.at(0).color.a;
    EXPECT_GT(a0, 0.9f);
    EXPECT_LT(a1, a0);
}

TEST_F(RenderFrameBuilderTest, WithoutACameraThereIsNothingToLookThrough) {
    // After this tick cam no longer points at a living camera and must not be used.
    world.Destroy(cam->gameObject());
    world.Tick(0.0);
    RenderFrame f = Gather();
    EXPECT_FALSE(f.hasCamera);
    NullRenderer r;
    r.Render(f);
    // A frame without a camera still counts as rendered; the renderer has to accept it.
    EXPECT_EQ(r.framesRendered(), 1);
}

TEST_F(RenderFrameBuilderTest, NullRendererCountsWhatWouldBeDrawn) {
    auto spheres = std::vector<SphereInstance>(10);
    // One hidden sphere out of ten leaves nine to draw, and they still go out in a single call
    // because they share one batch.
    spheres[2].hidden = 1;
    batch->SetInstances(spheres);
    NullRenderer r;
    r.Render(Gather());
    EXPECT_EQ(r.stats().spheresDrawn, 9);
    EXPECT_EQ(r.stats().sphereDrawCalls, 1);
}

}  // namespace
}  // namespace engine
