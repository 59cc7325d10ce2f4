// Colour numbers in the real game scene: each bucket's number and shape, and which marbles the
// renderer's frame shows numbered (only the selected colour's still-to-colour ones of the
// current part), following throws, bucket changes and the switch.
#include <map>
#include <set>
#include <string>

#include "engine/render/render_frame_builder.h"
#include "engine/render/sphere_batch.h"
#include "game/app/state_dump.h"
#include "game/gameplay/color_bucket_controller.h"
#include "game/gameplay/colour_numbers.h"
#include "game/gameplay/item_color_bucket.h"
#include "game/model/part_the_model.h"
#include "tests/game/gameplay/session_scene.h"

namespace game::test {
namespace {

// Part 0: colour 2 four times, 5 once, 9 seven times; later parts bring 1, 3 and 4. The model's
// colours 1, 2, 3, 4, 5, 9 are numbered 1 to 6.
ModelTemplate TwoFiveNine() {
    return MakeGridModel("Car", {GridPart{{{2, 2, 5, 9, 2, 9}, {9, 9, 2, 9, 9, 9}}}, GridPart{{{1, 3}}}, GridPart{{{4}}}});
}

class ColourNumbersTest : public ::testing::Test {
protected:
    void Open(bool on) {
        scene.world.Get<ColourNumbers>().SetOn(on);
        scene.Open(TypeModel::Car);
        scene.Run(1.0);
    }
    // (part index, marble id) of every numbered sphere in the frame, with its number.
    std::map<std::pair<int, int>, int> Numbered() {
        engine::RenderFrame frame;
        engine::GatherRenderFrame(scene.world, frame);
        std::map<std::pair<int, int>, int> out;
        ModelController& model = scene.model();
        for (const engine::LabelledSphere& s : engine::LabelledSpheres(frame)) {
            for (int p = 0; p < model.PartCount(); ++p) {
                PartTheModel* part = model.Part(p);
                if (!part || part->batch() != s.batch) continue;
                glm::vec3 at = s.batch->instances()[size_t(s.index)].position;
                for (const Marbles& m : part->MarblesList)
                    if (glm::distance(m.localPosition(), at) < 1e-5f) out[{p, m.Id}] = s.label;
            }
        }
        return out;
    }
    // What should be numbered: the current part's uncoloured marbles of `colour`, as `number`.
    std::map<std::pair<int, int>, int> Expected(int colour, int number) {
        std::map<std::pair<int, int>, int> out;
        PartTheModel& part = *scene.model().Part(0);
        for (const Marbles& m : part.MarblesList)
            if (m.Number == colour && m.material() != part.looks().Colour(colour)) out[{0, m.Id}] = number;
        return out;
    }
    int Selected() {
        ItemColorBucket* b = scene.session().SelectedBucket();
        return b ? b->Number : -1;
    }
    void Throw() {
        auto& s = scene.session();
        s.StartRoutine(s.FillColorAuto(true));
        scene.Run(0.6);  // thrown and landed
    }

    SessionScene scene{{{TypeModel::Car, TwoFiveNine()}}};
};

TEST_F(ColourNumbersTest, OffByDefaultNoMarbleIsNumbered) {
    EXPECT_FALSE(scene.world.Get<ColourNumbers>().on());
    scene.Open(TypeModel::Car);
    scene.Run(1.0);
    EXPECT_TRUE(Numbered().empty());
}

TEST_F(ColourNumbersTest, OnlyTheSelectedColoursUncolouredMarblesCarryItsNumber) {
    Open(true);
    ASSERT_EQ(Selected(), 2);
    EXPECT_EQ(Numbered(), Expected(2, 2));
    EXPECT_EQ(Numbered().size(), 4u);
    Throw();
    EXPECT_EQ(Numbered().size(), 3u);  // the landed one shows its colour, unnumbered
    EXPECT_EQ(Numbered(), Expected(2, 2));
    for (int i = 0; i < 3; ++i) Throw();
    ASSERT_EQ(Selected(), 5);
    EXPECT_EQ(Numbered(), Expected(5, 5));
    Throw();
    ASSERT_EQ(Selected(), 9);
    EXPECT_EQ(Numbered(), Expected(9, 6));
    EXPECT_EQ(Numbered().size(), 7u);
}

TEST_F(ColourNumbersTest, TheSwitchShowsAndHidesTheNumbersAtOnce) {
    Open(false);
    EXPECT_TRUE(Numbered().empty());
    scene.world.Get<ColourNumbers>().SetOn(true);
    EXPECT_EQ(Numbered(), Expected(2, 2));
    scene.world.Get<ColourNumbers>().SetOn(false);
    EXPECT_TRUE(Numbered().empty());
}

TEST_F(ColourNumbersTest, EachBucketShowsItsNumberOnAShapeOfItsOwn) {
    // The test scene has no pictures: stand-ins told apart by their size.
    ColorBucketController& bar = *scene.objects.bucketBar.Get();
    bar.shapeSprites.clear();
    for (int s = 0; s < ColourNumbers::kShapes; ++s) {
        engine::Sprite sprite;
        sprite.size = glm::vec2(float(10 + s));
        bar.shapeSprites.push_back(sprite);
    }
    Open(false);  // the buckets carry their numbers whatever the switch
    const int colours[] = {1, 2, 3, 4, 5, 9};
    std::set<float> shapes;
    for (int i = 0; i < 6; ++i) {
        ItemColorBucket& b = *bar.Bucket(colours[i]);
        SCOPED_TRACE(colours[i]);
        EXPECT_EQ(b.face.number->text(), std::to_string(i + 1));
        ASSERT_TRUE(b.face.shape->sprite().valid());
        EXPECT_EQ(b.face.shape->sprite(), bar.shapeSprites.at(size_t(ColourNumbers::ShapeOf(i + 1))));
        shapes.insert(b.face.shape->sprite().size.x);
    }
    EXPECT_EQ(shapes.size(), 6u);
    // The mark gives way to the tick once a colour is finished.
    for (int i = 0; i < 4; ++i) Throw();
    ItemColorBucket& two = *bar.Bucket(2);
    EXPECT_FALSE(scene.world.Resolve(two.face.mark)->activeSelf());
    EXPECT_TRUE(scene.world.Resolve(two.face.tick)->activeSelf());
}

TEST_F(ColourNumbersTest, TheDumpTellsEachBucketsNumberAndShape) {
    Open(false);  // the buckets carry their numbers whatever the switch
    const std::map<int, std::pair<int, std::string>> expected = {
        {1, {1, "circle"}}, {2, {2, "square"}}, {3, {3, "triangle"}},
        {4, {4, "diamond"}}, {5, {5, "star"}}, {9, {6, "hexagon"}},
    };
    const auto buckets = DumpState(scene.world)["session"]["buckets"];
    ASSERT_EQ(buckets.size(), expected.size());
    for (const auto& b : buckets) {
        const int colour = b["colour"].get<int>();
        SCOPED_TRACE(colour);
        ASSERT_TRUE(expected.count(colour));
        EXPECT_EQ(b["number"], expected.at(colour).first);
        EXPECT_EQ(b["shape"], expected.at(colour).second);
    }
}

}  // namespace
}  // namespace game::test
