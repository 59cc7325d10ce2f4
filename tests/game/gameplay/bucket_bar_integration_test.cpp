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
    // Part 0 sets the figures the tests step through: four throws use up colour 2, a fifth uses up
    // the single 5, and the seven 9s are left for last.
    return MakeGridModel("Car", {GridPart{{{2, 2, 5, 9, 2, 9}, {9, 9, 2, 9, 9, 9}}}, GridPart{{{1, 3}}}, GridPart{{{4}}}});
}

// A model whose parts together use `colours` colour numbers (1..colours).
ModelTemplate Colours(int colours) {
    // One part with a single row holding each number once, so the bar should show exactly
    // `colours` buckets, whatever the order of play.
    std::vector<int> row;
    for (int c = 1; c <= colours; ++c) row.push_back(c);
    return MakeGridModel("Tank", {GridPart{{row}}});
}

// The car is already open when a test body starts. The scene member stands last in the class but
// is still built before the constructor body, which uses it.
class BucketBar : public ::testing::Test {
protected:
    BucketBar() {
        scene.Open(TypeModel::Car);
        // One second lets the opening finish, so tests start from a settled bar instead of one
        // still moving.
        scene.Run(1.0);
    }
    ColorBucketController& bar() { return *scene.objects.bucketBar.Get(); }
    // The result is dereferenced unchecked, so n must be a colour the open model has a bucket for.
    ItemColorBucket& bucket(int n) { return *bar().Bucket(n); }
    int Selected() {
        ItemColorBucket* b = scene.session().SelectedBucket();
        return b ? b->Number : -1;
    }
    // The colours of the buckets shown, in the bar's order.
    std::vector<int> Order() {
        // Pairs sort by sibling index first, so the result follows the order in the hierarchy and
        // not the order of the ColorBucket list.
        std::vector<std::pair<int, int>> shown;
        for (auto& h : bar().ColorBucket)
            if (ItemColorBucket* b = h.Get(); b && b->gameObject().activeSelf())
                shown.push_back({b->transform().GetSiblingIndex(), b->Number});
        std::sort(shown.begin(), shown.end());
        std::vector<int> out;
        for (auto& [i, n] : shown) out.push_back(n);
        return out;
    }
    // Makes one automatic throw. The 0.05 s that pass are far shorter than the flight of about
    // half a second, so what tests see afterwards follows from the throw itself, not from the
    // landing.
    void Throw() {
        auto& s = scene.session();
        s.StartRoutine(s.FillColorAuto(true));
        scene.Run(0.05);
    }
    // Presses the bucket the way a finger would: the middle of two opposite corners is turned from
    // canvas to screen coordinates and sent as touch input, so hit testing takes part as well.
    void TapBucket(int n) {
        auto& rt = engine::RectTransform::Of(bucket(n).gameObject());
        auto corners = rt.CanvasCorners();
        glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
        glm::vec2 screen = scene.objects.bucketBar->gameObject().GetComponentInParent<engine::Canvas>()->CanvasToScreen(centre);
        scene.Down(0, screen);
        // Press and release get a tick each; sent within one tick, they would not be seen as a
        // press held over a frame.
        scene.world.Tick(SessionScene::kStep);
        scene.Up(0, screen);
        scene.world.Tick(SessionScene::kStep);
    }

    // Two models, because one test closes the six-colour car and opens the seven-colour tank in
    // the same scene.
    SessionScene scene{{{TypeModel::Car, TwoFiveNine()}, {TypeModel::Tank, Colours(7)}}};
};

TEST_F(BucketBar, ThePartsColoursComeFirstLowestSelectedAndTheBarMovesOnAsCountsRunOut) {
    std::vector<int> order = Order();
    ASSERT_GE(order.size(), 3u);
    // The part's colours stand in falling order, so the selected lowest one, 2, is third and not
    // first.
    EXPECT_EQ(std::vector<int>(order.begin(), order.begin() + 3), (std::vector<int>{9, 5, 2}));
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(bucket(2).Quantity, 4);
    EXPECT_EQ(bucket(5).Quantity, 1);
    EXPECT_EQ(bucket(9).Quantity, 7);
    EXPECT_NEAR(bucket(2).transform().localScale().x, ItemColorBucket::kSelectedScale, 1e-3f);
    // Colours of later parts are shown without counts.
    EXPECT_TRUE(bucket(1).gameObject().activeSelf());
    // Quantity counts the current part alone: colour 1 does occur in the model, yet its bucket
    // reads 0 until its part comes up.
    EXPECT_EQ(bucket(1).Quantity, 0);

    // Three of the four 2s are gone and one is left, so the selection has to stay. The fourth
    // throw empties the bucket and moves it to 5, and the fifth empties 5 and moves it to 9.
    for (int i = 0; i < 3; ++i) Throw();
    EXPECT_EQ(Selected(), 2);
    Throw();
    EXPECT_EQ(Selected(), 5);
    Throw();
    EXPECT_EQ(Selected(), 9);
    // The scale is compared after a wait, since a bucket that has just lost the selection may
    // still be shrinking.
    scene.Run(1.0);
    EXPECT_NEAR(bucket(2).transform().localScale().x, 1.0f, 1e-3f);
}

TEST_F(BucketBar, SelectingABucketLightsItsMarblesAndDimsTheRest) {
    TapBucket(9);
    ASSERT_EQ(Selected(), 9);
    PartTheModel& part = *scene.model().Part(0);
    // Nothing has been thrown, so all twelve marbles are uncoloured: the seven 9s must take the
    // pending look and the other five the black one, including the 2s that were lit before the
    // tap.
    for (const Marbles& m : part.MarblesList)
        EXPECT_EQ(m.material(), m.Number == 9 ? part.looks().Pending(9) : part.looks().black) << m.Id;
}

TEST_F(BucketBar, ABucketWithNothingLeftIgnoresThePress) {
    // The capture has to exist before the tap, or the message logged during it would be missed.
    engine::LogCapture log;
    TapBucket(1);  // a colour of a later part
    EXPECT_EQ(Selected(), 2);
    EXPECT_TRUE(log.Contains("Csai naty ko click dc"));
}

TEST_F(BucketBar, SevenBucketsFillTheScreenWidthAndEightTakeTheirOwn) {
    // The car shows colours 1..5 and 9: six buckets.
    EXPECT_FALSE(bar().preferredWidth);
    // Below eight buckets the fitter must leave the width alone; the six here and the seven
    // further down lie on the same side of that limit.
    EXPECT_EQ(bar().contentSizeFitter->horizontalFit, engine::ContentSizeFitter::FitMode::Unconstrained);
    scene.Close();
    scene.Open(TypeModel::Tank);
    scene.Run(0.5);
    EXPECT_EQ(bar().ActiveCount(), 7);
    EXPECT_FALSE(bar().preferredWidth);
    EXPECT_FLOAT_EQ(engine::RectTransform::Of(bar().contentSizeFitter->gameObject()).sizeDelta().x, 1080.0f);
}

// Builds its own scene, because the fixture opens its fixed car model before a test can choose
// another. Eight is the first count at which the fitter takes over and the row grows past 1080.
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
    // A wrong count stops the test here; with fewer buckets the loop below could pass without
    // having tried the full row.
    ASSERT_EQ(bar.ActiveCount(), 8);
    auto row = engine::RectTransform::Of(bar.contentSizeFitter->gameObject()).CanvasCorners();
    // The strip scrolls as far as the row reaches: each bucket, at its selected size and with
    // a little air, must lie inside the row, or it is cut or out of reach.
    const float half = ItemColorBucket::kSize * ItemColorBucket::kSelectedScale * 0.5f;
    const float air = 8.0f;
    for (auto& h : bar.ColorBucket) {
        ItemColorBucket* b = h.Get();
        if (!b || !b->gameObject().activeSelf()) continue;
        auto c = engine::RectTransform::Of(b->gameObject()).CanvasCorners();
        // The layout supplies the centre and the half width is worked out at selected size, so
        // each bucket is measured as if it were the grown one, although a single bucket is grown
        // at a time.
        float centre = (c[0].x + c[2].x) * 0.5f;
        EXPECT_GE(centre - half, row[0].x + air) << b->gameObject().name();
        EXPECT_LE(centre + half, row[2].x - air) << b->gameObject().name();
    }
}

// Whether the object under the bucket is shown.
bool Shown(SessionScene& scene, engine::ObjectId id) {
    // An id that no longer resolves counts as not shown. activeInHierarchy also takes the parents
    // into account, so an active child of a hidden object is not shown either.
    engine::GameObject* go = scene.world.Resolve(id);
    return go && go->activeInHierarchy();
}

TEST_F(BucketBar, EachBucketShowsWhatIsLeftAndOnlyTheSelectedOneWearsTheRing) {
    struct Expect {
        int colour;
        bool badge;
        std::string count;
        bool ring;
        bool tick;
        bool faded;
    };
    // Compares the face of each listed bucket with its expected row. The trace names the moment
    // and the colour, since the same lines run for all of them.
    auto check = [&](const char* when, std::initializer_list<Expect> cases) {
        for (const Expect& e : cases) {
            ItemColorBucket& b = bucket(e.colour);
            SCOPED_TRACE(std::string(when) + ", colour " + std::to_string(e.colour));
            EXPECT_EQ(Shown(scene, b.face.badge), e.badge);
            // The count is read just when a badge is expected; the text left under a hidden badge
            // does not matter.
            if (e.badge) EXPECT_EQ(b.face.count->text(), e.count);
            EXPECT_EQ(Shown(scene, b.face.ring), e.ring);
            EXPECT_EQ(Shown(scene, b.face.tick), e.tick);
            // Faded means an icon alpha below one half, so the exact shade can change without
            // breaking the test.
            float alpha = b.imgIcon->color().a;
            EXPECT_EQ(alpha < 0.5f, e.faded) << alpha;
        }
    };
    // Colour 1 belongs to a later part: no badge, faded, not finished either.
    check("at the start", {{2, true, "4", true, false, false},
                           {5, true, "1", false, false, false},
                           {9, true, "7", false, false, false},
                           {1, false, "", false, false, true}});
    // The four throws finish colour 2: its badge gives way to the tick, the icon fades and the
    // ring passes to 5.
    for (int i = 0; i < 4; ++i) Throw();
    check("after the fourth throw", {{2, false, "", false, true, true},
                                     {5, true, "1", true, false, false},
                                     {9, true, "7", false, false, false}});
    // The first of these takes the single 5 and moves the selection on; the second takes a 9, so
    // the badge goes from 7 to 6.
    Throw();
    Throw();
    check("after two more", {{5, false, "", false, true, true}, {9, true, "6", true, false, false}});
}

TEST_F(BucketBar, ABucketSelectedByHandMovesTheRing) {
    TapBucket(9);
    ASSERT_EQ(Selected(), 9);
    EXPECT_TRUE(Shown(scene, bucket(9).face.ring));
    // Losing the ring is not the same as being finished: 2 keeps its badge because its four
    // marbles are still to be thrown.
    EXPECT_FALSE(Shown(scene, bucket(2).face.ring));
    EXPECT_TRUE(Shown(scene, bucket(2).face.badge));  // still has marbles left
}

TEST(BucketBarWidth, SevenBucketsAllShowOnOneScreenAndAGrownOneNeverCoversItsNeighbours) {
    SessionScene scene({{TypeModel::Car, Colours(7)}});
    scene.Open(TypeModel::Car);
    scene.Run(1.0);
    ColorBucketController& bar = *scene.objects.bucketBar.Get();
    ASSERT_EQ(bar.ActiveCount(), 7);
    // Measured against the bar's own object, not the row under the fitter, because here the
    // buckets have to fit without scrolling.
    auto strip = engine::RectTransform::Of(bar.gameObject()).CanvasCorners();
    std::vector<float> centres;
    for (auto& h : bar.ColorBucket) {
        ItemColorBucket* b = h.Get();
        if (!b || !b->gameObject().activeSelf()) continue;
        auto c = engine::RectTransform::Of(b->gameObject()).CanvasCorners();
        centres.push_back((c[0].x + c[2].x) * 0.5f);
    }
    // Sorted from left to right, so that neighbours in the list are neighbours on screen and the
    // gap below is never negative.
    std::sort(centres.begin(), centres.end());
    // Selected: grown and ringed. It stays on the strip and clear of the plain buckets beside it.
    const float grown = (ItemColorBucket::kSize * 0.5f + ItemColorBucket::kRingMargin) * ItemColorBucket::kSelectedScale;
    const float plain = ItemColorBucket::kSize * 0.5f;
    for (size_t i = 0; i < centres.size(); ++i) {
        EXPECT_GE(centres[i] - grown, strip[0].x) << i;
        EXPECT_LE(centres[i] + grown, strip[2].x) << i;
        // One grown half plus one plain half is enough room, since two neighbours are never
        // selected together.
        if (i > 0) EXPECT_GE(centres[i] - centres[i - 1], grown + plain) << i;
    }
}

}  // namespace
}  // namespace game::test
