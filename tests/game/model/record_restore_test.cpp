/*
 * Checks that progress saved in the middle of play rebuilds the same model state in a fresh game.
 * One bench plays and saves to a file, then a second bench with its own world opens that file, and
 * the same capture function reads both. The captures are compared field by field, and the file is
 * the only thing that carries progress from the first run to the second.
 */
#include <gtest/gtest.h>

#include "engine/store/save_store.h"
#include "game/data/progress_record_store.h"
#include "game/data/record_setup.h"
#include "tests/game/data/content_fixture.h"
#include "tests/game/model/model_fixture.h"

namespace game::test {
namespace {

struct MarbleState {
    bool filled;
    uint16_t material;
    // Equality on the element type is what lets the nested marble vectors be compared whole in the
    // test.
    bool operator==(const MarbleState&) const = default;
};
struct ModelState {
    std::vector<std::vector<MarbleState>> marbles;
    std::vector<int> uncoloured;
    std::vector<bool> active;
    int current = -1;
};

ModelState Capture(ModelBench& bench) {
    ModelState s;
    for (int i = 0; i < bench.model->PartCount(); ++i) {
        PartTheModel& p = *bench.model->Part(i);
        std::vector<MarbleState> ms;
        for (auto& m : p.MarblesList) ms.push_back({m.isFillColor, m.material()});
        s.marbles.push_back(ms);
        s.uncoloured.push_back(p.quantityMarblesUncolor);
        s.active.push_back(p.gameObject().activeSelf());
    }
    // An empty list gives -1, because back() on an empty container is undefined.
    s.current = bench.session->partChooses.empty() ? -1 : bench.session->partChooses.back();
    return s;
}

// A record written while a part is half coloured, with one falling marble still in the air,
// brings the model back exactly as it was, the marble in flight counted as landed.
TEST(RecordRestore, RecordWrittenMidPartRestoresExactly) {
    ScratchDir dir;
    const auto file = dir.path() / "save.db";
    const ModelTemplate t = SmallTemplate("Car", {{1, 2, 2, 1}, {3, 1, 3, 3, 2}, {4}});
    const Catalogue catalogue = MakeCatalogue({{TypeCatergory::Vehicle, {TypeModel::Car}}});
    ModelState before;
    {
        // The inner scope destroys this bench and its world before the second bench opens the same
        // file.
        ModelBench bench;
        auto& store = bench.world.Get<engine::SaveStore>();
        ASSERT_TRUE(store.Open(file));
        auto setUp = ProgressRecordStore::SetUp(store, catalogue);
        auto record = setUp.record.FindModelShared(TypeCatergory::Vehicle, TypeModel::Car);
        std::vector<TypePart> parts;
        for (int tp : t.PartTypes()) parts.push_back(TypePartFromIndex(tp));
        ASSERT_TRUE(FillPartEntriesIfEmpty(*record, parts));
        bench.Open(t, record);
        bench.Advance(0.7);
        bench.ColourPart(*bench.model->Part(0));
        bench.Advance(0.7);
        PartTheModel& p1 = *bench.model->Part(1);
        bench.ColourPart(p1, 2);
        // Thrown but not landed: claimed and recorded only.
        int inFlight = p1.marbleValues->Find(3)->back();
        p1.UnOnClickMarble(inFlight);
        ASSERT_TRUE(ProgressRecordStore::Save(store, setUp.record));
        p1.ChangeColorMarble(inFlight);  // lands after the write: the restore must agree
        before = Capture(bench);
    }
    ModelBench bench;
    auto& store = bench.world.Get<engine::SaveStore>();
    ASSERT_TRUE(store.Open(file));
    auto setUp = ProgressRecordStore::SetUp(store, catalogue);
    // Shows that SetUp found the record in the file; a newly made one would carry no progress to
    // compare.
    EXPECT_FALSE(setUp.created);
    auto record = setUp.record.FindModelShared(TypeCatergory::Vehicle, TypeModel::Car);
    EXPECT_TRUE(record->IsPlay);
    bench.Open(t, record);
    bench.Advance(0.7);
    ModelState after = Capture(bench);
    EXPECT_EQ(after.marbles, before.marbles);
    EXPECT_EQ(after.uncoloured, before.uncoloured);
    EXPECT_EQ(after.active, before.active);
    EXPECT_EQ(after.current, before.current);
    EXPECT_EQ(after.current, 1);
    // Part 0 of the three is complete and part 1 only begun, so the bar reads 1/3: a partly
    // coloured part adds nothing.
    EXPECT_FLOAT_EQ(bench.process->fillAmount, 1.0f / 3.0f);
}

}  // namespace
}  // namespace game::test
