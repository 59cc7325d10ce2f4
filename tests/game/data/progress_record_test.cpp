/*
 * Drives ProgressRecord in a World with a real save store and checks when changes reach the disk
 * and what is then stored. A change makes the record dirty, and a world tick hands it over, for
 * colouring at most once in two seconds. WriteSoon hands it over without waiting for the disk,
 * while WriteNow returns once it is written. Tests watch dirty(), writeInFlight() and writes() for
 * the timing, and read the content back through Stored(), which itself flushes.
 */
#include "game/data/progress_record.h"

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/save_store.h"
#include "game/data/progress_record_store.h"
#include "game/data/record_json.h"
#include "game/data/record_setup.h"
#include "tests/game/data/content_fixture.h"

namespace game::test {
namespace {

using TC = TypeCatergory;
using TM = TypeModel;
using TP = TypePart;

class ProgressRecordTest : public ::testing::Test {
protected:
    ProgressRecordTest() {
        engine::SetConsoleLogLevel(spdlog::level::off);
        // The store must be open before SetUp, which loads the record from it or creates one
        // there.
        store().Open(dir.path() / "save.db");
        records().SetUp(catalogue);
    }
    engine::SaveStore& store() { return world.Get<engine::SaveStore>(); }
    ProgressRecord& records() { return world.Get<ProgressRecord>(); }
    // The car's record as the save store holds it now.
    DataModel Stored() {
        // A write may still be in flight, and without this wait Load could return the state before
        // it.
        records().Flush();
        auto loaded = ProgressRecordStore::Load(store());
        EXPECT_TRUE(loaded);
        return loaded ? *loaded->FindModel(TC::Vehicle, TM::Car) : DataModel{};
    }
    std::vector<int> StoredIds(TP part) {
        DataModel car = Stored();
        // Find gives a pointer to the entry, which is itself a pointer, so both are checked. A
        // missing part and a part without coloured marbles both come back as an empty list.
        auto* entry = car.DataPartTheModel.Find(part);
        return entry && *entry ? (*entry)->listIdMarblesFillColor : std::vector<int>{};
    }
    void Run(double seconds) {
        // Ten additions of 0.1 come to slightly less than 1.0, so without the 1e-9 a Run(1.0)
        // would tick eleven times instead of ten.
        for (double t = 0; t < seconds - 1e-9; t += 0.1) world.Tick(0.1);
    }
    // ASSERT_TRUE leaves only this helper when it fails; the calling test carries on.
    void OpenCar() { ASSERT_TRUE(records().OpenModel(TC::Vehicle, TM::Car, {TP::Part_1, TP::Part_2})); }

    // Declared before world and so destroyed after it: the folder goes only once the World and its
    // open store are gone.
    ScratchDir dir;
    engine::World world;
    Catalogue catalogue = MakeCatalogue({{TC::Vehicle, {TM::Car, TM::Tank}}});
};

TEST_F(ProgressRecordTest, ColouringIsWrittenAtMostEveryTwoSeconds) {
    OpenCar();
    // Lets the opening's own write and the two seconds after it pass, so the next colouring need
    // not wait.
    Run(2.5);
    records().MarbleColoured(TP::Part_1, 4);
    world.Tick(0.1);  // nothing written for a while: at once
    EXPECT_EQ(StoredIds(TP::Part_1), (std::vector<int>{4}));
    EXPECT_FALSE(records().dirty());
    const int writes = records().writes();

    records().MarbleColoured(TP::Part_1, 7);
    // The last write went out just before, so 1.8 s is still inside the two seconds. The 0.3 s run
    // further down brings it to 2.1 s and the write happens.
    Run(1.8);
    EXPECT_EQ(records().writes(), writes);
    EXPECT_TRUE(records().dirty());
    // StoredIds flushes, yet 7 is not there: a flush does not push out a colouring that is still
    // waiting its turn. The count of writes + 1 below confirms it.
    EXPECT_EQ(StoredIds(TP::Part_1), (std::vector<int>{4}));
    Run(0.3);
    EXPECT_EQ(records().writes(), writes + 1);
    EXPECT_EQ(StoredIds(TP::Part_1), (std::vector<int>{4, 7}));
    // Nothing new: nothing written however long it runs.
    Run(3.0);
    EXPECT_EQ(records().writes(), writes + 1);
}

TEST_F(ProgressRecordTest, TheListedMomentsWriteAtOnce) {
    struct Case {
        const char* what;
        std::function<void(ProgressRecord&)> act;
        std::function<bool(const DataModel&)> stored;
    };
    const Case cases[] = {
        {"part finished", [](ProgressRecord& r) { r.PartFinished(TP::Part_1); },
         [](const DataModel& m) { return (*m.DataPartTheModel.Find(TP::Part_1))->IsShow; }},
        {"model won", [](ProgressRecord& r) { r.ModelWon(); }, [](const DataModel& m) { return m.IsDone; }},
        {"model reset", [](ProgressRecord& r) { r.ResetModel(); },
         [](const DataModel& m) { return !m.IsPlay && (*m.DataPartTheModel.Find(TP::Part_1))->listIdMarblesFillColor.empty(); }},
        {"write now", [](ProgressRecord& r) { r.WriteNow(); },
         [](const DataModel& m) { return (*m.DataPartTheModel.Find(TP::Part_1))->listIdMarblesFillColor.size() == 2; }},
    };
    for (const Case& c : cases) {
        OpenCar();
        // The cases share one record, and a repeated marble id is no change. Clearing the ids left
        // by the case before makes 1 and 2 count as new again.
        records().ResetModel();
        records().MarbleColoured(TP::Part_1, 1);
        world.Tick(0.1);  // the first change goes out at once; the next one waits
        records().MarbleColoured(TP::Part_1, 2);
        // Marble 2 is still pending here, so the action has to carry it along: the "write now"
        // case expects both ids in the store.
        c.act(records());
        EXPECT_FALSE(records().dirty()) << c.what;
        // Has to be asked before Stored(), whose flush would wait for the write and hide that it
        // was in flight.
        EXPECT_FALSE(records().writeInFlight()) << c.what << ": on disk when the call returns";
        EXPECT_TRUE(c.stored(Stored())) << c.what;
    }
}

TEST_F(ProgressRecordTest, FirstOpeningFillsThePartEntriesAndWritesThemWithoutWaitingForTheDisk) {
    // A fresh record has no part entries; the first opening adds one for each part it is given,
    // here two.
    EXPECT_TRUE(Stored().DataPartTheModel.empty());
    const int before = records().writes();
    OpenCar();
    EXPECT_EQ(records().writes(), before) << "handed over as the frame's update ends";
    world.Tick(0.1);
    EXPECT_TRUE(records().writeInFlight()) << "the opening does not wait for the disk";
    EXPECT_FALSE(records().dirty()) << "yet nothing is left pending";
    EXPECT_EQ(Stored().DataPartTheModel.size(), 2u);
    EXPECT_FALSE(records().writeInFlight());
    EXPECT_EQ(records().openModel(), TM::Car);
    const int writes = records().writes();
    OpenCar();  // entries there: nothing to write
    EXPECT_EQ(records().writes(), writes);
    EXPECT_FALSE(records().OpenModel(TC::Vehicle, TM::Minions, {TP::Part_1})) << "not in the category";
}

TEST_F(ProgressRecordTest, AFirstOpeningNotYetHandedOverIsWrittenByWhateverComesFirst) {
    struct Case {
        const char* what;
        std::function<void(engine::World&, ProgressRecord&)> act;
    };
    const Case cases[] = {
        {"the frame's update ends", [](engine::World& w, ProgressRecord& r) { w.Tick(0.1); r.Flush(); }},
        {"a write that waits (quit, pause, focus lost)", [](engine::World&, ProgressRecord& r) { r.WriteNow(); }},
        {"a write soon (the session left)", [](engine::World&, ProgressRecord& r) { r.WriteSoon(); r.Flush(); }},
        {"a flush", [](engine::World&, ProgressRecord& r) { r.Flush(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the first opening of a model has entries to fill in, so each case needs a World and
        // a save file of its own. In a shared one the second case would have nothing to write.
        engine::World fresh;
        ScratchDir freshDir;
        fresh.Get<engine::SaveStore>().Open(freshDir.path() / "save.db");
        auto& records = fresh.Get<ProgressRecord>();
        records.SetUp(catalogue);
        // Taken after SetUp, so the difference of one below can come only from the opening.
        const int before = records.writes();
        ASSERT_TRUE(records.OpenModel(TC::Vehicle, TM::Car, {TP::Part_1, TP::Part_2}));
        c.act(fresh, records);
        EXPECT_EQ(records.writes(), before + 1) << "one write, however it came";
        EXPECT_FALSE(records.dirty());
        auto loaded = ProgressRecordStore::Load(fresh.Get<engine::SaveStore>());
        ASSERT_TRUE(loaded);
        EXPECT_EQ(loaded->FindModel(TC::Vehicle, TM::Car)->DataPartTheModel.size(), 2u);
    }
}

TEST_F(ProgressRecordTest, WritingSoonHandsTheChangeOverWithoutWaitingAndAWaitingWriteCoversIt) {
    OpenCar();
    // Gets the opening's write out of the way, so the one in flight below is the colouring's.
    records().Flush();
    records().MarbleColoured(TP::Part_1, 3);
    records().WriteSoon();
    EXPECT_FALSE(records().dirty());
    EXPECT_TRUE(records().writeInFlight()) << "handed over, not waited for";
    records().WriteNow();  // nothing new, yet it waits for what is in flight (a pause after)
    EXPECT_FALSE(records().writeInFlight());
    EXPECT_EQ(StoredIds(TP::Part_1), (std::vector<int>{3}));
    const int writes = records().writes();
    records().WriteSoon();  // nothing changed: nothing written
    EXPECT_EQ(records().writes(), writes);
}

TEST_F(ProgressRecordTest, ColouringTheFirstPartMakesTheModelPlayedAndRepeatsAreNoNews) {
    OpenCar();
    records().MarbleColoured(TP::Part_2, 3);
    EXPECT_FALSE(records().openRecord()->IsPlay) << "only the first part counts";
    records().MarbleColoured(TP::Part_1, 3);
    EXPECT_TRUE(records().openRecord()->IsPlay);
    // Starts from a written state, so that the dirty flag checked next comes from the calls in
    // between.
    records().WriteNow();
    records().MarbleColoured(TP::Part_1, 3);
    records().PartShown(TP::Part_1);
    records().PartShown(TP::Part_1);
    EXPECT_TRUE(records().dirty()) << "the first show is a change";
    records().WriteNow();
    records().PartShown(TP::Part_1);
    records().MarbleColoured(TP::Part_1, 3);
    EXPECT_FALSE(records().dirty());
}

TEST_F(ProgressRecordTest, APartTheRecordLacksGetsAnEntryWhenColoured) {
    OpenCar();
    // OpenCar passes Part_1 and Part_2 only, so Part_5 has no entry until this call. The id 0 is
    // stored like any other.
    records().MarbleColoured(TP::Part_5, 0);
    records().WriteNow();
    EXPECT_EQ(StoredIds(TP::Part_5), (std::vector<int>{0}));
}

TEST_F(ProgressRecordTest, SettingUpAgainKeepsWhatWasPendingAndReloads) {
    OpenCar();
    records().MarbleColoured(TP::Part_1, 1);
    world.Tick(0.1);
    // Marble 1 went out with the tick; 9 is still waiting. If SetUp dropped pending changes, the
    // list after the reload would be {1} instead of {1, 9}.
    records().MarbleColoured(TP::Part_1, 9);
    ASSERT_TRUE(records().dirty());
    const auto& result = records().SetUp(catalogue);
    EXPECT_FALSE(result.created);
    EXPECT_EQ(records().openModel(), TM::None) << "no model is open after a reload";
    const DataModel* car = records().Find(TC::Vehicle, TM::Car);
    ASSERT_TRUE(car);
    EXPECT_EQ((*car->DataPartTheModel.Find(TP::Part_1))->listIdMarblesFillColor, (std::vector<int>{1, 9}));
}

TEST_F(ProgressRecordTest, ARestoredModelIsTheEarlierRecordWrittenAtOnceAndSharesNothingWithIt) {
    OpenCar();
    records().MarbleColoured(TP::Part_1, 1);
    records().MarbleColoured(TP::Part_1, 2);
    records().PartFinished(TP::Part_1);
    records().MarbleColoured(TP::Part_2, 5);
    records().ModelWon();
    // ResetModel changes the open record in place, so what is to be restored must be a separate
    // copy that includes the part entries, which are held through pointers.
    const DataModel before = CopyDataModel(*records().openRecord());
    const std::string beforeJson = ToJson(before).dump();

    records().ResetModel();
    const DataModel* restored = records().RestoreModel(before);
    // Compares addresses: the restore fills the object already in the tree, so a pointer to it
    // taken earlier still leads to the current record.
    ASSERT_EQ(restored, records().Find(TC::Vehicle, TM::Car)) << "the same record object in the tree";
    EXPECT_EQ(ToJson(*restored).dump(), beforeJson);
    EXPECT_FALSE(records().dirty());
    EXPECT_EQ(ToJson(Stored()).dump(), beforeJson);
    // Colouring after the restore changes the record, not the copy it came from.
    records().MarbleColoured(TP::Part_2, 6);
    EXPECT_EQ(ToJson(before).dump(), beforeJson);
}

TEST_F(ProgressRecordTest, WithNoModelOpenChangesAreIgnored) {
    records().MarbleColoured(TP::Part_1, 1);
    records().ModelWon();
    EXPECT_FALSE(records().dirty());
    // With no open model the calls that return something report it, ResetModel with false and
    // RestoreModel with null.
    EXPECT_FALSE(records().ResetModel());
    EXPECT_FALSE(records().RestoreModel(DataModel{}));
}

}  // namespace
}  // namespace game::test
