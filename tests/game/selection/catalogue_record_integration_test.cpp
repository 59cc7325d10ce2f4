// The progress record the catalogue screen builds at the first start and keeps across starts,
// and the category buttons made from it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/gameplay/game_play_controller.h"
#include "game/selection/catergory_manager.h"
#include "game/selection/item_catergory.h"
#include "game/selection/popup_choose_model_controller.h"
#include "game/selection/process_controller.h"
#include "tests/game/data/content_fixture.h"
#include "tests/game/selection/catalogue_screen_fixture.h"

namespace game::test {
namespace {

// Starts the catalogue on a store file and compares three views of the same content: the record
// read back from the store, the record held by the screen, and the buttons built from it. A first
// start creates the record with every model locked and untouched. A later start on the same file
// keeps what is there and adds what the catalogue has gained, without removing what it has
// dropped.
TEST(CatalogueScreen, FirstStartBuildsAndSavesTheRecordWithEveryCategoryAndModel) {
    ScratchDir dir;
    ScreensScene scene({{{TC::Vehicle, {TM::Car, TM::Tank}}, {TC::Rainbow_Friends, {TM::Red}}, {TC::DC_Comic, {TM::Captain}}}},
                       dir.path() / "save.db");

    auto stored = Stored(scene.world);
    ASSERT_TRUE(stored) << "the record is saved at the first start";
    std::vector<std::string> cats;
    for (const auto& [cat, all] : stored->Catergorys) {
        cats.push_back(std::string(ToString(cat)));
        for (const auto& [model, data] : all->DataAll) {
            EXPECT_TRUE(data->IsLock) << ToString(model);
            EXPECT_FALSE(data->IsPlay);
            EXPECT_FALSE(data->IsDone);
            // Parts are not recorded until a model is opened, so the list is still empty here.
            EXPECT_TRUE(data->DataPartTheModel.empty());
        }
    }
    EXPECT_EQ(cats, (std::vector<std::string>{"Vehicle", "Rainbow_Friends", "DC_Comic"}));
    ASSERT_EQ(stored->Catergorys.Find(TC::Vehicle)->get()->DataAll.size(), 2u);
    EXPECT_TRUE(scene.home().recordCreated);

    // One button per category, in catalogue order, each labelled with blanks for underscores.
    EXPECT_EQ(Children(scene, ScreensScene::kCategories), cats);
    std::vector<std::string> labels;
    for (const auto& button : scene.home().CatergoryManager->buttons()) labels.push_back(button->label());
    EXPECT_EQ(labels, (std::vector<std::string>{"Vehicle", "Rainbow Friends", "DC Comic"}));
    auto* label = scene.Find(ScreensScene::kCategories + "/Rainbow_Friends/Label")->GetComponent<engine::Text>();
    EXPECT_EQ(label->text(), "Rainbow Friends");
}

TEST(CatalogueScreen, ACategoryLabelShowsEveryUnderscoreAsABlank) {
    const std::pair<std::string, std::string> cases[] = {
        {"Vehicle", "Vehicle"}, {"DC_Comic", "DC Comic"}, {"A_B_C", "A B C"}, {"__", "  "}, {"", ""}};
    // Each underscore is replaced one for one, without trimming or merging: "__" becomes two
    // blanks, and an empty key stays empty.
    for (const auto& [key, label] : cases) EXPECT_EQ(ItemCatergory::Label(key), label) << key;
}

TEST(CatalogueScreen, AReturningPlayerKeepsProgressAndGetsEveryModelTheCatalogueGained) {
    ScratchDir dir;
    const auto file = dir.path() / "save.db";
    {
        // The first session sits in its own block so that it has ended before the second opens the
        // same file.
        ScreensScene first({{{TC::Vehicle, {TM::Car, TM::Tank}}}}, file);
        first.OpenFromCatalogue(TC::Vehicle, TM::Car);
        ASSERT_TRUE(first.session().gameObject().activeSelf());
        // Half the fill is enough to leave real progress without finishing the model; going back
        // then returns to the list.
        ASSERT_TRUE(first.AutoFillUntil([&] { return first.session().Process->FillAmount >= 0.5f; }));
        first.Tap(ScreensScene::kHud + "/GroupUIPlay/BtnBack");
    }
    // Same number of models, but Tank made way for Truck.
    ScreensScene second({{{TC::Vehicle, {TM::Car, TM::Truck}}, {TC::Special, {TM::Minions}}}}, file);
    // False shows that the stored record was taken up and not built anew, which would have lost
    // Car's progress.
    EXPECT_FALSE(second.home().recordCreated);
    const DataCatergory& record = second.home().DataProgressModels();
    const DataModel* car = record.FindModel(TC::Vehicle, TM::Car);
    ASSERT_TRUE(car);
    EXPECT_TRUE(car->IsPlay);
    EXPECT_FALSE(car->DataPartTheModel.empty());
    // Both starts have two vehicles, so comparing counts would find nothing new; Truck is found
    // only by looking up each configured model.
    ASSERT_TRUE(record.FindModel(TC::Vehicle, TM::Truck)) << "a configured model gets a record even when counts match";
    EXPECT_TRUE(record.FindModel(TC::Vehicle, TM::Truck)->IsLock);
    ASSERT_TRUE(record.FindModel(TC::Special, TM::Minions)) << "a new category gets its record";
    EXPECT_TRUE(record.FindModel(TC::Vehicle, TM::Tank)) << "a model the catalogue dropped stays in the record";

    second.Tap(ScreensScene::kCategories + "/Vehicle");
    EXPECT_EQ(TilesOnly(second.ListEntries()), (std::vector<std::string>{"Car", "Truck"}));
    second.Tap(ScreensScene::kList + "/Truck");
    // Reads the store again after Truck is opened, to show that saving the merged record loses
    // neither the dropped Tank nor Car's state.
    auto stored = Stored(second.world);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->FindModel(TC::Vehicle, TM::Tank)) << "and it is written back with the rest";
    EXPECT_TRUE(stored->FindModel(TC::Vehicle, TM::Car)->IsPlay);
}

}  // namespace
}  // namespace game::test
