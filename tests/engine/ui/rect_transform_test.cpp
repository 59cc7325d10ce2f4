/*
 * Builds small trees of UI objects and checks where their rectangles land, how often they are laid
 * out again, and whether drawing and hit testing agree with them. Tests change a RectTransform or
 * its Transform, run Frame() so the world ticks, and then read CanvasCorners(), the draw list or a
 * raycast. Corner 0 is the bottom left and corner 2 the top right, with y growing upwards. The
 * fixture's canvas is 1080x1920, which is where numbers such as 540 and 960 come from.
 */
#include "engine/ui/rect_transform.h"

#include <glm/gtc/quaternion.hpp>

#include "ui_fixture.h"

namespace engine {
namespace {

class RectTransformTest : public UiFixture {};

// Where a child of a 400x200 parent (bottom-left at 100,100 on the canvas) ends up.
struct PlaceCase {
    // Serves as failure message and, after clean-up, as the test's name, so it must stay unique
    // once punctuation and spaces are replaced.
    const char* name;
    // Anchors and pivot are fractions, of the parent and of the rectangle itself; anchoredPosition
    // and sizeDelta are in canvas units. The size is the anchor span plus sizeDelta, so equal
    // anchors make sizeDelta the whole size.
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::vec2 expectMin, expectSize;  // canvas space
};

class RectPlacement : public RectTransformTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(RectPlacement, CornersOnTheCanvas) {
    const PlaceCase& k = GetParam();
    // Box uses its anchor as pivot too, so this parent covers x 100..500 and y 100..300.
    GameObject& parent = Box("parent", nullptr, {0, 0}, {100, 100}, {400, 200});
    GameObject& child = CreateUiObject(world, "child", &parent.transform());
    RectTransform& rt = *child.GetComponent<RectTransform>();
    rt.SetAnchors(k.anchorMin, k.anchorMax);
    rt.SetPivot(k.pivot);
    rt.SetAnchoredPosition(k.anchoredPosition);
    rt.SetSizeDelta(k.sizeDelta);
    Frame();
    auto c = rt.CanvasCorners();
    EXPECT_NEAR(c[0].x, k.expectMin.x, 1e-3f) << k.name;
    EXPECT_NEAR(c[0].y, k.expectMin.y, 1e-3f) << k.name;
    EXPECT_NEAR(c[2].x - c[0].x, k.expectSize.x, 1e-3f) << k.name;
    EXPECT_NEAR(c[2].y - c[0].y, k.expectSize.y, 1e-3f) << k.name;
}

// Worked through for "stretch with insets": the anchors span 400x200, and sizeDelta (-20, -40)
// leaves 380x160. The pivot sits at the parent's centre (300, 200) plus (5, 0), so the minimum is
// (305 - 190, 200 - 80) = (115, 120). Inverted anchors give a negative span, which must end as a
// zero size and not as a flipped rectangle.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectPlacement,
    ::testing::Values(
        PlaceCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {250, 175}, {100, 50}},
        PlaceCase{"top right corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {390, 230}, {100, 50}},
        PlaceCase{"bottom left pivot", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10}, {105, 105}, {10, 10}},
        PlaceCase{"stretch all", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100}, {400, 200}},
        PlaceCase{"stretch with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 0}, {-20, -40}, {115, 120}, {380, 160}},
        PlaceCase{"stretch width only", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}, {100, 240}, {400, 60}},
        PlaceCase{"inverted anchors", {1, 1}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {300, 200}, {0, 0}},
        PlaceCase{"zero size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {300, 200}, {0, 0}}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores here, so "top right corner"
        // becomes "top_right_corner". The cast matters because isalnum is undefined for negative
        // char values.
        std::string s = info.param.name;
        for (char& ch : s) ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
        return s;
    });

TEST_F(RectTransformTest, OffsetsRoundTrip) {
    RectTransform& rt = *Box("b", nullptr, {0, 0}, {0, 0}, {10, 10}).GetComponent<RectTransform>();
    rt.SetAnchors({0, 0}, {1, 1});
    // offsetMin is measured from the lower anchor corner and offsetMax from the upper one, so on
    // the stretched box the top right lands at (1080 - 30, 1920 - 40). Setting the second offset
    // must not disturb the first.
    rt.SetOffsetMin({10, 20});
    rt.SetOffsetMax({-30, -40});
    EXPECT_EQ(rt.offsetMin(), glm::vec2(10, 20));
    EXPECT_EQ(rt.offsetMax(), glm::vec2(-30, -40));
    Frame();
    auto c = rt.CanvasCorners();
    EXPECT_EQ(c[0], glm::vec2(10, 20));
    EXPECT_EQ(c[2], glm::vec2(1050, 1880));
}

TEST_F(RectTransformTest, ScaleAndRotationOfTheTransformApplyToDrawingAndHits) {
    Image& img = ImageBox("spin", nullptr, {0.5f, 0.5f}, {0, 0}, {200, 100});
    img.transform().SetLocalScale({2, 2, 1});
    Frame();
    auto c = img.rectTransform().CanvasCorners();
    EXPECT_NEAR(c[2].x - c[0].x, 400, 1e-3f);
    // x = 730 lies inside the doubled rectangle (340..740) but outside the unscaled one
    // (440..640), so this fails if hits ignore the scale.
    EXPECT_TRUE(img.rectTransform().ContainsCanvasPoint({540 + 190, 960}));
    img.transform().SetLocalScale({1, 1, 1});
    img.transform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    Frame();
    // Turned a quarter: now 100 wide and 200 tall.
    EXPECT_TRUE(img.rectTransform().ContainsCanvasPoint({540, 960 + 90}));
    // This point was inside before the turn (x 440..640) and is outside after it (x 490..590).
    EXPECT_FALSE(img.rectTransform().ContainsCanvasPoint({540 + 90, 960}));
    EXPECT_EQ(ui().RaycastScreen(ToScreen({540, 960 + 90})).object, &img.gameObject());
    EXPECT_EQ(ui().RaycastScreen(ToScreen({540 + 90, 960})).object, nullptr);
    // Scaled to nothing: neither drawn over anything nor hit.
    img.transform().SetLocalScale({0, 0, 0});
    // A zero scale has no inverse, so a canvas point cannot be mapped back into the rectangle; the
    // answer has to be a miss.
    Frame();
    EXPECT_EQ(ui().RaycastScreen(ToScreen({540, 960})).object, nullptr);
}

TEST_F(RectTransformTest, LayoutIsRedoneOnlyForWhatChanged) {
    GameObject& a = Box("a", nullptr, {0, 0}, {0, 0}, {100, 100});
    GameObject& a1 = Box("a1", &a.transform(), {0, 0}, {0, 0}, {10, 10});
    GameObject& b = Box("b", nullptr, {0, 0}, {200, 0}, {100, 100});
    Frame();
    RectTransform* rts[] = {a.GetComponent<RectTransform>(), a1.GetComponent<RectTransform>(), b.GetComponent<RectTransform>()};
    uint64_t before[3];
    // Later checks are relative to these counts, so it does not matter how many layouts the setup
    // itself took.
    for (int i = 0; i < 3; ++i) before[i] = rts[i]->layoutCount();
    Frame();
    Frame();
    EXPECT_EQ(ui().stats().rectsComputed, 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rts[i]->layoutCount(), before[i]);
    // Resizing a: a and its child again (the child's parent rectangle changed), b untouched.
    rts[0]->SetSizeDelta({120, 100});
    Frame();
    EXPECT_EQ(rts[0]->layoutCount(), before[0] + 1);
    EXPECT_EQ(rts[1]->layoutCount(), before[1] + 1);
    EXPECT_EQ(rts[2]->layoutCount(), before[2]);
    // Moving only a's position leaves its child's rectangle as it was.
    rts[0]->SetAnchoredPosition({5, 0});
    Frame();
    // Still one more than the baseline: that one came from the resize, and the move added none.
    EXPECT_EQ(rts[1]->layoutCount(), before[1] + 1);
    // The child has moved with its parent all the same, so corners must follow the parent's
    // current position even when the child's own layout is skipped.
    EXPECT_EQ(rts[1]->CanvasCorners()[0], glm::vec2(5, 0));
}

TEST_F(RectTransformTest, MovingTheTransformMovesTheAnchoredPosition) {
    RectTransform& rt = *Box("b", nullptr, {0, 0}, {50, 50}, {10, 10}).GetComponent<RectTransform>();
    Frame();
    // Local positions are from the parent's pivot (the canvas centre).
    EXPECT_EQ(glm::vec2(rt.transform().localPosition()), glm::vec2(50 - 540, 50 - 960));
    rt.transform().SetLocalPosition(rt.transform().localPosition() + glm::vec3(30, 10, 0));  // as a move tween does
    // The frame has to carry the new local position back into the anchored one, (50 + 30, 50 +
    // 10), instead of restoring the old place.
    Frame();
    EXPECT_EQ(rt.anchoredPosition(), glm::vec2(80, 60));
    EXPECT_EQ(rt.CanvasCorners()[0], glm::vec2(80, 60));
}

TEST_F(RectTransformTest, HiddenObjectsAreNeitherDrawnNorHit) {
    Image& img = ImageBox("img", nullptr, {0, 0}, {0, 0}, {100, 100});
    Frame();
    EXPECT_EQ(ui().drawList().quads.size(), 1u);
    // A canvas point can be passed as a screen point here because both are 1080x1920.
    EXPECT_EQ(ui().RaycastScreen({50, 50}).object, &img.gameObject());
    img.gameObject().SetActive(false);
    Frame();
    EXPECT_TRUE(ui().drawList().quads.empty());
    EXPECT_EQ(ui().RaycastScreen({50, 50}).object, nullptr);
    img.gameObject().SetActive(true);
    // Disabling just the component must remove the quad as well, with the object itself active.
    img.SetEnabled(false);
    Frame();
    EXPECT_TRUE(ui().drawList().quads.empty());
    // Enabled again before the destroy, so that the empty list below is due to the destruction.
    img.SetEnabled(true);
    world.Destroy(img.gameObject());
    Frame();
    Frame();
    EXPECT_TRUE(ui().drawList().quads.empty());
}

TEST_F(RectTransformTest, CanvasLetterboxesToTheScreen) {
    struct Case {
        glm::vec2 screen, scaleOffset;
        // The smaller of the two screen-to-canvas ratios, so the whole canvas fits: for 1280x1024,
        // 1024 / 1920 = 0.533 wins over 1280 / 1080 = 1.185.
        float scale;
    } cases[] = {
        {{540, 960}, {0, 0}, 0.5f},      // same shape, half size
        {{1280, 1024}, {320, 0}, 0.5333333f},  // wider: bars left and right
        {{1080, 3000}, {0, 540}, 1.0f},   // taller: bars above and below
    };
    // Covers the whole canvas, so a raycast at its middle has something to hit.
    ImageBox("img", nullptr, {0, 0}, {0, 0}, {1080, 1920});
    for (const Case& k : cases) {
        input().SetScreenSize(int(k.screen.x), int(k.screen.y));
        Frame();
        const DrawList& dl = ui().drawList();
        EXPECT_NEAR(dl.scale, k.scale, 1e-4f);
        // The space left over is split evenly: (1280 - 576) / 2 = 352 on each side for the wide
        // screen, and (3000 - 1920) / 2 = 540 above and below for the tall one.
        glm::vec2 expectOffset = (k.screen - glm::vec2(1080, 1920) * k.scale) * 0.5f;
        EXPECT_NEAR(dl.offset.x, expectOffset.x, 1e-2f);
        EXPECT_NEAR(dl.offset.y, expectOffset.y, 1e-2f);
        EXPECT_EQ(dl.CanvasToScreen({0, 0}), dl.offset);
        // The middle of the screen hits the canvas middle.
        EXPECT_NEAR(ui().ScreenToCanvas(k.screen * 0.5f).x, 540, 1e-2f);
        EXPECT_NE(ui().RaycastScreen(k.screen * 0.5f).object, nullptr);
    }
}

}  // namespace
}  // namespace engine
