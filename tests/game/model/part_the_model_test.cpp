/*
 * Runs a model of three small parts through the bench and checks how a part is set up from its
 * record, coloured, finished and followed by the next one. Claims and landings go in through the
 * part's methods; results are read from the part, the record and what the fake session and bar
 * noted. Set-up acts at once, while drops and the final routine need time, so several tests look
 * once before and once after Advance.
 */
#include "game/model/part_the_model.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/physics/physics.h"
#include "engine/render/sphere_batch.h"
#include "tests/game/model/model_fixture.h"

namespace game::test {
namespace {

class PartTheModelTest : public ModelFixture {
protected:
    // Three parts stacked: colours 5,2,5,9 / 1,1 / 3.
    ModelTemplate Three() {
        // A marble's id is its place in the row: in Wheels, ids 0 and 2 have colour 5, id 1 has
        // colour 2 and id 3 has colour 9.
        return MakeTemplate({MakePart("Wheels", 0, 0.0f, {5, 2, 5, 9}), MakePart("Body", 1, 0.1f, {1, 1}),
                             MakePart("Roof", 2, 0.2f, {3})});
    }
    uint16_t Colour(int n) const { return asset->listMaterials.at(size_t(n)); }
    // The first palette entry is the look of a marble not yet coloured. No marble here has number
    // 0, so it cannot be mistaken for a finished colour.
    uint16_t Base() const { return asset->listMaterials.at(0); }
};

TEST_F(PartTheModelTest, ColourTablesListEachColourAscending) {
    auto& m = Open(Three(), FreshRecord(Three()));
    PartTheModel& p = *m.Part(0);
    EXPECT_EQ(p.listKey, (std::vector<int>{2, 5, 9}));
    ASSERT_EQ(p.marbleValues->size(), 3u);
    // The table leads from a colour number to the ids that still need it, in ascending order.
    EXPECT_EQ(*p.marbleValues->Find(5), (std::vector<int>{0, 2}));
    EXPECT_EQ(*p.marbleValues->Find(2), (std::vector<int>{1}));
    EXPECT_EQ(*p.marbleValues->Find(9), (std::vector<int>{3}));
    EXPECT_EQ(p.quantityMarblesUncolor, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p.MarblesList[size_t(i)].Id, i);
}

TEST_F(PartTheModelTest, FirstOpenMakesFirstPartCurrentAndDropsIt) {
    auto record = FreshRecord(Three());
    auto& m = Open(Three(), record);
    PartTheModel& p0 = *m.Part(0);
    EXPECT_EQ(session->partChooses, (std::vector<int>{0}));
    EXPECT_TRUE(p0.gameObject().activeSelf());
    EXPECT_TRUE(record->DataPartTheModel.Find(TypePart::Part_1)->get()->IsShow);
    // A part shown for the first time starts lifted and only then falls to its rest height, so no
    // anchor has been reported yet.
    EXPECT_FLOAT_EQ(p0.transform().localPosition().y, PartTheModel::kLiftHeight);
    EXPECT_FALSE(m.Part(1)->gameObject().activeSelf());
    EXPECT_TRUE(session->anchors.empty());
    // Long enough for the drop to end; the anchor, the buckets and the unlock follow from it.
    Advance(0.7);
    EXPECT_FLOAT_EQ(p0.transform().localPosition().y, 0.0f);
    EXPECT_EQ(session->anchors, (std::vector<std::string>{"0:0"}));
    EXPECT_EQ(session->showAllBuckets, 1);
    EXPECT_TRUE(session->isIsPlay);
    EXPECT_EQ(session->unlocks, 1);
}

TEST_F(PartTheModelTest, ReopenedPartShowsSavedColoursAndCountsThemOff) {
    auto record = FreshRecord(Three());
    // The saved ids are 2 (colour 5) and 1 (colour 2). That leaves 4 - 2 = 2 marbles: id 0 for
    // colour 5 and id 3 for colour 9.
    record->DataPartTheModel.Find(TypePart::Part_1)->get()->SetDataPartTheModel({2, 1}, true);
    auto& m = Open(Three(), record);
    PartTheModel& p = *m.Part(0);
    EXPECT_EQ(p.quantityMarblesUncolor, 2);
    EXPECT_EQ(*p.marbleValues->Find(5), (std::vector<int>{0}));
    EXPECT_TRUE(p.marbleValues->Find(2)->empty());
    EXPECT_EQ(p.listKey, (std::vector<int>{2, 5, 9}));  // a colour stays a key when all its marbles are done
    EXPECT_TRUE(p.MarblesList[1].isFillColor);
    EXPECT_TRUE(p.MarblesList[2].isFillColor);
    EXPECT_EQ(p.MarblesList[2].material(), Colour(5));
    EXPECT_EQ(p.MarblesList[0].material(), Base());
    EXPECT_EQ(session->partChooses, (std::vector<int>{0}));
    EXPECT_FLOAT_EQ(p.transform().localPosition().y, 0.0f);  // shown parts are placed at rest at once
    EXPECT_EQ(session->anchors, (std::vector<std::string>{"0:0"}));
}

TEST_F(PartTheModelTest, PartNotShownKeepsFullCountButPaintsListedIds) {
    auto record = FreshRecord(Three());
    record->DataPartTheModel.Find(TypePart::Part_2)->get()->SetDataPartTheModel({0}, false);
    auto& m = Open(Three(), record);
    PartTheModel& p = *m.Part(1);
    // One of the two marbles is already painted, but for a part not yet shown the count stays at
    // 2; the colour table below does leave the painted one out.
    EXPECT_EQ(p.quantityMarblesUncolor, 2);
    EXPECT_TRUE(p.MarblesList[0].isFillColor);
    EXPECT_EQ(p.MarblesList[0].material(), Colour(1));
    EXPECT_EQ(*p.marbleValues->Find(1), (std::vector<int>{1}));
}

TEST_F(PartTheModelTest, FinishingAPartHandsOverToTheNext) {
    auto record = FreshRecord(Three());
    auto& m = Open(Three(), record);
    Advance(0.7);
    // The finger is held down before the handover, because filling resumes after the next part's
    // drop only while it is on the screen.
    session->fingerDown = true;
    PartTheModel& p0 = *m.Part(0);
    PartTheModel& p1 = *m.Part(1);
    ColourPart(p0, 3);
    EXPECT_EQ(p0.quantityMarblesUncolor, 1);
    // The bar moves by whole parts and not by marbles: three of four landings report nothing, the
    // fourth adds a third for one of three parts.
    EXPECT_TRUE(process->updates.empty());
    ColourPart(p0);
    EXPECT_EQ(p0.quantityMarblesUncolor, 0);
    EXPECT_EQ(process->updates.size(), 1u);
    EXPECT_FLOAT_EQ(process->fillAmount, 1.0f / 3.0f);
    EXPECT_EQ(session->partChooses, (std::vector<int>{0, 1}));
    EXPECT_TRUE(p1.gameObject().activeSelf());
    EXPECT_TRUE(record->DataPartTheModel.Find(TypePart::Part_2)->get()->IsShow);
    EXPECT_EQ(record->DataPartTheModel.Find(TypePart::Part_1)->get()->listIdMarblesFillColor.size(), 4u);
    EXPECT_TRUE(record->IsPlay);
    // Filling stays off while the new part is still falling.
    EXPECT_FALSE(session->autoFill);
    Advance(0.7);
    EXPECT_FLOAT_EQ(p1.transform().localPosition().y, 0.1f);
    // After this drop the hook is given part 0, the one before the part that fell.
    EXPECT_EQ(session->anchors.back(), "N:0");
    EXPECT_TRUE(session->autoFill);  // the finger is still down: filling goes on
    for (int i = 0; i < 4; ++i) EXPECT_EQ(p0.MarblesList[size_t(i)].material(), Colour(p0.MarblesList[size_t(i)].Number));
}

TEST_F(PartTheModelTest, ClaimsAndTheFinishAreReportedOnceEach) {
    auto record = FreshRecord(Three());
    auto& m = Open(Three(), record);
    PartTheModel& p0 = *m.Part(0);
    ColourPart(p0, 2);
    EXPECT_TRUE(session->finishedParts.empty());
    // A reference into the record, so the later size checks see claims added after this line.
    const auto& listed = record->DataPartTheModel.Find(TypePart::Part_1)->get()->listIdMarblesFillColor;
    EXPECT_EQ(listed, p0._data.listIdMarblesFillColor);
    EXPECT_EQ(listed.size(), 2u);
    // A second claim of a claimed marble is no news.
    p0.UnOnClickMarble(listed.front());
    EXPECT_EQ(p0._data.listIdMarblesFillColor.size(), 2u);
    ColourPart(p0);
    EXPECT_EQ(session->finishedParts, (std::vector<int>{0}));
    EXPECT_EQ(listed.size(), 4u);
    // The part keeps its own list: the record's entry is not the part's.
    EXPECT_NE(&listed, &p0._data.listIdMarblesFillColor);
}

TEST_F(PartTheModelTest, LastLandingOfLastPartCompletesTheModel) {
    auto record = FreshRecord(Three());
    auto& m = Open(Three(), record);
    ColourPart(*m.Part(0));
    ColourPart(*m.Part(1));
    // Emptied so that the check below shows the last part choosing no successor.
    session->partChooses.clear();
    EXPECT_FALSE(session->lockButton);
    ColourPart(*m.Part(2));
    EXPECT_TRUE(session->lockButton);
    EXPECT_TRUE(session->partChooses.empty());
    EXPECT_EQ(process->updates.size(), 4u);  // one per part, the last one twice
    // Four updates add up to more than 1 and the bar clamps at full.
    EXPECT_FLOAT_EQ(process->fillAmount, 1.0f);
    EXPECT_EQ(session->doneGameStarted, 1);
    // The session counts the start when it is called, but the finish only when the returned
    // routine has run through its wait of one second. This would stay 0 if the routine were
    // dropped.
    EXPECT_EQ(session->doneGameFinished, 0);
    Advance(1.2);
    EXPECT_EQ(session->doneGameFinished, 1);  // runs as the part's own routine
}

TEST_F(PartTheModelTest, LandingOnAFinishedPartChangesNothing) {
    auto& m = Open(Three(), FreshRecord(Three()));
    PartTheModel& p2 = *m.Part(2);
    ColourPart(*m.Part(0));
    ColourPart(*m.Part(1));
    ColourPart(p2);
    auto updates = process->updates.size();
    auto finishes = session->finishedParts.size();
    // The mark is taken off first so that a repaint would be visible. The landing that follows
    // must neither paint the marble nor take the count below 0, and must not start the ending
    // twice.
    p2.MarblesList[0].ResetMark();
    p2.ChangeColorMarble(0);
    EXPECT_EQ(p2.quantityMarblesUncolor, 0);
    EXPECT_EQ(p2.MarblesList[0].material(), Base());
    EXPECT_EQ(process->updates.size(), updates);
    EXPECT_EQ(session->finishedParts.size(), finishes);
    EXPECT_EQ(session->doneGameStarted, 1);
}

TEST_F(PartTheModelTest, RestoredFinishedPartHandsOverWhenNextNotShown) {
    // Every marble of the first part was thrown at, but the session ended before the last landed.
    auto record = FreshRecord(Three());
    record->DataPartTheModel.Find(TypePart::Part_1)->get()->SetDataPartTheModel({0, 1, 2, 3}, true);
    auto& m = Open(Three(), record);
    // The first part hands over; the second, now shown, makes itself current when set up.
    EXPECT_EQ(session->partChooses, (std::vector<int>{1, 1}));
    // The bar is told of the restored part once, when it hands over.
    EXPECT_EQ(process->updates.size(), 1u);
    EXPECT_TRUE(record->DataPartTheModel.Find(TypePart::Part_2)->get()->IsShow);
    EXPECT_EQ(session->anchors, (std::vector<std::string>{"0:0", "N:1"}));
    EXPECT_TRUE(m.Part(1)->gameObject().activeSelf());
    EXPECT_FALSE(m.Part(2)->gameObject().activeSelf());
    Advance(0.7);
    // N:1 was reported during set-up and N:0 follows when the second part's drop ends.
    EXPECT_EQ(session->anchors, (std::vector<std::string>{"0:0", "N:1", "N:0"}));
    EXPECT_FLOAT_EQ(m.Part(1)->transform().localPosition().y, 0.1f);
}

TEST_F(PartTheModelTest, LastOfSeveralUnfinishedShownPartsEndsUpCurrent) {
    auto record = FreshRecord(Three());
    record->DataPartTheModel.Find(TypePart::Part_1)->get()->SetDataPartTheModel({0}, true);
    // An empty list with the shown flag set is a part that was opened and not yet touched; it
    // still counts as unfinished.
    record->DataPartTheModel.Find(TypePart::Part_2)->get()->SetDataPartTheModel({}, true);
    Open(Three(), record);
    // Parts are set up in order and each unfinished shown one makes itself current, so the later
    // one wins.
    EXPECT_EQ(session->partChooses, (std::vector<int>{0, 1}));
    EXPECT_EQ(session->anchors, (std::vector<std::string>{"0:0", "N:1"}));
}

TEST_F(PartTheModelTest, BucketLooksNeverTouchClaimedOrColouredMarbles) {
    auto& m = Open(Three(), FreshRecord(Three()));
    PartTheModel& p = *m.Part(0);
    p.UnOnClickMarble(0);  // claimed, look unchanged
    // For colour 5, marble 2 takes the pending look and marbles 1 and 3, which have other colours,
    // go black. Marble 0 has the right colour but is claimed, so it keeps its look.
    p.ChangeColorFollowBucket(*p.marbleValues->Find(5));
    EXPECT_EQ(p.MarblesList[0].material(), Base());
    EXPECT_EQ(p.MarblesList[2].material(), asset->listPendingMaterials[5]);
    EXPECT_EQ(p.MarblesList[1].material(), asset->MaterialBlackDefault);
    EXPECT_EQ(p.MarblesList[3].material(), asset->MaterialBlackDefault);
}

TEST_F(PartTheModelTest, BadIdsAreLoggedAndSkipped) {
    // The capture has to exist before Open, since the bad id is met during set-up.
    engine::LogCapture log;
    auto record = FreshRecord(Three());
    record->DataPartTheModel.Find(TypePart::Part_1)->get()->SetDataPartTheModel({1, 40}, true);
    auto& m = Open(Three(), record);
    PartTheModel& p = *m.Part(0);
    // Id 40 is the bad one, and the 1 in the message fits its place in the list.
    EXPECT_TRUE(log.Contains("index :1"));
    // Only id 1 is taken off, 4 - 1 = 3; counting the list's length would give 2.
    EXPECT_EQ(p.quantityMarblesUncolor, 3);  // only real marbles count
    p.ChangeColorFollowBucket({0, 99});
    p.ChangeColorMarble(99);
    EXPECT_EQ(p.quantityMarblesUncolor, 3);
}

TEST_F(PartTheModelTest, ReusedInstanceStartsFromTheRecordAlone) {
    auto& m = Open(Three(), FreshRecord(Three()));
    // These claims go into the first record, which the session keeps. The second set-up is handed
    // another one, so nothing of them may remain.
    ColourPart(*m.Part(0));
    // The same instance opened again with a fresh record (the model was reset meanwhile).
    m.SetUp(*FreshRecord(Three()), false);
    for (auto& marble : m.Part(0)->MarblesList) {
        EXPECT_FALSE(marble.isFillColor);
        EXPECT_EQ(marble.material(), Base());
    }
    EXPECT_EQ(m.Part(0)->quantityMarblesUncolor, 4);
}

TEST_F(PartTheModelTest, RayCastOnMarbleLayerNamesPartAndMarble) {
    auto& m = Open(Three(), FreshRecord(Three()));
    // The part must have come to rest at y 0, or the ray at that height would pass beneath it.
    Advance(0.7);
    PartTheModel& p = *m.Part(0);
    // Marble 3 sits at x = 0.3 of the first part; shoot down the z axis at it.
    engine::Ray ray{{0.3f, 0.0f, -5.0f}, {0, 0, 1}};
    auto hit = world.Get<engine::Physics>().Raycast(ray, 100.0f, engine::LayerBit(kMarblesLayer));
    ASSERT_TRUE(hit);
    auto found = FindMarble(world, *hit);
    EXPECT_EQ(found.part, &p);
    ASSERT_NE(found.marble, nullptr);
    EXPECT_EQ(found.marble->Id, 3);
    EXPECT_EQ(found.marble->Number, 9);
    // The same ray finds nothing when the mask holds another layer.
    EXPECT_FALSE(world.Get<engine::Physics>().Raycast(ray, 100.0f, engine::LayerBit(0)));
    // The part has four marbles, so index 7 lies past the end and must give no marble.
    hit->sphereIndex = 7;
    EXPECT_EQ(FindMarble(world, *hit).marble, nullptr);
    EXPECT_EQ(p.gameObject().tag(), "Marbles");
    // The centroid point measures the mean of the marbles' world positions.
    m.transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    glm::vec3 c = p.CentroidWorld();
    // The mean of 0, 0.1, 0.2 and 0.3 is 0.15; the height 1 comes from the model having been
    // moved.
    EXPECT_NEAR(c.x, 0.15f, 1e-6);
    EXPECT_NEAR(c.y, 1.0f, 1e-6);
}

}  // namespace
}  // namespace game::test
