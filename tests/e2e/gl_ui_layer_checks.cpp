// The UI layer over the marbles: quads, clipping, textures and how pictures go up.
#include "tests/e2e/gl_render_window.h"

#include <atomic>
#include <filesystem>

#include <unistd.h>

#include "engine/ui/image_prefetcher.h"

namespace engine::gl_checks {
namespace {

// Lays UI quads over the world, draws both through the fixture and judges the result by single
// pixels read back. Quads are placed on a layout 1080 units wide with y going up, and `scale` maps
// that width to the canvas, while `Pixel` counts rows down from the top. Pictures come from the
// world's `ImageStore`, which `Draw` hands to the renderer with the list. `Draw` returns the
// fixture's one image, so a reference kept from an earlier call shows the newest picture.
TEST_F(GlRenderTest, UiQuadsAreDrawnOnTopAndClipped) {
    AddBatch({Sphere({0, 0, 0}, 1.5f, red)});
    DrawList ui;
    ui.screenSize = {float(g_platform->canvasWidth()), float(g_platform->canvasHeight())};
    ui.scale = ui.screenSize.x / 1080.0f;
    // A blue bar across the middle, clipped to the left half of the canvas.
    ui.clips.push_back({{0, 0}, {540, 1920}});
    // The last argument picks `clips[0]`, which ends at x = 540, so the right half of this
    // 1080-wide bar is cut.
    ui.quads.push_back(DrawQuad::Rect({0, 900}, {1080, 1020}, {0, 0, 1, 1}, kWhiteTexture, {0, 0}, {1, 1}, 0));
    // A half-transparent green square in the top-left corner, unclipped.
    ui.quads.push_back(DrawQuad::Rect({0, 1820}, {100, 1920}, {0, 1, 0, 0.5f}));
    const FrameImage& img = Draw(&ui);
    int mid = img.height / 2;
    EXPECT_TRUE(Bluish(Pixel(img.width / 4, mid)));   // over the sphere, inside the clip
    // Ten pixels right of the clip's edge, still well inside the sphere.
    EXPECT_TRUE(Reddish(Pixel(img.width / 2 + 10, mid)));  // clipped away: the sphere shows
    Rgb corner = Pixel(2, 2);  // top row first: the top-left square
    // Half green over the white background: green stays 255, red falls to about 0.5 * 255 = 128.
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
    // An eighth from either end keeps the samples far from the seam between the two texture rows.
    EXPECT_TRUE(Reddish(Pixel(img.width / 2, img.height / 8)));
    EXPECT_TRUE(Bluish(Pixel(img.width / 2, img.height * 7 / 8)));
    // The id stays the same, so the quad already in the list shows the new pixels.
    store.Update(t, 1, 2, {0, 0, 255, 255, 255, 0, 0, 255});
    Draw(&ui);
    EXPECT_TRUE(Bluish(Pixel(img.width / 2, img.height / 8)));
}

TEST_F(GlRenderTest, ALargeNewPictureGoesUpOverSeveralFramesAndAChangeToAShownOneAtOnce) {
    // The renderer outlives this test, so the limit is lifted on every way out, a failed assertion
    // included.
    struct NoLimitAfter {
        ~NoLimitAfter() { g_platform->renderer().SetUploadBudget(0); }
    } reset;
    auto& store = world.Get<ImageStore>();
    const int w = 4, h = 64;
    // Hides the fixture's material `red`: here it is the picture's bytes.
    std::vector<uint8_t> red(size_t(w) * h * 4);
    for (size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    TextureId t = store.Create("big", w, h, red);
    DrawList ui;
    ui.screenSize = {float(g_platform->canvasWidth()), float(g_platform->canvasHeight())};
    ui.scale = ui.screenSize.x / 1080.0f;
    ui.quads.push_back(DrawQuad::Rect({0, 0}, {1080, 1920}, glm::vec4(1), t));

    // A row is 4 * 4 = 16 bytes, so the budget is 256 bytes and the 64 rows need four frames:
    // three in the loop, the last after it.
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
    // With the picture already whole, this frame gives the baseline that the later byte count is
    // measured against.
    Draw(&ui);
    const int64_t unchanged = stats().bytesUploaded;  // the quads alone

    // Rows written in place show in the next frame though they are over the budget, and
    // only those rows go up.
    std::vector<uint8_t> blue(size_t(w) * 32 * 4);
    for (size_t i = 0; i < blue.size(); i += 4) blue[i + 2] = blue[i + 3] = 255;
    // 32 rows are 512 bytes, twice the budget, and cover the picture's upper half only.
    ASSERT_TRUE(store.UpdateRegion(t, 0, 0, w, 32, blue.data()));
    Draw(&ui);
    EXPECT_TRUE(Bluish(Pixel(image.width / 2, image.height / 8)));
    EXPECT_TRUE(Reddish(Pixel(image.width / 2, image.height * 7 / 8)));
    EXPECT_EQ(stats().bytesUploaded - unchanged, int64_t(w) * 32 * 4);
    EXPECT_FALSE(g_platform->renderer().NeedsAnotherFrame());
}

TEST_F(GlRenderTest, APictureWhosePixelsAreStillBeingDecodedDrawsNothingUntilTheyCome) {
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("gl_arriving_" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    FrameImage blue{2, 2, std::vector<uint8_t>(16, 0)};
    for (size_t i = 0; i < blue.rgba.size(); i += 4) blue.rgba[i + 2] = blue.rgba[i + 3] = 255;
    ASSERT_TRUE(WritePng((root / "blue.png").string(), blue));
    std::atomic<bool> let{false};
    // Holds the decoding back until `let` is set, so the frame before arrival can be tested
    // reliably; it stops waiting after about 10 seconds.
    auto held = [&let](const std::filesystem::path& file) {
        for (int i = 0; i < 1000 && !let; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return ReadAndDecodePicture(file);
    };
    // Must come before the loading below, since `Draw` asks the world for its store and the id has
    // to belong to that one.
    auto& store = world.Install<ImageStore>(std::make_unique<ImageStore>(world, std::make_unique<ImagePrefetcher>(held)));
    store.SetRoot(root);
    store.Prefetch("blue");
    const TextureId t = store.Load("blue");
    // Proves that the id was handed out while the pixels are still held back; otherwise the next
    // frame would test nothing.
    ASSERT_TRUE(store.Get(t) && store.Get(t)->arriving);

    AddBatch({Sphere({0, 0, 0}, 1.5f, red)});
    DrawList ui;
    ui.screenSize = {float(g_platform->canvasWidth()), float(g_platform->canvasHeight())};
    ui.scale = ui.screenSize.x / 1080.0f;
    ui.quads.push_back(DrawQuad::Rect({0, 0}, {1080, 1920}, glm::vec4(1), t));
    const FrameImage& img = Draw(&ui);
    EXPECT_TRUE(Reddish(Pixel(img.width / 2, img.height / 2))) << "no white box over the marbles meanwhile";
    // The unfinished picture keeps the renderer asking for frames, so it can appear without other
    // changes.
    EXPECT_TRUE(g_platform->renderer().NeedsAnotherFrame());

    let = true;
    // Waits for the decoding to end, at most about 10 seconds, so that the next tick finds the
    // result.
    for (int i = 0; i < 1000 && store.PrefetchesUnderWay() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Draw(&ui);  // its tick puts the pixels in
    EXPECT_TRUE(Bluish(Pixel(image.width / 2, image.height / 2)));
    EXPECT_FALSE(g_platform->renderer().NeedsAnotherFrame());
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace engine::gl_checks
