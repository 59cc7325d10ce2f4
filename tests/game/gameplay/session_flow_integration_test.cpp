// The play session in the real game scene, driven by fill steps and the clock: parts handing
// over with their bucket counts, leaving and reopening, replay, auto-fill to the end, the
// falling marbles' throwing points, the tutorial hints and when the record is written.
#include <functional>
#include <set>

#include "engine/pool/object_pool.h"
#include "engine/store/save_store.h"
#include "game/data/key_save_manager.h"
#include "game/data/persisted_keys.h"
#include "game/data/progress_record_store.h"
#include "game/gameplay/color_bucket_controller.h"
#include "game/model/colored_marbles.h"
#include "game/gameplay/item_color_bucket.h"
#include "game/model/part_the_model.h"
#include "game/data/progress_record.h"
#include "game/selection/process_controller.h"
#include "tests/game/data/content_fixture.h"
#include "tests/game/gameplay/session_scene.h"

namespace game::test {
namespace {

// Part 0: colours 1,1,2; part 1: colours 2,3,3,3; part 2: colour 4.
ModelTemplate ThreePartCar() {
    // Colour 2 is in both part 0 and part 1, so a bucket that counted the whole model would show 2
    // where a count per part shows 1. The parts hold 3, 4 and 1 marbles.
    return MakeGridModel("Car", {GridPart{{{1, 1, 2}}}, GridPart{{{2, 3}, {3, 3}}}, GridPart{{{4}}}});
}

// Each test opens the three-part car, throws marbles with Tap and lets the clock run. The helpers
// then compare three views of the result: the bucket bar, the marbles in the scene and the record
// read back from the store.
class SessionFlow : public ::testing::Test {
protected:
    SessionScene scene{{{TypeModel::Car, ThreePartCar()}}};

    // A short tap on the input area: one fill step that throws at the next marble.
    void Tap() {
        auto& s = scene.session();
        s.StartRoutine(s.FillColorAuto(true));
        // Much shorter than the half second a marble falls, so the marble is claimed but still in
        // the air when Tap returns. Tests that need it landed run the clock further.
        scene.Run(0.05);
    }
    int Quantity(int number) { return scene.objects.bucketBar->Bucket(number)->Quantity; }
    int Selected() {
        ItemColorBucket* b = scene.session().SelectedBucket();
        // -1 stands for no selected bucket, which keeps the caller's comparison from touching a
        // null pointer.
        return b ? b->Number : -1;
    }
    std::optional<DataCatergory> Stored() {
        scene.world.Get<ProgressRecord>().Flush();  // a write in progress is on disk first
        return ProgressRecordStore::Load(scene.world.Get<engine::SaveStore>());
    }
    std::vector<int> StoredIds(int part) {
        auto r = Stored();
        if (!r) return {};
        DataModel* m = r->FindModel(TypeCatergory::Vehicle, TypeModel::Car);
        // Two null checks: the part may be missing from the map, and the entry found is itself a
        // pointer that may be empty. Either way the result is an empty list, the same as for a
        // part with nothing coloured.
        auto* p = m ? m->DataPartTheModel.Find(TypePartFromIndex(part)) : nullptr;
        return p && *p ? (*p)->listIdMarblesFillColor : std::vector<int>{};
    }
};

TEST_F(SessionFlow, APartFinishesAndTheNextBecomesCurrentWithItsCounts) {
    scene.Open(TypeModel::Car);
    scene.Run(1.0);
    ASSERT_EQ(scene.session().dataPartChoose.IndexPartChoose, 0);
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(Quantity(1), 2);
    EXPECT_EQ(Quantity(2), 1);

    // These two throws take both marbles of colour 1; the third below takes the single marble of
    // colour 2 and completes the part.
    Tap();
    Tap();
    // Colour 1 ran out at its second throw: the bar moved on to the part's next colour.
    EXPECT_EQ(Quantity(1), 0);
    EXPECT_EQ(Selected(), 2);
    Tap();
    scene.Run(1.0);

    EXPECT_EQ(scene.Coloured(0), 3);
    EXPECT_EQ(scene.session().dataPartChoose.IndexPartChoose, 1);
    EXPECT_TRUE(scene.model().Part(1)->gameObject().activeSelf());
    EXPECT_FALSE(scene.model().Part(2)->gameObject().activeSelf());
    // The shared colour 2 counts only part 1's marble; colour 3 its three.
    EXPECT_EQ(Quantity(2), 1);
    EXPECT_EQ(Quantity(3), 3);
    EXPECT_EQ(Selected(), 2);
    // Progress counts finished parts, not marbles: one part of three is 1/3, while three marbles
    // of eight would be 0.375.
    EXPECT_FLOAT_EQ(scene.objects.progressBar->FillAmount, 1.0f / 3.0f);
    // A part finished is written at once.
    EXPECT_EQ(StoredIds(0).size(), 3u);
}

TEST_F(SessionFlow, AModelLeftMidPartReopensWithTheSameColouredMarbles) {
    scene.Open(TypeModel::Car);
    scene.Run(1.0);
    for (int i = 0; i < 3; ++i) Tap();  // part 0 done
    scene.Run(1.0);
    Tap();  // part 1: one marble
    // Lets the marble land before the looks are recorded, so a pending look is not compared with a
    // coloured one later.
    scene.Run(1.0);
    ASSERT_EQ(scene.session().dataPartChoose.IndexPartChoose, 1);
    ASSERT_EQ(scene.Coloured(1), 1);
    std::vector<uint16_t> looks;
    // Always walks part by part and marble by marble, so comparing the two lists compares each of
    // the eight marbles with itself.
    for (int p = 0; p < 3; ++p)
        for (const Marbles& m : scene.model().Part(p)->MarblesList) looks.push_back(m.material());

    scene.Close();
    EXPECT_FALSE(scene.session().gameObject().activeSelf());
    EXPECT_EQ(StoredIds(1), scene.record(TypeModel::Car).DataPartTheModel.Find(TypePart::Part_2)->get()->listIdMarblesFillColor);

    scene.Open(TypeModel::Car);
    scene.Run(1.0);
    EXPECT_EQ(scene.session().dataPartChoose.IndexPartChoose, 1);
    EXPECT_EQ(scene.Coloured(0), 3);
    EXPECT_EQ(scene.Coloured(1), 1);
    // The one marble thrown in part 1 was its colour 2, so all three of colour 3 are still to do.
    EXPECT_EQ(Quantity(3), 3);
    std::vector<uint16_t> again;
    for (int p = 0; p < 3; ++p)
        for (const Marbles& m : scene.model().Part(p)->MarblesList) again.push_back(m.material());
    EXPECT_EQ(again, looks);
}

TEST_F(SessionFlow, ReplayClearsTheModelAndItsRecord) {
    scene.Open(TypeModel::Car);
    scene.Run(1.0);
    for (int i = 0; i < 3; ++i) Tap();
    scene.Run(1.0);
    Tap();
    scene.Run(1.0);
    ASSERT_TRUE(scene.record(TypeModel::Car).IsPlay);
    // Makes sure colour 3 has a count before the replay, so the 0 expected afterwards is a real
    // change.
    ASSERT_EQ(Quantity(3), 3);

    auto& s = scene.session();
    // The resets are handed over as a callback and the clock runs on afterwards. The captured
    // session belongs to the fixture's scene, so the reference stays valid throughout.
    s.OnClickBtnScaleDown([&s] {
        s.ResetUIModelInList();
        s.RessetModel();
    });
    scene.Run(1.5);

    for (int p = 0; p < 3; ++p) {
        for (const Marbles& m : scene.model().Part(p)->MarblesList) EXPECT_FALSE(m.isFillColor);
        EXPECT_EQ(scene.Coloured(p), 0);
    }
    DataModel& r = scene.record(TypeModel::Car);
    EXPECT_FALSE(r.IsPlay);
    EXPECT_FALSE(r.IsDone);
    // The part entries stay in the record; only their lists of coloured ids are emptied.
    for (auto& [type, part] : r.DataPartTheModel) EXPECT_TRUE(part->listIdMarblesFillColor.empty());
    EXPECT_EQ(s.dataPartChoose.IndexPartChoose, 0);
    EXPECT_FALSE(scene.model().Part(1)->gameObject().activeSelf());
    EXPECT_EQ(Selected(), 1);
    EXPECT_EQ(Quantity(1), 2);
    // Part 0 has no marble of colour 3, so its bucket falls back from 3 to 0.
    EXPECT_EQ(Quantity(3), 0);
    EXPECT_FLOAT_EQ(scene.objects.progressBar->FillAmount, 0.0f);
    EXPECT_FALSE(s.isPause);
}

TEST_F(SessionFlow, AutoFillColoursTheWholeModelAndRecordsTheWin) {
    scene.Open(TypeModel::Car);
    scene.Run(0.2);
    scene.session().OnClickButtonAutofill();
    ASSERT_TRUE(scene.RunUntil([&] { return scene.record(TypeModel::Car).IsDone; }, 30.0));
    // Longer than a falling marble needs to land and return to the pool, so none should be in
    // flight at the checks.
    scene.Run(1.5);
    for (int p = 0; p < 3; ++p) EXPECT_EQ(scene.Coloured(p), scene.model().Part(p)->MarbleCount());
    EXPECT_EQ(scene.session().FallingMarblesInFlight(), 0);
    EXPECT_FLOAT_EQ(scene.objects.progressBar->FillAmount, 1.0f);
    EXPECT_FALSE(scene.session().isLockButton);
    auto stored = Stored();
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->FindModel(TypeCatergory::Vehicle, TypeModel::Car)->IsDone);
    EXPECT_TRUE(scene.world.Get<engine::SaveStore>().Load<bool>(SaveKeys::FinishGameFirst, false));
}

TEST_F(SessionFlow, FallingMarblesAreThrownFromTheMarkersLastToSecond) {
    scene.Open(TypeModel::Car);
    scene.Run(1.0);
    auto& s = scene.session();
    ASSERT_EQ(s.ListPostion.size(), 6u);
    std::vector<int> used;
    for (int i = 0; i < 7; ++i) {
        // Read before the throw, because the throw moves the index on.
        used.push_back(s.idPostionColorMaskInit);
        Tap();
        scene.Run(0.7);
    }
    // The index starts at the last of six markers, counts down to 1 and wraps to 5, so marker 0 is
    // not used. The change of part after the third throw does not restart it: the fourth still
    // takes 2.
    EXPECT_EQ(used, (std::vector<int>{5, 4, 3, 2, 1, 5, 4}));
}

TEST_F(SessionFlow, AFallingMarbleLandsAfterHalfASecondAndGoesBackToThePool) {
    scene.Open(TypeModel::Car);
    scene.Run(1.0);
    auto& s = scene.session();
    // Started without Tap, because Tap would run the clock and the next lines check what holds at
    // the very moment of the throw.
    s.StartRoutine(s.FillColorAuto(true));
    PartTheModel& part = *scene.model().Part(0);
    EXPECT_TRUE(part.MarblesList[0].isFillColor);  // claimed at once
    EXPECT_EQ(s.FallingMarblesInFlight(), 1);
    scene.Run(0.45);
    EXPECT_EQ(scene.Coloured(0), 0);
    EXPECT_EQ(part.MarblesList[0].material(), part.looks().Pending(part.MarblesList[0].Number));
    // 0.55 s after the throw. Together with the check at 0.45 s this brackets the landing around
    // half a second.
    scene.Run(0.1);
    EXPECT_EQ(scene.Coloured(0), 1);
    EXPECT_EQ(part.MarblesList[0].material(), part.looks().Colour(1));
    scene.Run(0.35);
    // At 0.9 s the falling marble is back in the pool. It outlives the landing, so the marble's
    // colour and the in-flight count change at different times.
    EXPECT_EQ(s.FallingMarblesInFlight(), 0);
    EXPECT_EQ(scene.world.Get<engine::ObjectPool>().ParkedCount(kColoredMarblesPoolName), 1u);
}

TEST_F(SessionFlow, LeavingWithMarblesInTheAirKeepsThemAndReturnsTheFallingMarbles) {
    scene.Open(TypeModel::Car);
    scene.Run(1.0);
    Tap();
    Tap();
    // The two taps took about 0.1 s, so neither marble can have landed. Without this check the
    // test could pass without leaving anything in the air.
    ASSERT_EQ(scene.session().FallingMarblesInFlight(), 2);
    scene.Close();
    EXPECT_EQ(scene.session().FallingMarblesInFlight(), 0);
    EXPECT_EQ(StoredIds(0), (std::vector<int>{0, 1}));
    scene.Run(1.0);
    scene.Open(TypeModel::Car);
    scene.Run(1.0);
    // Neither marble landed before the model was closed, yet both come back coloured, because the
    // claim is what gets recorded.
    EXPECT_EQ(scene.Coloured(0), 2);
    EXPECT_EQ(Quantity(1), 0);
    EXPECT_EQ(Selected(), 2);
}

// Losing focus, going to the background and quitting each write the record at once,
// including marbles whose falling marbles are still in the air.
TEST_F(SessionFlow, AppEventsWriteTheRecordIncludingMarblesInTheAir) {
    const std::vector<std::pair<const char*, std::function<void(engine::World&)>>> events = {
        {"focus lost", [](engine::World& w) { w.SendApplicationFocus(false); }},
        {"paused", [](engine::World& w) { w.SendApplicationPause(true); }},
        {"quit", [](engine::World& w) { w.SendApplicationQuit(); }},
    };
    // Finishing a part writes the record at once, which would hide what the events do. This model
    // is larger than the six marbles the loop throws.
    SessionScene big{{{TypeModel::Car, MakeLargeModel("Car", 40, 1)}}};
    auto stored = [&] {
        // Flush completes a write already begun but does not start one for marbles still waiting;
        // the ASSERT_LT below depends on that.
        big.world.Get<ProgressRecord>().Flush();
        auto r = ProgressRecordStore::Load(big.world.Get<engine::SaveStore>());
        return r->FindModel(TypeCatergory::Vehicle, TypeModel::Car)->DataPartTheModel.Find(TypePart::Part_1)->get()->listIdMarblesFillColor.size();
    };
    auto tap = [&] {
        big.session().StartRoutine(big.session().FillColorAuto(true));
        big.Run(0.05);
    };
    big.Open(TypeModel::Car);
    big.Run(1.0);
    size_t thrown = 0;
    for (const auto& [name, send] : events) {
        // The first marble after a quiet spell is written at once; the next one waits up to
        // 2 s, unless an event writes it sooner.
        big.Run(2.5);
        tap();
        tap();
        thrown += 2;
        // Shows that something is still unwritten before the event; otherwise the check after it
        // would prove nothing.
        ASSERT_LT(stored(), thrown) << name;
        send(big.world);
        EXPECT_EQ(stored(), thrown) << name;
    }
}

TEST_F(SessionFlow, TheTutorialAdvancesAtPartChangesWithoutTouches) {
    auto& store = scene.world.Get<engine::SaveStore>();
    scene.Open(TypeModel::Car);
    scene.Run(1.0);
    auto& s = scene.session();
    auto active = [&](engine::ObjectId id) { return scene.world.Resolve(id)->activeSelf(); };
    EXPECT_TRUE(active(s.tut_Hand_Click));
    EXPECT_EQ(s.NumberMarblesInBucket, 5);  // first part change: no hint moves
    // Finishing part 0 swaps the click hint for the rotate hint.
    for (int i = 0; i < 3; ++i) Tap();
    scene.Run(1.0);
    EXPECT_FALSE(active(s.tut_Hand_Click));
    EXPECT_TRUE(active(s.tut_Hand_Rotate));
    EXPECT_FALSE(store.Load<bool>(KeySaveManager::KeyTut, false));
    // Part 1 has four marbles. Finishing it hides the last hint and saves the tutorial as done.
    for (int i = 0; i < 4; ++i) Tap();
    scene.Run(1.0);
    EXPECT_FALSE(active(s.tut_Hand_Rotate));
    EXPECT_TRUE(store.Load<bool>(KeySaveManager::KeyTut, false));
}

// What a killed app has on disk: the record as written, at most about 2 s behind.
TEST(SessionSaving, AKillLosesAtMostTwoSecondsOfColouring) {
    // Declared before the scene so that the folder outlives the store that has its file open.
    ScratchDir dir;
    const auto file = dir.path() / "save.db";
    SessionScene scene({{TypeModel::Car, MakeLargeModel("Car", 600, 3, 2)}}, file);
    scene.Open(TypeModel::Car);
    scene.Run(1.0);
    scene.session().OnClickButtonAutofill();
    auto& store = scene.world.Get<engine::SaveStore>();
    std::vector<std::pair<double, size_t>> claimedAt;  // game time, ids in memory
    double worst = 0;
    for (int frame = 0; frame < 60 * 12; ++frame) {
        scene.world.Tick(SessionScene::kStep);
        double now = scene.world.clock().time();
        size_t inMemory = 0;
        for (auto& [t, p] : scene.record(TypeModel::Car).DataPartTheModel) inMemory += p->listIdMarblesFillColor.size();
        claimedAt.push_back({now, inMemory});
        scene.world.Get<ProgressRecord>().Flush();
        auto stored = ProgressRecordStore::Load(store);
        ASSERT_TRUE(stored);
        size_t onDisk = 0;
        for (auto& [t, p] : stored->FindModel(TypeCatergory::Vehicle, TypeModel::Car)->DataPartTheModel)
            onDisk += p->listIdMarblesFillColor.size();
        // How long ago memory held no more than what the disk holds now.
        double behind = 0;
        // Searches back from the newest frame. If memory held 10, 14 and 20 ids at 1.0, 1.5 and
        // 2.0 s and the disk now holds 14, the disk is 0.5 s behind. Comparing counts is enough
        // because auto-fill only adds ids.
        for (auto it = claimedAt.rbegin(); it != claimedAt.rend(); ++it) {
            if (it->second <= onDisk) {
                behind = now - it->first;
                break;
            }
        }
        worst = std::max(worst, behind);
    }
    // Confirms that colouring really went on during the run; an idle session would show no delay
    // at all.
    EXPECT_GT(claimedAt.back().second, 200u);
    // Two steps of slack, because times are sampled once per frame and a write can only be seen at
    // the end of a tick.
    EXPECT_LE(worst, 2.0 + 2 * SessionScene::kStep);
}

}  // namespace
}  // namespace game::test
