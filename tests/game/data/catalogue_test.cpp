/*
 * Loads the catalogue, single category files and model templates from a small content tree that
 * the fixture writes anew for each test. The tests then overwrite or remove single files and load
 * again, checking both the result and the log lines that name the path. Damage is meant to stay
 * local: a bad entry loses itself, a bad price or reward loses only that value, and a broken model
 * file leaves its category empty. A category list with nothing in it is different, as the whole
 * catalogue then fails to load.
 */
#include "game/data/catalogue.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/resources/resource_store.h"
#include "game/data/resource_json_reader.h"
#include "game/model/template_loader.h"
#include "tests/game/data/content_fixture.h"

namespace game::test {
namespace {

class CatalogueTest : public ::testing::Test {
protected:
    CatalogueTest() {
        engine::SetConsoleLogLevel(spdlog::level::off);
        WriteSmallContent(dir.path());
        resources.SetRoot(dir.path());
    }
    ScratchDir dir;
    engine::World world;
    // Declared after the world because members are initialised in order and this reference is
    // taken from it. The constructor body then points the store at the finished content.
    engine::ResourceStore& resources = world.Get<engine::ResourceStore>();
};

TEST_F(CatalogueTest, LoadsCategoriesAndModelsInAuthoredOrder) {
    auto c = LoadCatalogue(ResourceJsonReader(resources));
    ASSERT_TRUE(c);
    // The keys are gathered in iteration order, so comparing the vectors checks the order as well
    // as the members.
    std::vector<TypeCatergory> cats;
    for (auto& [cat, icon] : c->assetCatergory.Catergorys) cats.push_back(cat);
    EXPECT_EQ(cats, (std::vector<TypeCatergory>{TypeCatergory::Vehicle, TypeCatergory::Special}));
    std::vector<TypeModel> vehicles;
    for (auto& [m, pics] : c->Config(TypeCatergory::Vehicle).AssetModels) vehicles.push_back(m);
    EXPECT_EQ(vehicles, (std::vector<TypeModel>{TypeModel::Car, TypeModel::Tank}));
    EXPECT_EQ(c->Config(TypeCatergory::Vehicle).AssetModels.Find(TypeModel::Tank)->SpriteModelDefault,
              "Sprites/Models/Tank_Default");
    // A category outside the catalogue gives an empty configuration that can be read like the
    // others.
    EXPECT_TRUE(c->Config(TypeCatergory::DC_Comic).AssetModels.empty());

    // Reordering the authored list reorders the models, nothing else needed.
    WriteFile(dir.path() / "Data/Vehicle.json", R"({"AssetModels":[
        {"type":"Tank","SpriteModelFullColor":"a","SpriteModelDefault":"b"},
        {"type":"Car","SpriteModelFullColor":"c","SpriteModelDefault":"d"}]})");
    auto again = LoadDataConfig(ResourceJsonReader(resources), TypeCatergory::Vehicle);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->AssetModels.First()->first, TypeModel::Tank);
}

TEST_F(CatalogueTest, BadEntriesAreLeftOutWithThePath) {
    WriteFile(dir.path() / "Data/Vehicle.json", R"({"AssetModels":[
        {"type":"Car","SpriteModelFullColor":"a","SpriteModelDefault":"b"},
        {"type":"Hovercraft","SpriteModelFullColor":"a","SpriteModelDefault":"b"},
        {"type":"Tank","SpriteModelFullColor":"a"},
        {"type":"Car","SpriteModelFullColor":"a","SpriteModelDefault":"b"},
        7]})");
    engine::LogCapture log;
    auto config = LoadDataConfig(ResourceJsonReader(resources), TypeCatergory::Vehicle);
    ASSERT_TRUE(config);
    EXPECT_EQ(config->AssetModels.size(), 1u);
    // Of the five entries one Car stays. The unknown type, the Tank without its default picture,
    // the repeated Car and the bare 7 make the four logged ones.
    EXPECT_EQ(log.Count("Data/Vehicle: entry"), 4u);
}

TEST_F(CatalogueTest, PricesAndRewardsAreTakenOrRefusedWithTheModelKeptPlayable) {
    struct Case {
        const char* fields;  // what the Tank entry adds
        int price;
        // No value means that the reward was absent or refused, which differs from an authored
        // reward of 0. A price has no such state and falls back to 0.
        std::optional<int> reward;
        bool logged;
    };
    // The limits themselves are taken, 100000 for a price and 10000 for a reward, and one more is
    // refused. Each field is judged alone: a price of -300 becomes 0 while the reward of 120
    // beside it stays. The price of twenty nines does not fit a 64-bit integer. An explicit null
    // is refused and logged, unlike a key that is simply absent.
    const Case cases[] = {
        {"", 0, std::nullopt, false},
        {R"(,"price":600,"reward":120)", 600, 120, false},
        {R"(,"price":0,"reward":0)", 0, 0, false},
        {R"(,"price":100000,"reward":10000)", 100000, 10000, false},
        {R"(,"price":-300,"reward":120)", 0, 120, true},
        {R"(,"price":600,"reward":-5)", 600, std::nullopt, true},
        {R"(,"price":100001)", 0, std::nullopt, true},
        {R"(,"price":99999999999999999999)", 0, std::nullopt, true},
        {R"(,"reward":10001)", 0, std::nullopt, true},
        {R"(,"price":"600","reward":12.5)", 0, std::nullopt, true},
        {R"(,"price":null)", 0, std::nullopt, true},
    };
    for (const Case& c : cases) {
        // The fields are spliced in behind the Tank's last picture, which is why each non-empty
        // case begins with a comma.
        WriteFile(dir.path() / "Data/Vehicle.json",
                  std::string(R"({"AssetModels":[{"type":"Car","SpriteModelFullColor":"a","SpriteModelDefault":"b"},)") +
                      R"({"type":"Tank","SpriteModelFullColor":"a","SpriteModelDefault":"b")" + c.fields + "}]}");
        // A new capture for each case, so a refusal logged by an earlier one cannot satisfy this
        // one.
        engine::LogCapture log;
        auto config = LoadDataConfig(ResourceJsonReader(resources), TypeCatergory::Vehicle);
        ASSERT_TRUE(config) << c.fields;
        EXPECT_EQ(config->AssetModels.size(), 2u) << c.fields;  // never left out for its economy
        const ModelEconomy tank = config->EconomyOf(TypeModel::Tank);
        EXPECT_EQ(tank.price, c.price) << c.fields;
        EXPECT_EQ(tank.reward, c.reward) << c.fields;
        // Compared for equality, so an accepted entry that logs a refusal fails just as a refused
        // entry that logs none.
        EXPECT_EQ(log.Contains("Data/Vehicle: ") && log.Contains("of Tank refused"), c.logged) << c.fields;
        EXPECT_EQ(config->EconomyOf(TypeModel::Car).price, 0) << c.fields;
    }
}

TEST_F(CatalogueTest, MissingOrMalformedFilesAreLoggedByPath) {
    // Two kinds of damage in one load: Special has no file, and Vehicle has JSON that breaks off
    // inside its list.
    std::filesystem::remove(dir.path() / "Data/Special.json");
    WriteFile(dir.path() / "Data/Vehicle.json", "{\"AssetModels\":[");
    engine::LogCapture log;
    auto c = LoadCatalogue(ResourceJsonReader(resources));
    ASSERT_TRUE(c);  // the categories stay, without models
    EXPECT_TRUE(c->Config(TypeCatergory::Special).AssetModels.empty());
    EXPECT_TRUE(c->Config(TypeCatergory::Vehicle).AssetModels.empty());
    EXPECT_TRUE(log.Contains("Data/Special"));
    EXPECT_TRUE(log.Contains("Data/Vehicle"));

    WriteFile(dir.path() / "Data/Catergory.json", "{\"Catergorys\":{}}");
    // Drops the lines of the first load, so the path found below comes from the second.
    log.Clear();
    EXPECT_FALSE(LoadCatalogue(ResourceJsonReader(resources)));
    EXPECT_TRUE(log.Contains("Data/Catergory"));
}

TEST_F(CatalogueTest, TemplatesLoadOrAreLeftOutWithThePath) {
    auto car = LoadModelTemplate(resources, TypeCatergory::Vehicle, TypeModel::Car);
    ASSERT_TRUE(car);
    EXPECT_EQ(car->MarbleCount(), 5);
    struct Case {
        const char* what;
        std::string text;  // empty: no file
    };
    // The last case is a well-formed template that names Car but lies in the Tank file, so the
    // name inside has to agree with the model asked for.
    const Case cases[] = {
        {"missing", ""},
        {"malformed", "{\"format\":1,\"type\":\"Tank\""},
        {"bad shape", "{\"format\":1,\"type\":\"Tank\",\"parts\":7}"},
        {"other model", TemplateToJson(SmallTemplate("Car", {{1}})).dump()},
    };
    for (const Case& c : cases) {
        auto file = dir.path() / "PrefabModel/Vehicle/Tank.json";
        // Clears the file of the case before. Removing a file that is not there is no error, so
        // this also works when none was written.
        std::filesystem::remove(file);
        if (!c.text.empty()) WriteFile(file, c.text);
        engine::LogCapture log;
        EXPECT_FALSE(LoadModelTemplate(resources, TypeCatergory::Vehicle, TypeModel::Tank)) << c.what;
        EXPECT_TRUE(log.Contains("PrefabModel/Vehicle/Tank")) << c.what;
    }
}

TEST_F(CatalogueTest, NameListLogsEveryModelThenTheEnumerationLine) {
    auto config = LoadDataConfig(ResourceJsonReader(resources), TypeCatergory::Vehicle);
    ASSERT_TRUE(config);
    // Capturing starts after the load, because the comparison below takes the whole log and a line
    // from loading would break it.
    engine::LogCapture log;
    config->GetNameAllList();
    EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Key : Car", "Key : Tank", "TypeModel.Car,TypeModel.Tank,"}));
}

}  // namespace
}  // namespace game::test
