// Saves that fail (a full disk) are kept pending, retried less and less often, and shown to
// the player until one succeeds.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/save_store.h"
#include "game/data/progress_record.h"
#include "game/data/progress_record_store.h"
#include "game/ui/save_problem_banner.h"
#include "tests/game/data/content_fixture.h"

namespace game::test {
namespace {

using TC = TypeCatergory;
using TM = TypeModel;
using TP = TypePart;

class SaveFailureTest : public ::testing::Test {
protected:
    SaveFailureTest() {
        engine::SetConsoleLogLevel(spdlog::level::off);
        store().Open(dir.path() / "save.db");
        records().SetUp(catalogue);
        EXPECT_TRUE(records().OpenModel(TC::Vehicle, TM::Car, {TP::Part_1, TP::Part_2}));
        banner = &CreateSaveProblemBanner(world);
        Run(3);
    }
    engine::SaveStore& store() { return world.Get<engine::SaveStore>(); }
    ProgressRecord& records() { return world.Get<ProgressRecord>(); }
    // Each step waits for the writer thread's outcome, so the retry policy is seen the same
    // on a loaded machine as on a quiet one.
    void Run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.1) {
            world.Tick(0.1);
            records().Flush();
        }
    }
    // The disk fills up: the file may not grow by another page.
    void FillDisk() { ASSERT_TRUE(store().SetMaxFileSize(int64_t(std::filesystem::file_size(dir.path() / "save.db")))); }
    size_t StoredIds() {
        auto loaded = ProgressRecordStore::Load(store());
        const DataModel* car = loaded ? loaded->FindModel(TC::Vehicle, TM::Car) : nullptr;
        auto* part = car ? car->DataPartTheModel.Find(TP::Part_1) : nullptr;
        return part && *part ? (*part)->listIdMarblesFillColor.size() : 0;
    }

    ScratchDir dir;
    engine::World world;
    Catalogue catalogue = MakeCatalogue({{TC::Vehicle, {TM::Car, TM::Tank}}});
    SaveProblemBanner* banner = nullptr;
};

TEST_F(SaveFailureTest, AFullDiskKeepsTheChangePendingTellsThePlayerAndRetriesUntilItFits) {
    EXPECT_EQ(banner->shownText(), "");
    FillDisk();
    for (int id = 0; id < 4000; ++id) records().MarbleColoured(TP::Part_1, id);
    records().WriteNow();
    EXPECT_TRUE(records().dirty()) << "nothing was saved, so the change is still pending";
    EXPECT_EQ(store().writeProblem(), engine::SaveStore::WriteProblem::DiskFull);
    EXPECT_EQ(StoredIds(), 0u);
    world.Tick(0.1);
    EXPECT_EQ(banner->shownText(), "Progress can't be saved: the disk is full");

    // Retries wait longer each time: a minute of play makes a handful of attempts, not thirty.
    const int before = records().writes();
    Run(60);
    const int attempts = records().writes() - before;
    EXPECT_GE(attempts, 3);
    EXPECT_LE(attempts, 6);
    EXPECT_TRUE(records().dirty());
    EXPECT_GT(records().retryInterval(), 30.0);

    // Space comes back: the next attempt saves everything and the banner goes.
    ASSERT_TRUE(store().SetMaxFileSize(int64_t(1) << 30));
    Run(records().retryInterval() + 1);
    records().Flush();  // the retry runs on the writer thread; wait for its outcome
    EXPECT_FALSE(records().dirty());
    EXPECT_EQ(store().writeProblem(), engine::SaveStore::WriteProblem::None);
    EXPECT_EQ(StoredIds(), 4000u);
    world.Tick(0.1);
    EXPECT_EQ(banner->shownText(), "");
    EXPECT_EQ(records().retryInterval(), ProgressRecord::kWriteInterval);
}

TEST_F(SaveFailureTest, ARepairedRecordIsToldToThePlayerForAWhile) {
    banner->ShowNotice("Your saved progress was damaged. What was intact is kept.");
    world.Tick(0.1);
    EXPECT_EQ(banner->shownText(), "Your saved progress was damaged. What was intact is kept.");
    Run(SaveProblemBanner::kNoticeSeconds + 0.5);
    EXPECT_EQ(banner->shownText(), "");
}

}  // namespace
}  // namespace game::test
