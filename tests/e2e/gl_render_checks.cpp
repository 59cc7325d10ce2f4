// Pictures drawn by the real OpenGL renderer in a hidden window, checked pixel by pixel.
// Runs on SDL's offscreen driver (Mesa's EGL, no X server) unless SDL_VIDEODRIVER says otherwise.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/sdl/sdl_platform.h"
#include "engine/render/gl/gl_renderer.h"
#include "engine/render/particles.h"
#include "engine/render/png_writer.h"
#include "engine/render/render_frame_builder.h"
#include "engine/render/sphere_batch.h"
#include "engine/render/sphere_materials.h"
#include "engine/render/sphere_shapes.h"
#include "engine/scene/camera.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/image_store.h"

namespace engine {
namespace {

// Borrowed from WindowEnvironment and valid between its SetUp and TearDown. It stays null if
// creating the window fails, which is why the fixtures assert on it first.
SdlPlatform* g_platform = nullptr;

// One window and one renderer serve all tests of the program, so the canvas size, upload budget
// and cached uploads carry over from test to test unless a fixture or test resets them.
class WindowEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // The last argument 0 keeps a value that is already set. This has to come before Create,
        // as SDL reads the variable when its video part starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        PlatformOptions o;
        o.hidden = true;
        o.vsync = false;
        std::string why;
        platform_ = SdlPlatform::Create(o, &why);
        ASSERT_TRUE(platform_) << why;
        g_platform = platform_.get();
    }
    void TearDown() override {
        // Cleared before the platform is destroyed, so the global never points at a dead object.
        g_platform = nullptr;
        platform_.reset();
    }

private:
    std::unique_ptr<SdlPlatform> platform_;
};

struct Rgb {
    int r, g, b;
};

// Gives each test a fresh world with a camera and three materials, on the shared renderer. A test
// adds batches, calls Draw, and then reads pixels from `image` or figures from stats().
class GlRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(g_platform, nullptr);
        // Undoes the size an earlier test may have left. 270x480 has the shape of the 1080x1920
        // units the UI tests use, at a scale of 0.25.
        g_platform->Resize(270, 480);
        auto& mats = world.Get<SphereMaterials>();
        // The order matters: red becomes material 0, which the test with a second world relies on.
        red = mats.Add({{0.9f, 0.1f, 0.1f, 1}, 0.0f});
        blue = mats.Add({{0.1f, 0.1f, 0.9f, 1}, 0.0f});
        green = mats.Add({{0.1f, 0.9f, 0.1f, 1}, 0.0f});
        auto& camObj = world.CreateObject("cam");
        camObj.SetTag("MainCamera");
        cam = &camObj.AddComponent<Camera>();
        cam->fieldOfView = 30;
        cam->backgroundColor = {1, 1, 1, 1};
        // The camera looks along +z, so a smaller z is nearer: a sphere of radius 1 at the origin
        // shows its front at z = -1.
        camObj.transform().SetPosition({0, 0, -6});
    }

    // `at` moves the batch's object while the instance positions stay relative to it. The returned
    // reference lets a test change the batch or destroy its object.
    SphereBatch& AddBatch(std::vector<SphereInstance> spheres, glm::vec3 at = glm::vec3(0.0f)) {
        auto& obj = world.CreateObject("batch");
        obj.transform().SetPosition(at);
        auto& b = obj.AddComponent<SphereBatch>();
        b.SetInstances(std::move(spheres));
        return b;
    }

    // Draws the world as it is and reads the canvas back.
    const FrameImage& Draw(const DrawList* ui = nullptr) {
        // Set before gathering, and used again by PixelAtWorld, so that projected points and the
        // picture agree on the canvas size.
        cam->SetPixelSize(g_platform->canvasWidth(), g_platform->canvasHeight());
        world.Tick(0.0);
        GatherRenderFrame(world, frame);
        // The frame borrows the draw list and the image store, so both must outlive Render.
        frame.ui = ui;
        frame.images = &world.Get<ImageStore>();
        g_platform->renderer().Render(frame);
        EXPECT_TRUE(g_platform->renderer().ReadPixels(image));
        // With GL_CHECKS_DUMP set, pictures are written under the test's name, so a test that
        // draws several times leaves its last one.
        if (const char* dir = std::getenv("GL_CHECKS_DUMP")) {
            WritePng(std::string(dir) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".png", image);
        }
        // This is the fixture's own image, overwritten by the next Draw; copy it to compare two
        // pictures.
        return image;
    }

    // Call it after Draw, which sets both the camera's pixel size and the image height. In a
    // picture 480 high, a screen y of 240 becomes row 239.
    Rgb PixelAtWorld(glm::vec3 p) {
        glm::vec3 s = cam->WorldToScreenPoint(p);
        return Pixel(int(s.x), image.height - 1 - int(s.y));  // screen y is up, rows go down
    }
    // Does no range check. Pixels are four bytes each, top row first: in a picture 270 wide, x 2
    // in row 2 starts at byte (2 * 270 + 2) * 4 = 2168.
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

// The margin of 40 leaves room for shading. White has equal channels and fails both checks, so
// passing also shows that the background is covered.
bool Reddish(Rgb c) { return c.r > c.b + 40 && c.r > c.g + 40; }
bool Bluish(Rgb c) { return c.b > c.r + 40 && c.b > c.g + 40; }

TEST_F(GlRenderTest, TouchingSpheresCutEachOtherWhereverTheyAreInTheList) {
    // Two overlapping spheres: left of the middle the red one is in front, right of it the blue.
    for (bool redFirst : {true, false}) {
        SCOPED_TRACE(redFirst ? "red drawn first" : "blue drawn first");
        std::vector<SphereInstance> pair = {Sphere({-0.5f, 0, 0}, 1, red), Sphere({0.5f, 0, 0}, 1, blue)};
        if (!redFirst) std::swap(pair[0], pair[1]);
        auto& b = AddBatch(pair);
        Draw();
        // At x -0.25, y 0.2 the red surface lies at z of about -0.95 and the blue one at about
        // -0.63, so red must win the depth test. The next point is its mirror image.
        EXPECT_TRUE(Reddish(PixelAtWorld({-0.25f, 0.2f, -0.9f})));
        EXPECT_TRUE(Bluish(PixelAtWorld({0.25f, 0.2f, -0.9f})));
        // This point is 1.1 to the left of the blue centre, outside that sphere, so red has no
        // rival here.
        EXPECT_TRUE(Reddish(PixelAtWorld({-0.6f, 0.3f, -0.7f})));
        // Without this the second pass would draw both pairs at once and the list order would no
        // longer matter.
        world.Destroy(b.gameObject());
    }
}

TEST_F(GlRenderTest, SpheresOfDifferentBatchesShareOneDrawCallAndOneDepthTest) {
    // Both spheres sit at their batch's origin and the objects carry the offset, so the picture is
    // right only if each sphere gets its own batch's position within the shared call.
    AddBatch({Sphere({0, 0, 0}, 1, red)}, {-0.5f, 0, 0});
    AddBatch({Sphere({0, 0, 0}, 1, blue)}, {0.5f, 0, 0});
    Draw();
    EXPECT_EQ(stats().sphereDrawCalls, 1);
    EXPECT_EQ(stats().spheresDrawn, 2);
    EXPECT_TRUE(Reddish(PixelAtWorld({-0.25f, 0.2f, -0.9f})));
    EXPECT_TRUE(Bluish(PixelAtWorld({0.25f, 0.2f, -0.9f})));
}

TEST_F(GlRenderTest, EnclosedMarblesAreNeverSent) {
    std::vector<SphereInstance> cube;
    // Centres are 0.1 apart with a radius of 0.05, so neighbours just touch and the cube has no
    // gaps wider than those between packed spheres.
    for (int z = 0; z < 9; ++z)
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 9; ++x) cube.push_back(Sphere(glm::vec3(x - 4, y - 4, z - 4) * 0.1f, 0.05f, red));
    AddBatch(cube);
    Draw();
    // 125 is 5 * 5 * 5, the core left when two layers are taken off each side of the 9 * 9 * 9
    // cube. The second layer is therefore still sent, which makes 729 - 125 = 604 drawn.
    EXPECT_EQ(stats().spheresEnclosed, 125);
    EXPECT_EQ(stats().spheresDrawn, 729 - 125);
    EXPECT_TRUE(Reddish(PixelAtWorld({0, 0, -0.4f})));
}

TEST_F(GlRenderTest, ALookChangeRewritesOnlyThatMarble) {
    auto shell = MakeBallShell(12.0f, 10.5f, 0.05f, red);
    auto& b = AddBatch(shell);
    Draw();
    int64_t firstUpload = stats().bytesUploaded;
    // Shows that the first frame really sent the whole shell, so the small figure after the change
    // means something.
    ASSERT_GT(firstUpload, int64_t(shell.size()) * 16);
    // The marble nearest the camera, in the middle of the picture.
    int front = 0;
    // Several marbles can lie on the camera's axis, on the near and far side, so the smallest z
    // among them decides.
    for (int i = 0; i < b.count(); ++i) {
        const auto& p = b.instances()[size_t(i)].position;
        if (std::abs(p.x) < 1e-4f && std::abs(p.y) < 1e-4f && p.z < b.instances()[size_t(front)].position.z) front = i;
    }
    b.SetMaterial(front, green);
    Draw();
    // One instance (20 bytes) plus the per-batch matrices.
    EXPECT_LT(stats().bytesUploaded, 200);
    glm::vec3 p = b.instances()[size_t(front)].position;
    // One marble radius towards the camera gives the front point of its surface, not its centre.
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
    // A red sphere can also have a high red channel; it is the blue one that tells the white
    // background from it.
    EXPECT_GT(bg.r, 240);
    EXPECT_GT(bg.b, 240);
    b.gameObject().SetActive(true);
    Draw();
    EXPECT_TRUE(Reddish(PixelAtWorld({0, 0, -1})));
    EXPECT_LT(stats().bytesUploaded, 200);
}

// Pixels in the middle of a sphere of radius `r` at the origin (within 0.45 r of its centre)
// that are darker in `labelled` than in `plain` by more than a shade.
int DarkerInTheMiddle(const FrameImage& plain, const FrameImage& labelled, Camera& cam, float r) {
    // Both points lie at the depth of the sphere's front, so their distance in pixels is 0.45 of
    // the radius as seen there.
    glm::vec3 c = cam.WorldToScreenPoint({0, 0, -r});
    glm::vec3 e = cam.WorldToScreenPoint({r * 0.45f, 0, -r});
    // For a sphere about 8 pixels across the distance is near 1.8 and is cut to 1. The lower bound
    // of 1 keeps at least the centre pixel and its four neighbours in the count.
    int reach = std::max(1, int(std::abs(e.x - c.x)));
    int darker = 0;
    for (int y = -reach; y <= reach; ++y)
        for (int x = -reach; x <= reach; ++x) {
            if (x * x + y * y > reach * reach) continue;
            // Turns the row over as PixelAtWorld does. One offset serves both pictures, so they
            // must have the same size and come from the same camera.
            int px = int(c.x) + x, row = plain.height - 1 - (int(c.y) + y);
            size_t at = (size_t(row) * size_t(plain.width) + size_t(px)) * 4;
            int a = plain.rgba[at] + plain.rgba[at + 1] + plain.rgba[at + 2];
            int b = labelled.rgba[at] + labelled.rgba[at + 1] + labelled.rgba[at + 2];
            // The limit is on the sum of three channels, about 30 for each. The comparison adds 1
            // or 0.
            darker += b < a - 90;
        }
    return darker;
}

TEST_F(GlRenderTest, ALabelledSphereShowsItsNumberAndASmallOneFadesItOut) {
    auto& mats = world.Get<SphereMaterials>();
    const glm::vec4 cream{0.97f, 0.9f, 0.7f, 1};
    uint16_t plain = mats.Add({cream, 0.0f});
    // Same colour and finish as `plain`, so a darker pixel can come from nothing but the label.
    SphereMaterial numbered{cream, 0.0f};
    numbered.label = 7;
    uint16_t seven = mats.Add(numbered);
    numbered.label = 12;
    uint16_t twelve = mats.Add(numbered);
    struct Case {
        const char* what;
        float radius;  // 1: about 300 pixels across, 0.067 about 20, 0.027 about 8
        uint16_t material;
        bool inked;
    } cases[] = {
        {"7, large", 1.0f, seven, true},
        {"12, large", 1.0f, twelve, true},
        {"7, 20 px", 0.067f, seven, true},
        {"7, 8 px: faded out", 0.027f, seven, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameImage pictures[2];
        // Pass 0 draws the plain sphere and pass 1 the case's material at the same size and place,
        // so the shading cancels out in the comparison.
        for (int k = 0; k < 2; ++k) {
            auto& b = AddBatch({Sphere({0, 0, 0}, c.radius, k == 0 ? plain : c.material)});
            // A copy is needed, as the second Draw overwrites the image the first one returned.
            pictures[k] = Draw();
            EXPECT_EQ(stats().sphereDrawCalls, 1);  // one draw call whatever the labels
            world.Destroy(b.gameObject());
        }
        int darker = DarkerInTheMiddle(pictures[0], pictures[1], *cam, c.radius);
        if (c.inked)
            EXPECT_GT(darker, 2);
        else
            EXPECT_EQ(darker, 0);
    }
}

TEST_F(GlRenderTest, AGlowingSphereIsBrighterTowardsItsEdgeThanAPlainOne) {
    auto& mats = world.Get<SphereMaterials>();
    SphereMaterial look{{0.9f, 0.3f, 0.3f, 1}, 0.0f};
    uint16_t plain = mats.Add(look);
    look.glow = 0.6f;
    uint16_t glowing = mats.Add(look);
    int sums[2] = {0, 0};
    for (int k = 0; k < 2; ++k) {
        auto& b = AddBatch({Sphere({0, 0, 0}, 1, k == 0 ? plain : glowing)});
        Draw();
        // The squares 0.7225 + 0.09 + 0.1849 add up to about 1, so the point lies on the sphere's
        // surface, well out towards the right edge.
        Rgb edge = PixelAtWorld({0.85f, -0.3f, -0.43f});
        sums[k] = edge.r + edge.g + edge.b;
        world.Destroy(b.gameObject());
    }
    // The 60 is spread over three channels, about 20 for each, to keep rounding from passing as
    // glow.
    EXPECT_GT(sums[1], sums[0] + 60);
}

TEST_F(GlRenderTest, UiQuadsAreDrawnOnTopAndClipped) {
    AddBatch({Sphere({0, 0, 0}, 1.5f, red)});
    DrawList ui;
    ui.screenSize = {float(g_platform->canvasWidth()), float(g_platform->canvasHeight())};
    // UI units are 1080 wide with y growing upward. A canvas 270 wide gives 0.25, so 1920 units
    // fill its 480 rows.
    ui.scale = ui.screenSize.x / 1080.0f;
    // A blue bar across the middle, clipped to the left half of the canvas.
    ui.clips.push_back({{0, 0}, {540, 1920}});
    // The final 0 selects the clip pushed above; the square below leaves that argument out. The
    // bar covers 225 to 255 pixels in height, around the middle row, and the clip ends at x = 135.
    ui.quads.push_back(DrawQuad::Rect({0, 900}, {1080, 1020}, {0, 0, 1, 1}, kWhiteTexture, {0, 0}, {1, 1}, 0));
    // A half-transparent green square in the top-left corner, unclipped.
    ui.quads.push_back(DrawQuad::Rect({0, 1820}, {100, 1920}, {0, 1, 0, 0.5f}));
    const FrameImage& img = Draw(&ui);
    int mid = img.height / 2;
    EXPECT_TRUE(Bluish(Pixel(img.width / 4, mid)));   // over the sphere, inside the clip
    EXPECT_TRUE(Reddish(Pixel(img.width / 2 + 10, mid)));  // clipped away: the sphere shows
    Rgb corner = Pixel(2, 2);  // top row first: the top-left square
    // Half green over white keeps green at 255 and halves red from 255 to about 128.
    EXPECT_NEAR(corner.g, 255, 3);
    EXPECT_NEAR(corner.r, 128, 8);
}

TEST_F(GlRenderTest, TexturesComeFromTheImageStoreTopRowFirst) {
    auto& store = world.Get<ImageStore>();
    // 1x2: red on top, blue below.
    TextureId t = store.Create("two", 1, 2, {255, 0, 0, 255, 0, 0, 255, 255});
    DrawList ui;
    ui.screenSize = {float(g_platform->canvasWidth()), float(g_platform->canvasHeight())};
    ui.scale = ui.screenSize.x / 1080.0f;
    ui.quads.push_back(DrawQuad::Rect({0, 0}, {1080, 1920}, glm::vec4(1), t));
    const FrameImage& img = Draw(&ui);
    // An eighth from the top and from the bottom keeps the samples far from the border of the two
    // texels, where filtering could mix them.
    EXPECT_TRUE(Reddish(Pixel(img.width / 2, img.height / 8)));
    EXPECT_TRUE(Bluish(Pixel(img.width / 2, img.height * 7 / 8)));
    // The halves are swapped under the same texture id, so the unchanged quad shows the new
    // picture only if the renderer notices the update.
    store.Update(t, 1, 2, {0, 0, 255, 255, 255, 0, 0, 255});
    Draw(&ui);
    EXPECT_TRUE(Bluish(Pixel(img.width / 2, img.height / 8)));
}

TEST_F(GlRenderTest, ALargeNewPictureGoesUpOverSeveralFramesAndAChangeToAShownOneAtOnce) {
    // Lifts the limit on every way out, including a failed ASSERT that returns early; the renderer
    // is shared, so a limit left behind would slow uploads in later tests.
    struct NoLimitAfter {
        ~NoLimitAfter() { g_platform->renderer().SetUploadBudget(0); }
    } reset;
    auto& store = world.Get<ImageStore>();
    const int w = 4, h = 64;
    // This local `red`, like `blue` further down, hides the fixture's material index of that name.
    std::vector<uint8_t> red(size_t(w) * h * 4);
    for (size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    TextureId t = store.Create("big", w, h, red);
    DrawList ui;
    ui.screenSize = {float(g_platform->canvasWidth()), float(g_platform->canvasHeight())};
    ui.scale = ui.screenSize.x / 1080.0f;
    ui.quads.push_back(DrawQuad::Rect({0, 0}, {1080, 1920}, glm::vec4(1), t));

    // A row takes 4 * 4 = 16 bytes, so the budget is 256 bytes and the 64 rows need four frames:
    // three without the picture, then the fourth with it.
    g_platform->renderer().SetUploadBudget(int64_t(w) * 4 * 16);  // 16 rows a frame
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        const FrameImage& img = Draw(&ui);
        EXPECT_FALSE(Reddish(Pixel(img.width / 2, img.height * 7 / 8))) << "not drawn until whole";
        EXPECT_TRUE(g_platform->renderer().NeedsAnotherFrame());
    }
    const FrameImage& img = Draw(&ui);
    EXPECT_TRUE(Reddish(Pixel(img.width / 2, img.height / 8)));
    EXPECT_TRUE(Reddish(Pixel(img.width / 2, img.height * 7 / 8)));
    EXPECT_FALSE(g_platform->renderer().NeedsAnotherFrame());
    // The frame before still sent the last 16 rows, so one more is drawn to get a figure without
    // texture data.
    Draw(&ui);
    const int64_t unchanged = stats().bytesUploaded;  // the quads alone

    // Rows written in place show in the next frame though they are over the budget, and
    // only those rows go up.
    std::vector<uint8_t> blue(size_t(w) * 32 * 4);
    for (size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = blue[i + 3] = 255;
    // The region is the top 32 of 64 rows, 512 bytes against a budget of 256. The lower half must
    // stay red.
    ASSERT_TRUE(store.UpdateRegion(t, 0, 0, w, 32, blue.data()));
    Draw(&ui);
    EXPECT_TRUE(Bluish(Pixel(image.width / 2, image.height / 8)));
    EXPECT_TRUE(Reddish(Pixel(image.width / 2, image.height * 7 / 8)));
    EXPECT_EQ(stats().bytesUploaded - unchanged, int64_t(w) * 32 * 4);
    EXPECT_FALSE(g_platform->renderer().NeedsAnotherFrame());
}

TEST_F(GlRenderTest, SparklesBrightenThePicture) {
    // On black, any brightness at the sampled point has to come from the particles.
    cam->backgroundColor = {0, 0, 0, 1};
    auto& fx = world.CreateObject("fx").AddComponent<Particles>();
    fx.size = 0.5f;
    // Without speed the particles stay where they were emitted, which is the point sampled below.
    fx.speed = 0.0f;
    fx.Emit({0, 0, 0}, 3, glm::vec4(1, 0.9f, 0.5f, 1));
    Draw();
    Rgb c = PixelAtWorld({0, 0, 0});
    EXPECT_GT(c.r, 150);
    EXPECT_EQ(stats().particles, 3);
}

TEST_F(GlRenderTest, ANewWorldIsDrawnWithItsOwnDataThoughIdsAndVersionsRepeat) {
    AddBatch({Sphere({0, 0, 0}, 1, red)});
    Draw();
    EXPECT_TRUE(Reddish(PixelAtWorld({0, 0, -1})));
    // The same steps in a fresh world give the same component ids and table version, with
    // another colour behind material 0.
    World other;
    // Three materials are added, as in the fixture, to bring the table to the same version. A
    // renderer that compared ids and versions alone would keep the first world's red.
    auto& mats = other.Get<SphereMaterials>();
    mats.Add({{0.1f, 0.1f, 0.9f, 1}, 0.0f});
    mats.Add({{0.1f, 0.1f, 0.9f, 1}, 0.0f});
    mats.Add({{0.1f, 0.1f, 0.9f, 1}, 0.0f});
    auto& camObj = other.CreateObject("cam");
    camObj.SetTag("MainCamera");
    auto& otherCam = camObj.AddComponent<Camera>();
    otherCam.fieldOfView = 30;
    // Draw works on the fixture's world and camera, so its steps are repeated by hand for this
    // one.
    otherCam.SetPixelSize(g_platform->canvasWidth(), g_platform->canvasHeight());
    camObj.transform().SetPosition({0, 0, -6});
    other.CreateObject("batch").AddComponent<SphereBatch>().SetInstances({Sphere({0, 0, 0}, 1, 0)});
    other.Tick(0.0);
    RenderFrame f;
    GatherRenderFrame(other, f);
    g_platform->renderer().Render(f);
    ASSERT_TRUE(g_platform->renderer().ReadPixels(image));
    // Reads the middle of the picture directly, as PixelAtWorld would project through the other
    // world's camera.
    EXPECT_TRUE(Bluish(Pixel(image.width / 2, image.height / 2)));
}

TEST_F(GlRenderTest, AWideWindowLetterboxesTheCanvas) {
    // The canvas keeps its 9:16 shape: 480 rows allow 480 * 9 / 16 = 270 columns, and the rest of
    // the window becomes bars. The fixture sets the size back for the next test.
    g_platform->Resize(800, 480);
    EXPECT_EQ(g_platform->canvasHeight(), 480);
    EXPECT_EQ(g_platform->canvasWidth(), 270);
    AddBatch({Sphere({0, 0, 0}, 0.5f, red)});
    const FrameImage& img = Draw();
    EXPECT_EQ(img.width, 270);
    EXPECT_EQ(img.height, 480);
    EXPECT_TRUE(Reddish(Pixel(img.width / 2, img.height / 2)));
    EXPECT_GT(Pixel(2, 2).r, 240);  // the canvas corner shows the background, not a bar
}

// What SDL delivers reaches Input and the world's app events, mapped into the letterboxed
// canvas (pixels from its bottom left).
class AppEventProbe : public Component {
public:
    // Focus and pause go into one list, so their order relative to each other can be checked too.
    std::vector<std::string> seen;

protected:
    void OnApplicationFocus(bool f) override { seen.push_back(f ? "focus" : "blur"); }
    void OnApplicationPause(bool p) override { seen.push_back(p ? "pause" : "resume"); }
};

// Pushes made-up events into SDL's queue and lets the platform read them as if they came from the
// window. Each test has its own world and probe, while the platform is shared.
class SdlEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(g_platform, nullptr);
        g_platform->Resize(800, 480);  // canvas 270x480, 265 pixels of bar on each side
        SDL_PumpEvents();
        // Pumping first brings pending events, such as those from the resize, into the queue,
        // where the flush can drop them. Otherwise they would mix with the test's own.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        probe = &world.CreateObject("probe").AddComponent<AppEventProbe>();
        world.Tick(0.0);
    }
    // Polls first and ticks after, so events pushed since the last call all belong to one frame,
    // whose state the test reads afterwards.
    void Deliver() {
        g_platform->PollEvents(world, 0.0);
        world.Tick(1.0 / 60.0);
    }
    // Takes window pixels with y growing downward. Motion and button events use different members
    // of SDL's union, so the type decides which is filled in.
    static void PushMouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        // SDL copies the event into its queue, so the local one may go out of scope.
        SDL_PushEvent(&e);
    }
    static void PushWindow(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        SDL_PushEvent(&e);
    }
    Input& input() { return world.Get<Input>(); }

    World world;
    AppEventProbe* probe = nullptr;
};

TEST_F(SdlEventsTest, TheMouseIsPointerZeroInCanvasPixels) {
    // 265 is the left bar, so window x 400 becomes canvas x 135.
    PushMouse(SDL_MOUSEBUTTONDOWN, 265 + 135, 240);
    Deliver();
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).fingerId, 0);
    EXPECT_NEAR(input().GetTouch(0).position.x, 135.0f, 0.5f);
    EXPECT_NEAR(input().GetTouch(0).position.y, 240.0f, 0.5f);
    PushMouse(SDL_MOUSEMOTION, 265 + 145, 200);
    Deliver();
    // 480 - 200 = 280.
    EXPECT_NEAR(input().GetTouch(0).position.y, 280.0f, 0.5f);  // y grows upward
    PushMouse(SDL_MOUSEBUTTONUP, 265 + 145, 200);
    Deliver();
    EXPECT_TRUE(input().GetMouseButtonUp(0));
}

TEST_F(SdlEventsTest, MouseEventsMadeUpFromTouchesAreDroppedAndFingersCountOnce) {
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 77;
    // Finger positions are fractions of the window: 0.5 * 800 = 400 and 0.25 * 480 = 120. That is
    // canvas x 400 - 265 = 135 and y 480 - 120 = 360.
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    SDL_PushEvent(&f);
    // SDL_TOUCH_MOUSEID marks a mouse event derived from a touch. It is at the finger's own place,
    // so counting it would give two touches for one finger.
    PushMouse(SDL_MOUSEBUTTONDOWN, 400, 120, SDL_TOUCH_MOUSEID);
    Deliver();
    ASSERT_EQ(input().touchCount(), 1);
    // 0 belongs to the mouse, so a real finger must get another id.
    EXPECT_GT(input().GetTouch(0).fingerId, 0);
    EXPECT_NEAR(input().GetTouch(0).position.x, 135.0f, 0.5f);
    EXPECT_NEAR(input().GetTouch(0).position.y, 360.0f, 0.5f);
}

TEST_F(SdlEventsTest, EscapeIsTheBackKeyAndTheWheelReachesInput) {
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_ESCAPE;
    k.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&k);
    SDL_Event w{};
    w.type = SDL_MOUSEWHEEL;
    w.wheel.y = 1;
    w.wheel.preciseY = 1.0f;
    SDL_PushEvent(&w);
    Deliver();
    EXPECT_TRUE(input().GetKeyDown("Escape"));
    EXPECT_GT(input().mouseScrollDelta().y, 0.0f);
}

TEST_F(SdlEventsTest, CtrlDragBecomesATwoFingerPinch) {
    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_LCTRL;
    k.key.keysym.scancode = SDL_SCANCODE_LCTRL;
    SDL_PushEvent(&k);
    PushMouse(SDL_MOUSEBUTTONDOWN, 400, 240);
    Deliver();
    // Moves in a frame of its own, so the press has already been taken in with Ctrl held.
    PushMouse(SDL_MOUSEMOTION, 420, 240);
    Deliver();
    EXPECT_TRUE(input().GetKey("Left Ctrl"));
    EXPECT_EQ(input().realTouchCount(), 1);
    EXPECT_EQ(input().touchCount(), 2);  // the mirrored stand-in finger
    // Lets go of button and key, so nothing is left held on the shared platform.
    PushMouse(SDL_MOUSEBUTTONUP, 420, 240);
    k.type = SDL_KEYUP;
    SDL_PushEvent(&k);
    Deliver();
}

TEST_F(SdlEventsTest, FocusAndMinimiseBecomeAppEventsAndLosingFocusLetsGo) {
    PushMouse(SDL_MOUSEBUTTONDOWN, 400, 240);
    Deliver();
    ASSERT_EQ(input().touchCount(), 1);
    // All four go in before one poll, so the probe also shows that none is merged away and that
    // the order is kept.
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindow(SDL_WINDOWEVENT_MINIMIZED);
    PushWindow(SDL_WINDOWEVENT_RESTORED);
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    Deliver();
    std::vector<std::string> expected = {"blur", "pause", "resume", "focus"};
    EXPECT_EQ(probe->seen, expected);
    // The cancelled touch is still listed in this frame, so that game code can see how it ended.
    ASSERT_EQ(input().touchCount(), 1);
    EXPECT_EQ(input().GetTouch(0).phase, TouchPhase::Canceled);
    // The press the window never saw released does not leave the pointer stuck.
    PushMouse(SDL_MOUSEBUTTONDOWN, 400, 240);
    Deliver();
    // A button still taken as held could not go down again, so this passes only if losing focus
    // released it.
    EXPECT_TRUE(input().GetMouseButtonDown(0));
}

TEST_F(SdlEventsTest, F11AndAltEnterSwitchFullscreenAndTheGameNeverSeesThem) {
    // Copied before the first switch, as the sizes are compared after the last one.
    const WindowPlace windowed = *g_platform->windowPlace();
    ASSERT_FALSE(windowed.fullscreen);
    struct Press {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        Uint16 mod;
        bool fullscreenAfter;
    };
    // Each press toggles, so the expected states alternate and the last leaves the window as it
    // began. Both Alt keys and both Enter keys get a turn.
    const Press presses[] = {{SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, true},
                             {SDLK_F11, SDL_SCANCODE_F11, KMOD_NONE, false},
                             {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT, true},
                             {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_RALT, false}};
    for (const Press& p : presses) {
        SDL_Event k{};
        k.type = SDL_KEYDOWN;
        k.key.keysym.sym = p.sym;
        k.key.keysym.scancode = p.scancode;
        k.key.keysym.mod = p.mod;
        SDL_PushEvent(&k);
        // The release goes into the same frame. It has to be swallowed as well, or the game would
        // see a key come up that never went down.
        k.type = SDL_KEYUP;
        SDL_PushEvent(&k);
        Deliver();
        EXPECT_EQ(g_platform->windowPlace()->fullscreen, p.fullscreenAfter) << SDL_GetKeyName(p.sym);
        EXPECT_FALSE(input().GetKeyDown(SDL_GetKeyName(p.sym)));
        EXPECT_FALSE(input().GetKeyUp(SDL_GetKeyName(p.sym)));
    }
    // Back in a window, where it was before.
    EXPECT_EQ(g_platform->windowPlace()->width, windowed.width);
    EXPECT_EQ(g_platform->windowPlace()->height, windowed.height);
    // Plain Return is the game's.
    SDL_Event r{};
    // The event starts zeroed, so it carries no modifier; Alt is all that separates this press
    // from the switching one.
    r.type = SDL_KEYDOWN;
    r.key.keysym.sym = SDLK_RETURN;
    r.key.keysym.scancode = SDL_SCANCODE_RETURN;
    SDL_PushEvent(&r);
    Deliver();
    EXPECT_TRUE(input().GetKeyDown("Return"));
    EXPECT_FALSE(g_platform->windowPlace()->fullscreen);
    r.type = SDL_KEYUP;
    SDL_PushEvent(&r);
    Deliver();
}

TEST_F(SdlEventsTest, ClosingTheWindowAsksTheWorldToQuit) {
    SDL_Event q{};
    q.type = SDL_QUIT;
    SDL_PushEvent(&q);
    // No tick follows: the request must already be set when polling returns.
    g_platform->PollEvents(world, 0.0);
    EXPECT_TRUE(world.quitRequested());
}

}  // namespace
}  // namespace engine

// The environment has to be registered before the tests run. GoogleTest takes ownership of it, so
// it is not deleted here.
int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new engine::WindowEnvironment);
    return RUN_ALL_TESTS();
}
