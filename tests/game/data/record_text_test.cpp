/*
 * Checks a cache that hands out the text of a whole record without redoing unchanged models. The
 * cache does not notice edits by itself: whoever changes a model must call Invalidate with its
 * category and type before asking for the text again. The reference in each check is a full
 * serialisation of the same record.
 */
#include "game/data/record_text.h"

#include <gtest/gtest.h>

#include "engine/core/document.h"
#include "game/data/record_json.h"
#include "game/data/record_setup.h"
#include "tests/game/data/content_fixture.h"

namespace game::test {
namespace {

using TC = TypeCatergory;
using TM = TypeModel;

// The uncached text, which the cache has to match byte for byte.
std::string Whole(const DataCatergory& record) { return engine::DumpDocument(ToJson(record)); }

TEST(RecordTextCache, GivesTheWholeRecordsTextAndRedoesOnlyWhatWasMarkedChanged) {
    DataCatergory record = BuildFreshRecord(MakeCatalogue(
        {{TC::Vehicle, {TM::Car, TM::Tank}}, {TC::Special, {TM::Minions}}}));
    DataModel& car = *record.FindModel(TC::Vehicle, TM::Car);
    FillPartEntriesIfEmpty(car, {TypePart::Part_1, TypePart::Part_2});
    RecordTextCache cache;
    EXPECT_EQ(cache.Text(record), Whole(record));

    AddIdColorMaskFill(**car.DataPartTheModel.Find(TypePart::Part_2), 17);
    car.IsPlay = true;
    const std::string before = cache.Text(record);
    EXPECT_NE(before, Whole(record)) << "a change not marked keeps the text made before";
    cache.Invalidate(TC::Vehicle, TM::Car);
    EXPECT_EQ(cache.Text(record), Whole(record));

    // The second edit is in another category, so the new text must join it with the Car text
    // redone earlier.
    record.FindModel(TC::Special, TM::Minions)->IsDone = true;
    cache.Invalidate(TC::Special, TM::Minions);
    const std::string text = cache.Text(record);
    EXPECT_EQ(text, Whole(record));
    auto back = DataCatergoryFromText(text);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->FindModel(TC::Special, TM::Minions)->IsDone);
    EXPECT_EQ((*back->FindModel(TC::Vehicle, TM::Car)->DataPartTheModel.Find(TypePart::Part_2))->listIdMarblesFillColor,
              (std::vector<int>{17}));
}

TEST(RecordTextCache, AnEmptyRecordIsAnEmptyCategoryList) {
    // With no categories there is nothing to join, yet the text must still equal the full dump.
    DataCatergory record;
    RecordTextCache cache;
    EXPECT_EQ(cache.Text(record), Whole(record));
}

}  // namespace
}  // namespace game::test
