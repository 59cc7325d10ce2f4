// The bucket bar in the real game scene: order and counts when a part becomes current, the
// automatic moves to the next colour, presses on bucket buttons through the event system, the
// looks of the marbles, and the bar's width.
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "game/gameplay/color_bucket_controller.h"
#include "game/gameplay/item_color_bucket.h"
#include "game/model/part_the_model.h"
#include "tests/game/gameplay/session_scene.h"

namespace game::test {
namespace {

// Part 0: colour 2 four times, 5 once, 9 seven times; later parts bring 1, 3, 4.
ModelTemplate TwoFiveNine() {
    return MakeGridModel("Car", {GridPart{{{2, 2, 5, 9, 2, 9}, {9, 9, 2, 9, 9, 9}}}, GridPart{{{1, 3}}}, GridPart{{{4}}}});
}

// A model whose parts together use `colours` colour numbers (1..colours).
ModelTemplate Colours(int colours) {
    std::vector<int> row;
    for (int c = 1; c <= colours; ++c) row.push_back(c);
    return MakeGridModel("Tank", {GridPart{{row}}});
}

class BucketBar : public ::testing::Test {
protected:
    BucketBar() {
        scene.Open(TypeModel::Car);
        scene.Run(1.0);
    }
    ColorBucketController& bar() { return *scene.objects.bucketBar.Get(); }
    ItemColorBucket& bucket(int n) { return *bar().Bucket(n); }
    int Selected() {
        ItemColorBucket* b = scene.session().SelectedBucket();
        return b ? b->Number : -1;
    }
    // The colours of the buckets shown, in the bar's order.
    std::vector<int> Order() {
        std::vector<std::pair<int, int>> shown;
        for (auto& h : bar().ColorBucket)
            if (ItemColorBucket* b = h.Get(); b && b->gameObject().activeSelf())
                shown.push_back({b->transform().GetSiblingIndex(), b->Number});
        std::sort(shown.begin(), shown.end());
        std::vector<int> out;
        for (auto& [i, n] : shown) out.push_back(n);
        return out;
    }
    void Throw() {
        auto& s = scene.session();
        s.StartRoutine(s.FillColorAuto(true));
        scene.Run(0.05);
    }
    void TapBucket(int n) {
        auto& rt = engine::RectTransform::Of(bucket(n).gameObject());
        auto corners = rt.CanvasCorners();
        glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
        glm::vec2 screen = scene.objects.bucketBar->gameObject().GetComponentInParent<engine::Canvas>()->CanvasToScreen(centre);
        scene.Down(0, screen);
        scene.world.Tick(SessionScene::kStep);
        scene.Up(0, screen);
        scene.world.Tick(SessionScene::kStep);
    }

    SessionScene scene{{{TypeModel::Car, TwoFiveNine()}, {TypeModel::Tank, Colours(7)}}};
};

TEST_F(BucketBar, ThePartsColoursComeFirstLowestSelectedAndTheBarMovesOnAsCountsRunOut) {
    std::vector<int> order = Order();
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 3), (std::vector<int>{9, 5, 2}));
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(bucket(2).Quantity, 4);
    EXPECT_EQ(bucket(5).Quantity, 1);
    EXPECT_EQ(bucket(9).Quantity, 7);
    EXPECT_NEAR(bucket(2).transform().localScale().x, ItemColorBucket::kSelectedScale, 1e-3f);
    // Colours of later parts are shown without counts.
    EXPECT_TRUE(bucket(1).gameObject().activeSelf());
    EXPECT_EQ(bucket(1).Quantity, 0);

    for (int i = 0; i < 3; ++i) Throw();
    EXPECT_EQ(Selected(), 2);
    Throw();
    EXPECT_EQ(Selected(), 5);
    Throw();
    EXPECT_EQ(Selected(), 9);
    scene.Run(1.0);
    EXPECT_NEAR(bucket(2).transform().localScale().x, 1.0f, 1e-3f);
}

TEST_F(BucketBar, SelectingABucketLightsItsMarblesAndDimsTheRest) {
    TapBucket(9);
    ASSERT_EQ(Selected(), 9);
    PartTheModel& part = *scene.model().Part(0);
    for (const Marbles& m : part.MarblesList)
        EXPECT_EQ(m.material(), m.Number == 9 ? part.looks().white : part.looks().black) << m.Id;
}

TEST_F(BucketBar, ABucketWithNothingLeftIgnoresThePress) {
    engine::LogCapture log;
    TapBucket(1);  // a colour of a later part
    EXPECT_EQ(Selected(), 2);
    EXPECT_TRUE(log.Contains("Csai naty ko click dc"));
}

TEST_F(BucketBar, SevenBucketsFillTheScreenWidthAndEightTakeTheirOwn) {
    // The car shows colours 1..5 and 9: six buckets.
    EXPECT_FALSE(bar().preferredWidth);
    EXPECT_EQ(bar().contentSizeFitter->horizontalFit, engine::ContentSizeFitter::FitMode::Unconstrained);
    scene.Close();
    scene.Open(TypeModel::Tank);
    scene.Run(0.5);
    EXPECT_EQ(bar().ActiveCount(), 7);
    EXPECT_FALSE(bar().preferredWidth);
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(bar().contentSizeFitter->gameObject()).sizeDelta().x, 1080.0f);
}

TEST(BucketBarWidth, EightBucketsTakeTheirPreferredWidth) {
    SessionScene scene({{TypeModel::Car, Colours(8)}});
    scene.Open(TypeModel::Car);
    scene.Run(0.5);
    ColorBucketController& bar = *scene.objects.bucketBar.Get();
    EXPECT_EQ(bar.ActiveCount(), 8);
    EXPECT_TRUE(bar.preferredWidth);
    EXPECT_EQ(bar.contentSizeFitter->horizontalFit, engine::ContentSizeFitter::FitMode::PreferredSize);
    EXPECT_GT(engine::RectTransform::Of(bar.contentSizeFitter->gameObject()).rect().size.x, 1080.0f);
}

TEST(BucketBarWidth, EveryOneOfEightBucketsFitsInTheRowEvenWhenGrown) {
    SessionScene scene({{TypeModel::Car, Colours(8)}});
    scene.Open(TypeModel::Car);
    scene.Run(0.5);
    ColorBucketController& bar = *scene.objects.bucketBar.Get();
    ASSERT_EQ(bar.ActiveCount(), 8);
    auto row = engine::RectTransform::Of(bar.contentSizeFitter->gameObject()).CanvasCorners();
    // The strip scrolls as far as the row reaches: each bucket, at its selected size and with
    // a little air, must lie inside the row, or it is cut or out of reach.
    const float half = 150.0f * ItemColorBucket::kSelectedScale * 0.5f;
    const float air = 8.0f;
    for (auto& h : bar.ColorBucket) {
        ItemColorBucket* b = h.Get();
        if (!b || !b->gameObject().activeSelf()) continue;
        auto c = engine::RectTransform::Of(b->gameObject()).CanvasCorners();
        float centre = (c[0].x + c[2].x) * 0.5f;
        EXPECT_GE(centre - half, row[0].x + air) << b->gameObject().name();
        EXPECT_LE(centre + half, row[2].x - air) << b->gameObject().name();
    }
}

}  // namespace
}  // namespace game::test
