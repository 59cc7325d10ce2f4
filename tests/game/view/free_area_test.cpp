#include "game/view/free_area.h"

#include <gtest/gtest.h>

namespace game {
namespace {

bool Overlaps(const ViewRect& a, const ViewRect& b) {
    return a.lo.x < b.hi.x && b.lo.x < a.hi.x && a.lo.y < b.hi.y && b.lo.y < a.hi.y;
}

// Whatever its shape, the part lands clear of every control, above the floor, inside the view,
// centred across it, and as large as the room lets it be on one side or the other.
TEST(FreeArea, EveryShapeLandsClearOfTheControlsAndAsLargeAsTheRoomLets) {
    const FreeArea area = FreeArea::Default();
    for (float w : {0.01f, 0.1f, 0.5f, 1.0f, 3.0f}) {
        for (float h : {0.01f, 0.1f, 0.5f, 1.0f, 3.0f}) {
            SCOPED_TRACE(testing::Message() << w << " x " << h);
            const std::optional<ViewRect> r = area.Fit({w, h});
            ASSERT_TRUE(r);
            EXPECT_NEAR(r->size().x / r->size().y, w / h, 1e-3f * w / h) << "keeps its shape";
            EXPECT_NEAR(r->centre().x, 0.5f, 1e-5f);
            EXPECT_GE(r->lo.y, area.floor);
            EXPECT_GE(r->lo.x, 0.0f);
            EXPECT_LE(r->hi.x, 1.0f);
            EXPECT_LE(r->hi.y, 1.0f);
            for (const ViewRect& c : area.controls) EXPECT_FALSE(Overlaps(*r, c));
            // Grown by a tenth beyond what it takes of the clear room, it would meet something.
            const glm::vec2 grown = r->size() / area.fill * 1.1f + glm::vec2(2 * area.margin);
            const ViewRect bigger{r->centre() - grown * 0.5f, r->centre() + grown * 0.5f};
            bool meets = bigger.lo.y < area.floor || bigger.lo.x < 0 || bigger.hi.x > 1 || bigger.hi.y > 1;
            for (const ViewRect& c : area.controls) meets = meets || Overlaps(bigger, c);
            EXPECT_TRUE(meets) << "not as large as it could be";
        }
    }
}

// A long flat part takes the whole width low down, under the column of buttons at the side;
// a tall one stands between the columns, up to the top controls.
TEST(FreeArea, WidePartsGoUnderTheSideColumnAndTallOnesBetweenTheColumns) {
    const FreeArea area = FreeArea::Default();
    const std::optional<ViewRect> wide = area.Fit({1.0f, 0.02f});
    ASSERT_TRUE(wide);
    EXPECT_GT(wide->size().x, 0.85f);
    EXPECT_LT(wide->hi.y, 0.44f) << "below the right-hand column";
    const std::optional<ViewRect> tall = area.Fit({0.05f, 1.0f});
    ASSERT_TRUE(tall);
    EXPECT_GT(tall->size().y, 0.55f) << "most of the height between the tray and the top controls";
    EXPECT_LT(tall->hi.y, 0.87f);
    EXPECT_NEAR(tall->centre().y, 0.5f, 0.02f) << "as near the middle as the tray lets it be";
}

// A small part is not pushed into a corner: with room around it, it sits in the middle of the
// view, so the pinch, which zooms about the middle, zooms about it.
TEST(FreeArea, WithRoomToSpareThePartSitsInTheMiddleOfTheView) {
    FreeArea area;
    area.floor = 0.2f;
    const std::optional<ViewRect> r = area.Fit({1.0f, 0.3f});
    ASSERT_TRUE(r);
    EXPECT_NEAR(r->centre().y, 0.5f, 1e-5f);
    EXPECT_NEAR(r->size().x, (1.0f - 2 * area.margin) * area.fill, 1e-3f);
}

TEST(FreeArea, AFlatPartSitsALittleBelowTheMiddleSoItsTopShows) {
    FreeArea area;
    area.floor = 0.2f;
    const std::optional<ViewRect> rails = area.Fit({1.0f, 0.05f});
    ASSERT_TRUE(rails);
    EXPECT_LT(rails->centre().y, 0.45f);
    EXPECT_GT(rails->lo.y, area.floor);
}

TEST(FreeArea, NothingWhenNoRoomIsLeftOrTheShapeIsEmpty) {
    FreeArea full;
    full.controls = {{{0.0f, 0.0f}, {1.0f, 1.0f}}};
    EXPECT_FALSE(full.Fit({1.0f, 1.0f}));
    FreeArea floorAtTop;
    floorAtTop.floor = 1.0f;
    EXPECT_FALSE(floorAtTop.Fit({1.0f, 1.0f}));
    EXPECT_FALSE(FreeArea::Default().Fit({0.0f, 1.0f}));
    EXPECT_FALSE(FreeArea::Default().Fit({1.0f, -1.0f}));
}

}  // namespace
}  // namespace game
