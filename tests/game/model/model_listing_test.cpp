/*
 * Checks the one-line summaries of a small content folder written to a scratch directory. The
 * listing runs twice: first against a record with some progress, then with no record and one model
 * file gone.
 */
#include "game/model/model_listing.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/data/record_setup.h"
#include "tests/game/data/content_fixture.h"

namespace game::test {
namespace {

TEST(ModelListing, ListsEveryModelWithSizeAndProgress) {
    engine::SetConsoleLogLevel(spdlog::level::off);
    ScratchDir dir;
    WriteSmallContent(dir.path());
    engine::World world;
    auto& resources = world.Get<engine::ResourceStore>();
    resources.SetRoot(dir.path());

    auto catalogue = LoadCatalogue([&](const std::string& p, std::string* e) { return resources.ReadJson(p, e); });
    DataCatergory record = BuildFreshRecord(*catalogue);
    auto tank = record.FindModelShared(TypeCatergory::Vehicle, TypeModel::Tank);
    // The entries must exist before the next lines, which dereference what Find returns. Of the
    // ids set there, three name different real marbles, and 3 of 6 gives the 50%.
    FillPartEntriesIfEmpty(*tank, {TypePart::Part_1, TypePart::Part_2, TypePart::Part_3});
    // 6 marbles; ids 0 and 1 of the first part, id 0 of the third, a repeat and a stray id.
    (*tank->DataPartTheModel.Find(TypePart::Part_1))->listIdMarblesFillColor = {0, 1, 1};
    (*tank->DataPartTheModel.Find(TypePart::Part_3))->listIdMarblesFillColor = {0, 17};
    // Done follows this flag and not the marbles: the expected line reads progress=0% and
    // done=yes.
    record.FindModel(TypeCatergory::Special, TypeModel::Minions)->IsDone = true;

    std::vector<ModelListing> listings;
    ASSERT_TRUE(ListModels(resources, &record, listings));
    std::vector<std::string> lines;
    for (auto& l : listings) lines.push_back(FormatListing(l));
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Vehicle/Car parts=2 marbles=5 colours=3 progress=0% done=no",
                         "Vehicle/Tank parts=3 marbles=6 colours=5 progress=50% done=no",
                         "Special/Minions parts=1 marbles=2 colours=2 progress=0% done=yes",
                     }));

    listings.clear();
    // A model whose file is missing keeps its place in the listing, marked as not usable, so there
    // are still three entries.
    std::filesystem::remove(dir.path() / "PrefabModel/Vehicle/Car.json");
    ASSERT_TRUE(ListModels(resources, nullptr, listings));
    ASSERT_EQ(listings.size(), 3u);
    EXPECT_FALSE(listings[0].usable);
    EXPECT_EQ(FormatListing(listings[1]), "Vehicle/Tank parts=3 marbles=6 colours=5 progress=0% done=no");
}

}  // namespace
}  // namespace game::test
