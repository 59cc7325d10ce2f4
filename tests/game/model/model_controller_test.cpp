/*
 * Opens a four-part model from saved records at different stages and checks what the set-up
 * restores: part visibility and height, the progress bar, the current part, and the calls made to
 * the session and process doubles. Records come from WithFinished, which marks the leading parts
 * as finished and the next one as current. Later cases run the set-up twice, reset the model, set
 * up an instance built directly, and spawn one through the pool.
 */
#include "game/model/model_controller.h"

#include <gtest/gtest.h>

#include "engine/log/log.h"
#include "engine/pool/object_pool.h"
#include "tests/game/model/model_fixture.h"

namespace game::test {
namespace {

class ModelControllerTest : public ModelFixture {
protected:
    // Six marbles in four parts resting at heights 0, 0.1, 0.2 and 0.3, so each part is worth a
    // quarter of the bar and can be told apart by its height.
    ModelTemplate Four() {
        return MakeTemplate({MakePart("A", 0, 0.0f, {1, 2}), MakePart("B", 1, 0.1f, {2}),
                             MakePart("C", 2, 0.2f, {3, 3}), MakePart("D", 3, 0.3f, {4})});
    }
    // Builds a record whose first finishedParts entries hold all their marble indices. The entry
    // after them is the current part and later ones stay fresh; with 4, no part is current. The
    // counter i also indexes the template's parts, so the record has to iterate in part order.
    std::shared_ptr<DataModel> WithFinished(int finishedParts) {
        auto t = Four();
        auto record = FreshRecord(t);
        int i = 0;
        for (auto& [type, part] : record->DataPartTheModel) {
            if (i < finishedParts) {
                std::vector<int> ids;
                for (size_t m = 0; m < t.parts[size_t(i)].marbles.size(); ++m) ids.push_back(int(m));
                part->SetDataPartTheModel(ids, true);
            } else if (i == finishedParts) {
                part->IsShow = true;  // current
            }
            ++i;
        }
        return record;
    }
};

TEST_F(ModelControllerTest, BarReadsFinishedPartsOverAllParts) {
    struct Case {
        int finished;
        float bar;
    };
    for (Case c : {Case{0, 0.0f}, Case{1, 0.25f}, Case{2, 0.5f}, Case{3, 0.75f}}) {
        auto& m = Open(Four(), WithFinished(c.finished));
        EXPECT_FLOAT_EQ(m.progressPercentageOfAPart, 0.25f);
        // The bar gets one update per finished part, each adding 0.25: two finished parts give two
        // updates and 0.5.
        EXPECT_EQ(process->updates.size(), size_t(c.finished)) << c.finished;
        EXPECT_FLOAT_EQ(process->fillAmount, c.bar) << c.finished;
        // Parts are counted from 0, so the current part's index equals the number of finished
        // parts.
        EXPECT_EQ(session->partChooses.back(), c.finished);
        // The doubles outlive each model, so the old one is destroyed, given time to go, and the
        // recorded calls cleared before the next case counts its own.
        world.Destroy(m.gameObject());
        Advance(0.05);
        process->updates.clear();
        session->partChooses.clear();
    }
}

TEST_F(ModelControllerTest, SetProcessEmptiesTheBar) {
    // Starts from a non-zero value, so that an empty bar can only come from the reset.
    process->fillAmount = 0.7f;
    Open(Four(), WithFinished(0));
    EXPECT_EQ(process->resets, 1);
    EXPECT_FLOAT_EQ(process->fillAmount, 0.0f);
}

TEST_F(ModelControllerTest, DoneModelShowsEveryPartInPlaceAndAFullBar) {
    auto record = WithFinished(4);
    record->IsDone = true;
    // The capture has to exist before Open, because the message is logged during the set-up.
    engine::LogCapture log;
    auto& m = Open(Four(), record);
    EXPECT_TRUE(m.isDone);
    EXPECT_TRUE(log.Contains("model nay done: True"));
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(m.Part(i)->gameObject().activeSelf()) << i;
        EXPECT_FLOAT_EQ(m.Part(i)->transform().localPosition().y, 0.1f * float(i)) << i;
    }
    EXPECT_EQ(session->winViews, 1);
    EXPECT_FLOAT_EQ(process->fillAmount, 1.0f);
    EXPECT_EQ(session->unlocks, 1);
    EXPECT_TRUE(session->partChooses.empty());  // no part current
}

TEST_F(ModelControllerTest, WaitingPartsAreHiddenAtLiftHeight) {
    // Part 0 is finished and part 1 is current, which leaves parts 2 and 3 waiting.
    auto& m = Open(Four(), WithFinished(1));
    for (int i = 2; i < 4; ++i) {
        EXPECT_FALSE(m.Part(i)->gameObject().activeSelf());
        EXPECT_FLOAT_EQ(m.Part(i)->transform().localPosition().y, PartTheModel::kLiftHeight);
    }
}

TEST_F(ModelControllerTest, LiftedPartKeepsItsRestPositionRestingPartIsMeasuredAgain) {
    auto& m = Open(Four(), WithFinished(0));
    PartTheModel& c = *m.Part(2);  // waiting: lifted to 0.5 by this set-up
    PartTheModel& b = *m.Part(1);
    b.gameObject().SetActive(true);
    b.transform().SetLocalPosition({0.0f, 0.4f, 0.0f});  // resting somewhere below the lift height
    // The second set-up meets parts the first one has already moved. Measuring the lifted part
    // again would turn its rest height from 0.2 into the lift height, and it would later settle
    // there; the resting part does take its new 0.4.
    m.SetUp(*WithFinished(0), false);
    EXPECT_FLOAT_EQ(c.resetVector3.y, 0.2f);
    EXPECT_FLOAT_EQ(b.resetVector3.y, 0.4f);
}

TEST_F(ModelControllerTest, MissingPartEntryStartsThatPartFresh) {
    auto record = WithFinished(0);
    // Part_3 is the part at index 2. Its missing entry must not stop the set-up: the part gets
    // empty data, is not current and has all its marbles left to colour.
    record->DataPartTheModel.Remove(TypePart::Part_3);
    engine::LogCapture log;
    auto& m = Open(Four(), record);
    EXPECT_TRUE(log.Contains("no saved entry for Part_3"));
    EXPECT_TRUE(m.Part(2)->_data.listIdMarblesFillColor.empty());
    EXPECT_FALSE(m.Part(2)->_data.IsShow);
    EXPECT_EQ(m.Part(2)->quantityMarblesUncolor, m.Part(2)->MarbleCount());
}

TEST_F(ModelControllerTest, MiddleMarkerSitsHalfwayUpFromTheFirstPart) {
    auto t = Four();
    t.parts[0].resetVector3.y = -0.2f;
    auto& m = Open(t, FreshRecord(t));
    glm::vec3 p = m.GetPositionMiddleModelShow({0.0f, 0.3f, 0.0f});
    // Halfway between the first part's -0.2 and the given 0.3 is 0.05; the marker object is moved
    // to that height as well.
    EXPECT_FLOAT_EQ(p.y, 0.05f);
    EXPECT_FLOAT_EQ(world.Resolve(m.MiddleToRotate)->transform().localPosition().y, 0.05f);
}

TEST_F(ModelControllerTest, AmountGoldReceivedGrowsWithEverySetUp) {
    auto& m = Open(Four(), WithFinished(0));
    EXPECT_EQ(m.AmountGoldReceived, 6);
    m.SetUp(*WithFinished(0), false);
    // The set-up adds to the field instead of assigning it: the model's six marbles give 6, and a
    // second run on the same instance gives 12.
    EXPECT_EQ(m.AmountGoldReceived, 12);
}

TEST_F(ModelControllerTest, ResetModelReturnsEveryMarbleToBase) {
    // Three parts are restored as finished, so the reset has coloured marbles to clear as well as
    // untouched ones.
    auto& m = Open(Four(), WithFinished(3));
    m.ResetModel();
    for (int i = 0; i < 4; ++i)
        for (auto& marble : m.Part(i)->MarblesList) {
            EXPECT_FALSE(marble.isFillColor);
            EXPECT_EQ(marble.material(), asset->listMaterials[0]);
        }
}

TEST_F(ModelControllerTest, WithoutSessionRestoreStillBuildsTables) {
    // The instance is built and activated directly instead of through Open, yet SetUp must still
    // fill the tables: part 1 lists its only colour, 2, and the finished part 0 has nothing left
    // to colour.
    auto& root = BuildModelInstance(world, Four(), TypeModel::Car);
    root.SetActive(true);
    auto& m = *root.GetComponent<ModelController>();
    m.SetUp(*WithFinished(1), false);
    EXPECT_EQ(m.Part(1)->listKey, (std::vector<int>{2}));
    EXPECT_EQ(m.Part(0)->quantityMarblesUncolor, 0);
}

TEST_F(ModelControllerTest, PoolSpawnsNamedInstancesAndReusesThem) {
    auto t = std::make_shared<const ModelTemplate>(Four());
    RegisterModelTemplate(world, TypeModel::Car, t);
    auto& pool = world.Get<engine::ObjectPool>();
    engine::GameObject* a = pool.Spawn(ModelPoolName(TypeModel::Car));
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->name(), "Car");
    auto* m = a->GetComponent<ModelController>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->PartCount(), 4);
    EXPECT_EQ(m->MarbleCount(), 6);
    EXPECT_EQ(m->PartTypes(), (std::vector<TypePart>{TypePart::Part_1, TypePart::Part_2, TypePart::Part_3,
                                                      TypePart::Part_4}));
    pool.Despawn(*a);
    // A returned model is handed out again as the same object, so its state from the previous use
    // has to be overwritten by the next SetUp.
    EXPECT_EQ(pool.Spawn(ModelPoolName(TypeModel::Car)), a);
}

}  // namespace
}  // namespace game::test
