/*
 * Checks where layout groups put their children and what size they give them. A test builds a
 * panel with children through the fixture, adds a group and sets its fields, then runs a frame,
 * and the arranged rectangles are read back in canvas coordinates. Positions are bottom-left
 * corners with y going up, so in a panel reaching from (100, 100) to (600, 400) a list from the
 * top counts down from 400. Nothing is arranged until Frame() runs, so a change to a field or
 * child has to be followed by one before its effect is read.
 */
#include "engine/ui/layout_group.h"

#include "engine/ui/image.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"

namespace engine {
namespace {

class LayoutGroupTest : public UiFixture {
protected:
    // A 500x300 panel whose bottom-left corner is at (100, 100).
    GameObject& Panel() { return Box("panel", nullptr, {0, 0}, {100, 100}, {500, 300}); }
    // Anchored to the middle of the parent, so a child that no group moves stays centred there.
    // That is how a test can tell an ignored child from an arranged one.
    RectTransform& Child(GameObject& parent, glm::vec2 size, const std::string& name = "c") {
        return *Box(name, &parent.transform(), {0.5f, 0.5f}, {0, 0}, size).GetComponent<RectTransform>();
    }
    glm::vec2 Min(RectTransform& rt) { return rt.CanvasCorners()[0]; }
    // Corner 2 is the one opposite corner 0, so the difference is the width and height as laid
    // out, whatever the child's own size setting says.
    glm::vec2 Size(RectTransform& rt) { return rt.CanvasCorners()[2] - rt.CanvasCorners()[0]; }
};

TEST_F(LayoutGroupTest, VerticalStacksTopDownWithPaddingAndSpacing) {
    GameObject& p = Panel();
    auto& g = p.AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom, as the positions and the preferred size below show.
    g.padding = {10, 20, 30, 40};
    g.spacing = 5;
    RectTransform& a = Child(p, {100, 50});
    RectTransform& b = Child(p, {80, 60});
    Frame();
    // Top edge at 400, minus padding 30: a spans 370..320, b 315..255; left edge 110.
    EXPECT_EQ(Min(a), glm::vec2(110, 320));
    EXPECT_EQ(Min(b), glm::vec2(110, 255));
    EXPECT_EQ(Size(b), glm::vec2(80, 60));
    // Across, the widest child counts: 10 + 20 + 100 = 130. Down, the heights add up with one gap
    // for two children: 185.
    EXPECT_EQ(g.PreferredSize(*p.GetComponent<RectTransform>()), glm::vec2(10 + 20 + 100, 30 + 40 + 50 + 5 + 60));
}

TEST_F(LayoutGroupTest, HorizontalAlignsAndSkipsInactiveOrIgnoredChildren) {
    GameObject& p = Panel();
    auto& g = p.AddComponent<HorizontalLayoutGroup>();
    g.spacing = 10;
    g.childAlignment = TextAnchor::MiddleCenter;
    RectTransform& a = Child(p, {100, 50});
    RectTransform& hidden = Child(p, {100, 50});
    RectTransform& b = Child(p, {100, 100});
    RectTransform& free = Child(p, {10, 10});
    hidden.gameObject().SetActive(false);
    free.gameObject().AddComponent<LayoutElement>().ignoreLayout = true;
    Frame();
    // 210 wide in 500: starts at 100 + 145; each child centred on the panel's middle (250).
    EXPECT_EQ(Min(a), glm::vec2(245, 225));
    // The hidden child takes up neither room nor a gap: 245 + 100 + 10 = 355.
    EXPECT_EQ(Min(b), glm::vec2(355, 200));
    // The panel's middle is (350, 250), and half of 10 is taken off each way.
    EXPECT_EQ(Min(free), glm::vec2(345, 245));  // left where it was placed
    hidden.gameObject().SetActive(true);
    Frame();
    // Three children and two gaps now make 320, so the row starts (500 - 320) / 2 = 90 in from the
    // left edge, at 190.
    EXPECT_EQ(Min(a), glm::vec2(190, 225));
    EXPECT_EQ(Min(hidden), glm::vec2(300, 225));
}

TEST_F(LayoutGroupTest, ControlledSizesAndExpansion) {
    GameObject& p = Panel();
    auto& g = p.AddComponent<HorizontalLayoutGroup>();
    g.childControlWidth = true;
    g.childControlHeight = true;
    g.childForceExpandHeight = true;
    RectTransform& a = Child(p, {10, 10});
    RectTransform& b = Child(p, {10, 10});
    auto& ea = a.gameObject().AddComponent<LayoutElement>();
    ea.preferredWidth = 100;
    auto& eb = b.gameObject().AddComponent<LayoutElement>();
    eb.preferredWidth = 50;
    eb.flexibleWidth = 1;
    Frame();
    EXPECT_EQ(Size(a), glm::vec2(100, 300));
    // The second child alone is flexible, so it gets its preferred 50 and all 350 that are left
    // over. The height of 300 comes from the forced expansion.
    EXPECT_EQ(Size(b), glm::vec2(400, 300));  // takes the spare room
    // Spreading without controlling sizes keeps sizes and spaces the children out.
    g.childControlWidth = false;
    g.childForceExpandWidth = true;
    // The earlier pass controlled the widths, so both children are given a known size again before
    // the group stops doing so.
    a.SetSizeDelta({100, 10});
    b.SetSizeDelta({100, 10});
    Frame();
    EXPECT_EQ(Size(a).x, 100);
    // 500 - 2 * 100 leaves 300, or 150 more for each child's slot of 250. A child 100 wide sits in
    // the middle of its slot, with 75 on either side.
    EXPECT_EQ(Min(a).x, 100 + 75);
    EXPECT_EQ(Min(b).x, 100 + 250 + 75);
}

struct GridCase {
    const char* name;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    GridLayoutGroup::Constraint constraint;
    int count;
    // Columns first, then rows, for the five children the test adds.
    glm::ivec2 expectGrid;
    glm::vec2 expectThirdMin;  // where child 2 (0-based) lands
};

class GridLayout : public LayoutGroupTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridLayout, PlacesCells) {
    const GridCase& k = GetParam();
    GameObject& p = Panel();
    auto& g = p.AddComponent<GridLayoutGroup>();
    g.cellSize = {100, 100};
    g.spacing = {10, 10};
    g.startCorner = k.corner;
    g.startAxis = k.axis;
    g.constraint = k.constraint;
    g.constraintCount = k.count;
    std::vector<RectTransform*> kids;
    // The children start at 1x1, so the 100x100 measured below can only come from the group's cell
    // size.
    for (int i = 0; i < 5; ++i) kids.push_back(&Child(p, {1, 1}));
    Frame();
    EXPECT_EQ(g.GridSize(*p.GetComponent<RectTransform>(), 5), k.expectGrid) << k.name;
    EXPECT_EQ(Min(*kids[2]), k.expectThirdMin) << k.name;
    EXPECT_EQ(Size(*kids[2]), glm::vec2(100, 100)) << k.name;
}

using C = GridLayoutGroup::Corner;
using A = GridLayoutGroup::Axis;
using K = GridLayoutGroup::Constraint;
// A step from cell to cell is 100 + 10 = 110. In "flexible" the third child is in column 2 of the
// top row: x = 100 + 220 = 320, y = 400 - 100 = 300. With two columns it opens the second row, at
// y = 190. From the lower right it is in the right column of the second row from below; three rows
// take 320, so they reach from 400 down to 80, and that row is at 190.
INSTANTIATE_TEST_SUITE_P(
    Cases, GridLayout,
    ::testing::Values(
        // 500 wide fits 4 columns of 100 with 10 between: rows of 4, then 1.
        GridCase{"flexible", C::UpperLeft, A::Horizontal, K::Flexible, 0, {4, 2}, {320, 300}},
        GridCase{"two_columns", C::UpperLeft, A::Horizontal, K::FixedColumnCount, 2, {2, 3}, {100, 190}},
        GridCase{"two_rows_vertical", C::UpperLeft, A::Vertical, K::FixedRowCount, 2, {3, 2}, {210, 300}},
        GridCase{"from_lower_right", C::LowerRight, A::Horizontal, K::FixedColumnCount, 2, {2, 3}, {210, 190}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LayoutGroupTest, FitterSizesContentToItsChildren) {
    GameObject& p = Panel();
    auto& g = p.AddComponent<VerticalLayoutGroup>();
    g.spacing = 10;
    auto& f = p.AddComponent<ContentSizeFitter>();
    f.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    for (int i = 0; i < 4; ++i) Child(p, {100, 50});
    Frame();
    RectTransform& rt = *p.GetComponent<RectTransform>();
    // The width stays at 500 because the fitter is set for the vertical direction alone. The
    // height becomes 230 in place of the panel's 300.
    EXPECT_EQ(Size(rt), glm::vec2(500, 4 * 50 + 3 * 10));
    Child(p, {100, 50});
    Frame();
    EXPECT_EQ(Size(rt).y, 5 * 50 + 4 * 10);
    // A text sized by its own fitter grows with its words.
    GameObject& label = Box("label", nullptr, {0, 0}, {0, 0}, {10, 10});
    auto& t = label.AddComponent<Text>();
    t.SetText("Hello");
    // Without wrapping the words stay on one line, so the text's preferred width is free to grow.
    t.SetHorizontalOverflow(Text::HorizontalWrap::Overflow);
    auto& lf = label.AddComponent<ContentSizeFitter>();
    lf.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    Frame();
    float w = Size(*label.GetComponent<RectTransform>()).x;
    EXPECT_NEAR(w, t.PreferredSize(world).x, 1e-3f);
    t.SetText("Hello again");
    Frame();
    // Eleven characters against five: the factor of 1.5 leaves room for letters of different
    // widths.
    EXPECT_GT(Size(*label.GetComponent<RectTransform>()).x, w * 1.5f);
}

TEST_F(LayoutGroupTest, ChildrenItLeavesAloneCountAtTheirOwnSizeNotTheirPictures) {
    // Buckets of 150 showing a 128 px picture: the row must be as long as the buckets it lays
    // out, or a list scrolling it can never reach the last ones.
    GameObject& p = Panel();
    auto& g = p.AddComponent<HorizontalLayoutGroup>();
    g.padding = {10, 10, 0, 0};
    g.spacing = 20;
    auto& f = p.AddComponent<ContentSizeFitter>();
    f.horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    Sprite picture;
    // A size is all the layout needs from the sprite here; no picture is loaded.
    picture.size = {128, 128};
    for (int i = 0; i < 8; ++i) Child(p, {150, 150}, "b" + std::to_string(i)).gameObject().AddComponent<Image>().SetSprite(picture);
    Frame();
    // Eight children of 150 with seven gaps of 20 and both paddings make 1360. Counted at the
    // picture's 128 it would be 1184, which is the sum expected further down once the group
    // controls the widths.
    EXPECT_EQ(Size(*p.GetComponent<RectTransform>()).x, 10 + 8 * 150 + 7 * 20 + 10);
    // A group that sizes its children still asks the picture.
    g.childControlWidth = true;
    Frame();
    EXPECT_EQ(Size(*p.GetComponent<RectTransform>()).x, 10 + 8 * 128 + 7 * 20 + 10);
}

TEST_F(LayoutGroupTest, ArrangesOnlyWhenSomethingChanged) {
    GameObject& p = Panel();
    auto& g = p.AddComponent<VerticalLayoutGroup>();
    std::vector<RectTransform*> kids;
    for (int i = 0; i < 10; ++i) kids.push_back(&Child(p, {100, 20}));
    Frame();
    // The count after the first frame is the base; the checks below allow one more for each change
    // and none for an idle frame.
    uint64_t n = g.arrangeCount();
    Frame();
    Frame();
    EXPECT_EQ(g.arrangeCount(), n);
    EXPECT_EQ(ui().stats().rectsComputed, 0);
    kids[3]->SetSizeDelta({100, 40});  // a child grew
    Frame();
    EXPECT_EQ(g.arrangeCount(), n + 1);
    // Three children of 20 and the grown one of 40 lie above, so this one's top is at 300 and its
    // bottom at 280.
    EXPECT_EQ(Min(*kids[4]).y, 400 - 20 * 3 - 40 - 20);
    Frame();
    EXPECT_EQ(g.arrangeCount(), n + 1);
    g.spacing = 3;  // a setting changed
    Frame();
    EXPECT_EQ(g.arrangeCount(), n + 2);
    // The pointer in kids[0] must not be used after this; the test goes on with kids[1], which
    // moves up to the top place at 400 - 20 = 380.
    world.Destroy(kids[0]->gameObject());  // a child went away
    Frame();
    Frame();
    EXPECT_EQ(Min(*kids[1]).y, 400 - 20);
}

}  // namespace
}  // namespace engine
