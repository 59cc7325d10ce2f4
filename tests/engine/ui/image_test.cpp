/*
 * Checks the quads that an Image gives to the draw list. A test places an image in a canvas
 * through the fixture, sets its sprite and drawing type, runs a frame and then reads the quads'
 * corners, texture coordinates and colour. Sliced and filled images can be cut up in many ways, so
 * those tests mostly measure total area and probe single points instead of fixing each quad.
 * Positions have y going up while picture rows go down, which is why v runs opposite to y.
 */
#include "engine/ui/image.h"

#include "engine/log/log.h"
#include "engine/ui/image_store.h"
#include "ui_fixture.h"

namespace engine {
namespace {

// Area of a convex quad (a triangle when two corners coincide).
float Area(const DrawQuad& q) {
    float a = 0;
    for (int i = 0; i < 4; ++i) {
        glm::vec2 p = q.pos[size_t(i)], n = q.pos[size_t((i + 1) % 4)];
        // The shoelace sum, twice the area with a sign for the winding, which the abs below
        // removes. A 10x4 box at the origin gives 0 + 40 + 40 + 0 = 80, so 40. Two equal corners
        // add nothing, which is why triangles work too.
        a += p.x * n.y - n.x * p.y;
    }
    return std::abs(a) * 0.5f;
}
// Overlaps are counted twice, so a total equal to the box's area speaks against both gaps and
// overlaps.
float TotalArea(const DrawList& dl) {
    float a = 0;
    for (const auto& q : dl.quads) a += Area(q);
    return a;
}

class ImageTest : public UiFixture {
protected:
    // The picture is made in memory, so no file is needed. The sprite's size comes from the
    // texture, and the border decides where a sliced image is cut.
    Sprite MakeSprite(int w, int h, glm::vec4 border = {}) {
        ImageStore& store = world.Get<ImageStore>();
        TextureId id = store.Create("pic", w, h, std::vector<uint8_t>(size_t(w * h * 4), 200));
        return Sprite::FromTexture(store, id, border);
    }
};

TEST_F(ImageTest, SimpleImageIsOneUprightQuad) {
    Image& img = ImageBox("img", nullptr, {0, 0}, {100, 200}, {300, 150});
    Sprite s = MakeSprite(64, 32);
    img.SetSprite(s);
    img.SetColor({1, 0, 0, 0.5f});
    Frame();
    const DrawList& dl = ui().drawList();
    ASSERT_EQ(dl.quads.size(), 1u);
    const DrawQuad& q = dl.quads[0];
    EXPECT_EQ(q.texture, s.texture);
    EXPECT_EQ(q.pos[0], glm::vec2(100, 200));
    // Corner 0 is the bottom left and corner 2 the opposite one: 100 + 300 = 400 and 200 + 150 =
    // 350.
    EXPECT_EQ(q.pos[2], glm::vec2(400, 350));
    EXPECT_EQ(q.uv[0], glm::vec2(0, 1));  // bottom-left corner shows the image's last row
    EXPECT_EQ(q.uv[2], glm::vec2(1, 0));
    EXPECT_EQ(q.color, glm::vec4(1, 0, 0, 0.5f));
    EXPECT_EQ(q.clip, -1);
}

TEST_F(ImageTest, MissingSpriteDrawsAPlainQuadAndLogsOnce) {
    LogCapture log;
    Image& img = ImageBox("img", nullptr, {0, 0}, {0, 0}, {50, 50});
    img.SetSprite(LoadSprite(world, "Sprites/does-not-exist"));
    Image& img2 = ImageBox("img2", nullptr, {0, 0}, {60, 0}, {50, 50});
    img2.SetSprite(LoadSprite(world, "Sprites/does-not-exist"));
    img.SetNativeSize();  // no sprite: keeps its size
    Frame();
    ASSERT_EQ(ui().drawList().quads.size(), 2u);
    EXPECT_EQ(ui().drawList().quads[0].texture, kWhiteTexture);
    EXPECT_EQ(img.rectTransform().sizeDelta(), glm::vec2(50, 50));
    EXPECT_EQ(log.Count("does-not-exist"), 1u);
}

TEST_F(ImageTest, NativeSizeAndPreservedAspect) {
    Image& img = ImageBox("img", nullptr, {0.5f, 0.5f}, {0, 0}, {10, 10});
    img.SetSprite(MakeSprite(200, 100));
    img.SetNativeSize();
    EXPECT_EQ(img.rectTransform().sizeDelta(), glm::vec2(200, 100));
    img.rectTransform().SetSizeDelta({400, 400});
    img.SetPreserveAspect(true);
    Frame();
    ASSERT_EQ(ui().drawList().quads.size(), 1u);
    glm::vec2 lo = ui().drawList().quads[0].min(), hi = ui().drawList().quads[0].max();
    // A 200x100 picture is twice as wide as high. In a 400x400 box the width is the limit, so it
    // is drawn 400 wide and 200 high.
    EXPECT_NEAR(hi.x - lo.x, 400, 1e-3f);
    EXPECT_NEAR(hi.y - lo.y, 200, 1e-3f);
    EXPECT_NEAR((lo.y + hi.y) * 0.5f, 960, 1e-3f);  // centred on the pivot
}

TEST_F(ImageTest, SlicedKeepsTheBordersAtTheirSize) {
    Image& img = ImageBox("img", nullptr, {0, 0}, {0, 0}, {300, 100});
    img.SetSprite(MakeSprite(30, 30, {10, 10, 10, 10}));
    img.SetType(Image::Type::Sliced);
    Frame();
    const DrawList& dl = ui().drawList();
    ASSERT_EQ(dl.quads.size(), 9u);
    EXPECT_EQ(dl.quads[0].min(), glm::vec2(0, 0));
    EXPECT_EQ(dl.quads[0].max(), glm::vec2(10, 10));  // a corner stays 10x10
    // The fifth of nine quads is the middle: 300 - 2 * 10 = 280 wide and 100 - 2 * 10 = 80 high.
    EXPECT_EQ(dl.quads[4].max() - dl.quads[4].min(), glm::vec2(280, 80));
    EXPECT_NEAR(TotalArea(dl), 300 * 100, 1e-2f);
    // Smaller than its borders: the borders shrink together, nothing turns inside out.
    img.rectTransform().SetSizeDelta({10, 4});
    Frame();
    // The box is now 10x4, so 40 in all. Area ignores the winding, so pieces turned inside out
    // would add to the total, not cancel.
    EXPECT_NEAR(TotalArea(ui().drawList()), 40, 1e-3f);
    img.SetFillCenter(false);
    img.rectTransform().SetSizeDelta({300, 100});
    Frame();
    EXPECT_EQ(ui().drawList().quads.size(), 8u);
}

struct FillCase {
    const char* name;
    Image::FillMethod method;
    // Its meaning depends on the method: the cases use 0 for left and 1 for right when horizontal,
    // 0 for bottom and 1 for top when vertical, and 0 for bottom and 2 for top when radial.
    int origin;
    bool clockwise;
    float amount;
    glm::vec2 inside, outside;  // points (in the 200x200 box at 0,0) drawn and not drawn
};

class ImageFill : public ImageTest, public ::testing::WithParamInterface<FillCase> {};

bool Covered(const DrawList& dl, glm::vec2 p) {
    for (const auto& q : dl.quads) {
        // Barycentric test over both triangles.
        auto inTri = [&](glm::vec2 a, glm::vec2 b, glm::vec2 c) {
            float d = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
            // Three corners on a line, as when a quad holds a single triangle: there is no area to
            // be in, and the division below would be by about zero.
            if (std::abs(d) < 1e-9f) return false;
            float l1 = ((b.y - c.y) * (p.x - c.x) + (c.x - b.x) * (p.y - c.y)) / d;
            float l2 = ((c.y - a.y) * (p.x - c.x) + (a.x - c.x) * (p.y - c.y)) / d;
            // The two weights belong to a and b, and c has the rest, 1 - l1 - l2. A point is
            // inside when none of the three is negative, so points on an edge count as covered.
            return l1 >= 0 && l2 >= 0 && l1 + l2 <= 1;
        };
        // The quad is split along the diagonal from corner 0 to corner 2.
        if (inTri(q.pos[0], q.pos[1], q.pos[2]) || inTri(q.pos[0], q.pos[2], q.pos[3])) return true;
    }
    return false;
}

TEST_P(ImageFill, CoversTheFilledShare) {
    const FillCase& k = GetParam();
    Image& img = ImageBox("img", nullptr, {0, 0}, {0, 0}, {200, 200});
    img.SetType(Image::Type::Filled);
    img.SetFillMethod(k.method);
    img.SetFillOrigin(k.origin);
    img.SetFillClockwise(k.clockwise);
    img.SetFillAmount(k.amount);
    Frame();
    const DrawList& dl = ui().drawList();
    // A radial sweep covers area in proportion to its angle only at whole eighths (the
    // corners); linear fills always do.
    bool wholeEighths = std::abs(k.amount * 8 - std::round(k.amount * 8)) < 1e-4f;
    // 0.25 * 8 = 2 and 0.125 * 8 = 1 are whole, so their areas are compared. 0.9 * 8 = 7.2 is not,
    // and that case is judged by its points alone.
    if (k.method != Image::FillMethod::Radial360 || wholeEighths) {
        EXPECT_NEAR(TotalArea(dl), 200 * 200 * k.amount, 200 * 200 * 1e-4f) << k.name;
    }
    // With nothing filled no point can be inside, so the "empty" case's inside point is a filler
    // and is skipped.
    if (k.amount > 0) {
        EXPECT_TRUE(Covered(dl, k.inside)) << k.name;
    }
    EXPECT_FALSE(Covered(dl, k.outside)) << k.name;
    for (const auto& q : dl.quads) {
        // Texture coordinates follow positions: u = x / width, v = 1 - y / height.
        for (int i = 0; i < 4; ++i) {
            // The box sits at the origin and is 200 wide, so a position divided by 200 is its
            // share of the picture. This shows that filling cuts the picture off and does not
            // squeeze it into the filled part.
            EXPECT_NEAR(q.uv[size_t(i)].x, q.pos[size_t(i)].x / 200, 1e-4f) << k.name;
            EXPECT_NEAR(q.uv[size_t(i)].y, 1 - q.pos[size_t(i)].y / 200, 1e-4f) << k.name;
        }
    }
}

// In "radial_most" the sweep goes from the bottom up the left side and round, leaving the last 36
// degrees open just right of straight down. The point (110, 10) lies about 6 degrees into that
// gap. Case names become test names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageFill,
    ::testing::Values(
        FillCase{"horizontal_left", Image::FillMethod::Horizontal, 0, true, 0.25f, {10, 100}, {60, 100}},
        FillCase{"horizontal_right", Image::FillMethod::Horizontal, 1, true, 0.25f, {190, 100}, {140, 100}},
        FillCase{"vertical_bottom", Image::FillMethod::Vertical, 0, true, 0.5f, {100, 90}, {100, 110}},
        FillCase{"vertical_top", Image::FillMethod::Vertical, 1, true, 0.75f, {100, 60}, {100, 40}},
        // From the bottom, clockwise: the first quarter is the lower-left quadrant.
        FillCase{"radial_quarter_cw", Image::FillMethod::Radial360, 0, true, 0.25f, {50, 50}, {150, 50}},
        FillCase{"radial_quarter_ccw", Image::FillMethod::Radial360, 0, false, 0.25f, {150, 50}, {50, 50}},
        FillCase{"radial_eighth_top", Image::FillMethod::Radial360, 2, true, 0.125f, {150, 190}, {50, 190}},
        FillCase{"radial_most", Image::FillMethod::Radial360, 0, true, 0.9f, {150, 50}, {110, 10}},
        FillCase{"full", Image::FillMethod::Radial360, 0, true, 1.0f, {199, 1}, {201, 100}},
        FillCase{"empty", Image::FillMethod::Horizontal, 0, true, 0.0f, {-1, -1}, {100, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ImageTest, FillAmountStaysInRange) {
    Image& img = ImageBox("img", nullptr, {0, 0}, {0, 0}, {10, 10});
    // NaN needs care of its own: comparisons with it are false, so a plain clamp would let it
    // through. It has to come out as 0.
    const float in[] = {-1, 0.3f, 2, NAN};
    const float out[] = {0, 0.3f, 1, 0};
    for (int i = 0; i < 4; ++i) {
        img.SetFillAmount(in[i]);
        EXPECT_FLOAT_EQ(img.fillAmount(), out[i]);
    }
}

TEST_F(ImageTest, QuadsAreRebuiltOnlyWhenSomethingChanged) {
    Image& img = ImageBox("img", nullptr, {0, 0}, {0, 0}, {10, 10});
    img.SetType(Image::Type::Filled);
    Frame();
    // The address of the first quad is kept, not its contents: the same address after a second
    // frame is the sign that the list was left as it was.
    const DrawQuad* first = &img.Quads(PopulateContext{world, 1}, img.rectTransform().rect())[0];
    Frame();
    EXPECT_EQ(&img.Quads(PopulateContext{world, 1}, img.rectTransform().rect())[0], first);
    img.SetFillAmount(0.5f);
    Frame();
    // Half of a box 10 wide ends at x = 5, so the changed amount did reach the draw list in the
    // next frame.
    EXPECT_NEAR(ui().drawList().quads[0].max().x, 5, 1e-4f);
}

}  // namespace
}  // namespace engine
