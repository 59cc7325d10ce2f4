// How a marble looks: its colour number, its glow, and the sparkles around it.
#include "tests/e2e/gl_render_window.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/particles.h"

namespace engine::gl_checks {
namespace {

// Pixels in the middle of a sphere of radius `r` at the origin (within 0.45 r of its centre)
// that are darker in `labelled` than in `plain` by more than a shade (`lighter`: lighter).
int DarkerInTheMiddle(const FrameImage& plain, const FrameImage& labelled, Camera& cam, float r, bool lighter = false) {
    glm::vec3 c = cam.WorldToScreenPoint({0, 0, -r});
    glm::vec3 e = cam.WorldToScreenPoint({r * 0.45f, 0, -r});
    int reach = std::max(1, int(std::abs(e.x - c.x)));
    int darker = 0;
    for (int y = -reach; y <= reach; ++y)
        for (int x = -reach; x <= reach; ++x) {
            if (x * x + y * y > reach * reach) continue;
            int px = int(c.x) + x, row = plain.height - 1 - (int(c.y) + y);
            size_t at = (size_t(row) * size_t(plain.width) + size_t(px)) * 4;
            int a = plain.rgba[at] + plain.rgba[at + 1] + plain.rgba[at + 2];
            int b = labelled.rgba[at] + labelled.rgba[at + 1] + labelled.rgba[at + 2];
            darker += lighter ? b > a + 90 : b < a - 90;
        }
    return darker;
}

// The light colour most number checks are made on.
constexpr glm::vec4 kCream{0.97f, 0.9f, 0.7f, 1};

// Adds a look of `colour` that shows `label` (0: no number).
uint16_t AddLook(SphereMaterials& mats, glm::vec4 colour, int label) {
    SphereMaterial m{colour, 0.0f};
    m.label = label;
    return mats.Add(m);
}

TEST_F(GlRenderTest, ALabelledSphereShowsItsNumberAndASmallOneFadesItOut) {
    auto& mats = world.Get<SphereMaterials>();
    auto look = [&](glm::vec4 colour, int label) { return AddLook(mats, colour, label); };
    const uint16_t plain = look(kCream, 0), seven = look(kCream, 7), twelve = look(kCream, 12);
    // On a dark marble the digits are white.
    const glm::vec4 navy{0.1f, 0.12f, 0.35f, 1};
    const uint16_t plainDark = look(navy, 0), sevenDark = look(navy, 7), twelveDark = look(navy, 12);
    struct Case {
        const char* what;
        float radius;  // 1: about 300 pixels across, 0.067 about 20, 0.027 about 8
        uint16_t plain, material;
        bool inked;
        bool white;  // the ink is lighter than the marble
    } cases[] = {
        {"7, large", 1.0f, plain, seven, true, false},
        {"12, large", 1.0f, plain, twelve, true, false},
        {"7, 20 px", 0.067f, plain, seven, true, false},
        {"7, 8 px: faded out", 0.027f, plain, seven, false, false},
        {"7 on a dark marble, large", 1.0f, plainDark, sevenDark, true, true},
        {"12 on a dark marble, 20 px", 0.067f, plainDark, twelveDark, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameImage pictures[2];
        for (int k = 0; k < 2; ++k) {
            auto& b = AddBatch({Sphere({0, 0, 0}, c.radius, k == 0 ? c.plain : c.material)});
            pictures[k] = Draw();
            EXPECT_EQ(stats().sphereDrawCalls, 1);  // one draw call whatever the labels
            world.Destroy(b.gameObject());
        }
        int darker = DarkerInTheMiddle(pictures[0], pictures[1], *cam, c.radius);
        int lighter = DarkerInTheMiddle(pictures[0], pictures[1], *cam, c.radius, true);
        EXPECT_EQ(c.inked && !c.white, darker > 2) << darker;
        EXPECT_EQ(c.inked && c.white, lighter > 2) << lighter;
        if (!c.inked) {
            EXPECT_EQ(darker + lighter, 0);
        }
    }
}

// Which pixels of the middle of a sphere of radius `r` at the origin (within 0.7 r of its
// centre, by rows) are darker in `labelled` than in `plain` by more than a shade.
std::vector<bool> InkInTheMiddle(const FrameImage& plain, const FrameImage& labelled, Camera& cam, float r) {
    glm::vec3 c = cam.WorldToScreenPoint({0, 0, -r});
    glm::vec3 e = cam.WorldToScreenPoint({r * 0.7f, 0, -r});
    int reach = std::max(1, int(std::abs(e.x - c.x)));
    std::vector<bool> ink;
    for (int y = -reach; y <= reach; ++y)
        for (int x = -reach; x <= reach; ++x) {
            size_t at = (size_t(plain.height - 1 - (int(c.y) + y)) * size_t(plain.width) + size_t(int(c.x) + x)) * 4;
            int a = plain.rgba[at] + plain.rgba[at + 1] + plain.rgba[at + 2];
            int b = labelled.rgba[at] + labelled.rgba[at + 1] + labelled.rgba[at + 2];
            ink.push_back(b < a - 90);
        }
    return ink;
}

// Share of the pixels inked in either picture that are inked in only one of them.
double InkDiffers(const std::vector<bool>& a, const std::vector<bool>& b) {
    int either = 0, one = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        either += a[i] || b[i];
        one += a[i] != b[i];
    }
    return either ? double(one) / double(either) : 0.0;
}

// Every number from 1 to 12 is written in ink of its own shape: no two digits are drawn alike,
// and a two-digit number is neither of its digits alone.
TEST_F(GlRenderTest, EachNumberIsWrittenInItsOwnShape) {
    auto& mats = world.Get<SphereMaterials>();
    auto& plainBatch = AddBatch({Sphere({0, 0, 0}, 1.0f, AddLook(mats, kCream, 0))});
    const FrameImage unlabelled = Draw();
    world.Destroy(plainBatch.gameObject());
    std::vector<std::vector<bool>> inks;
    for (int number = 1; number <= 12; ++number) {
        auto& b = AddBatch({Sphere({0, 0, 0}, 1.0f, AddLook(mats, kCream, number))});
        inks.push_back(InkInTheMiddle(unlabelled, Draw(), *cam, 1.0f));
        world.Destroy(b.gameObject());
        EXPECT_GT(std::count(inks.back().begin(), inks.back().end(), true), 500) << number;
    }
    for (size_t i = 0; i < inks.size(); ++i)
        for (size_t j = i + 1; j < inks.size(); ++j)
            EXPECT_GT(InkDiffers(inks[i], inks[j]), 0.1) << i + 1 << " and " << j + 1 << " look alike";
}

// Frames where no number can show are drawn without the numbers' shading: a number just large
// enough to show must still show, wherever its marble sits in its part and however the part is
// scaled, and a picture without any visible number must be the same either way.
TEST_F(GlRenderTest, ANumberShowsFromTheSizeItNeedsWhateverItsPart) {
    auto& mats = world.Get<SphereMaterials>();
    const uint16_t plain = AddLook(mats, kCream, 0), seven = AddLook(mats, kCream, 7);
    // At the origin, 6 units from the eye, a radius of 1 is about 300 pixels across.
    struct Case {
        const char* what;
        float radius;      // world units
        glm::vec3 at;      // the numbered marble, world units
        float partScale;   // the part's scale; its marbles' radii are divided by it
        bool withFarMarbles;  // the part also holds plain marbles far behind
        bool inked;
        bool withNearMarble = false;  // and a large plain marble nearer the eye, off to the side
    } cases[] = {
        {"11.5 px, alone", 0.0385f, {0, 0, 0}, 1.0f, false, true},
        {"11.5 px, off centre", 0.0385f, {0.5f, 0.7f, 0}, 1.0f, false, true},
        {"11.5 px, in a deep part", 0.0385f, {0, 0, 0}, 1.0f, true, true},
        {"11.5 px, in a part scaled 4x", 0.0385f, {0, 0, 0}, 4.0f, true, true},
        {"9 px at the origin, 10.7 px one unit nearer", 0.03f, {0, 0, -1.0f}, 1.0f, false, true},
        {"9 px: no number", 0.03f, {0, 0, 0}, 1.0f, true, false},
        {"9 px beside a large plain marble: no number", 0.03f, {0, 0, 0}, 1.0f, true, false, true},
        {"11.5 px beside a large plain marble", 0.0385f, {0, 0, 0}, 1.0f, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameImage pictures[2];
        for (int k = 0; k < 2; ++k) {
            float local = c.radius / c.partScale;
            std::vector<SphereInstance> spheres{Sphere(c.at / c.partScale, local, k == 0 ? plain : seven)};
            if (c.withFarMarbles) {
                for (int i = 0; i < 80; ++i) spheres.push_back(Sphere(glm::vec3(float(i % 9) - 4.0f, 3.0f, 20.0f) / c.partScale, local, plain));
            }
            if (c.withNearMarble) spheres.push_back(Sphere(glm::vec3(-1.2f, -1.5f, -2.0f) / c.partScale, 0.1f / c.partScale, plain));
            auto& b = AddBatch(std::move(spheres));
            b.transform().SetLocalScale(glm::vec3(c.partScale));
            pictures[k] = Draw();
            // The numbers' shading is used exactly when a number can show.
            EXPECT_EQ(stats().numberedSphereDraws, k == 1 && c.inked ? 1 : 0);
            world.Destroy(b.gameObject());
        }
        int differ = 0;
        for (size_t i = 0; i < pictures[0].rgba.size(); i += 4) {
            int a = pictures[0].rgba[i] + pictures[0].rgba[i + 1] + pictures[0].rgba[i + 2];
            int b = pictures[1].rgba[i] + pictures[1].rgba[i + 1] + pictures[1].rgba[i + 2];
            differ += std::abs(a - b) > 15;
        }
        if (c.inked)
            EXPECT_GT(differ, 1);
        else
            EXPECT_EQ(differ, 0);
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
        Rgb edge = PixelAtWorld({0.85f, -0.3f, -0.43f});
        sums[k] = edge.r + edge.g + edge.b;
        world.Destroy(b.gameObject());
    }
    EXPECT_GT(sums[1], sums[0] + 60);
}

TEST_F(GlRenderTest, SparklesBrightenThePicture) {
    cam->backgroundColor = {0, 0, 0, 1};
    auto& fx = world.CreateObject("fx").AddComponent<Particles>();
    fx.size = 0.5f;
    fx.speed = 0.0f;
    fx.Emit({0, 0, 0}, 3, glm::vec4(1, 0.9f, 0.5f, 1));
    Draw();
    Rgb c = PixelAtWorld({0, 0, 0});
    EXPECT_GT(c.r, 150);
    EXPECT_EQ(stats().particles, 3);
}

}  // namespace
}  // namespace engine::gl_checks
