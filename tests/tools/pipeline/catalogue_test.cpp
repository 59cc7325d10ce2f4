/*
 * Checks model prices and rewards from the pricing rule through to the shipped data. The first
 * test covers UnlockPriceAt alone, and the second passes CategoryModelsJson output to the game's
 * own DataConfigFromJson. The last reads the shipped category list, then the file named by each
 * category's type, and checks the values in their listed order.
 */
#include "tools/pipeline/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/log/log.h"
#include "game/data/catalogue.h"
#include "game/gameplay/coin_wallet.h"

namespace pipeline {
namespace {

TEST(PipelineCatalogue, TheFirstTwoModelsAreFreeThenPricesRiseToTheCap) {
    // Two free models, then 300 more for each one: index 5 costs 4 x 300 = 1200, and index 6 would
    // reach 1500 but stays at 1200.
    const int expected[] = {0, 0, 300, 600, 900, 1200, 1200, 1200};
    for (int i = 0; i < int(std::size(expected)); ++i) EXPECT_EQ(UnlockPriceAt(i), expected[i]) << i;
}

TEST(PipelineCatalogue, WrittenPricesAndRewardsReadBackInTheGame) {
    CatalogueCategory cat{"Vehicle", "Car", {"Car", "Truck", "Train", "Plane"}};
    // The map sorts by name, which would put Plane second. The expected prices follow the
    // category's order instead, making Car and Truck free.
    const std::map<std::string, int> marbles{{"Car", 500}, {"Truck", 3000}, {"Train", 9000}, {"Plane", 4000}};
    auto written = CategoryModelsJson(cat, marbles);
    // Must exist before the parse, so that anything the reader logs is caught and fails the test.
    engine::LogCapture log;
    auto config = game::DataConfigFromJson(written, "Data/Vehicle", nullptr);
    ASSERT_TRUE(config);
    EXPECT_TRUE(log.Lines().empty());
    struct Case {
        game::TypeModel model;
        int price, reward;
    };
    // The rewards fit one coin per 20 marbles held within 50 to 300: 500 gives 25, raised to 50;
    // 3000 gives 150; 9000 gives 450, cut to 300; 4000 gives 200.
    const Case cases[] = {{game::TypeModel::Car, 0, 50},
                          {game::TypeModel::Truck, 0, 150},
                          {game::TypeModel::Train, 300, 300},
                          {game::TypeModel::Plane, 600, 200}};
    for (const Case& c : cases) {
        EXPECT_EQ(config->EconomyOf(c.model).price, c.price) << int(c.model);
        EXPECT_EQ(config->EconomyOf(c.model).reward, c.reward) << int(c.model);
    }
}

// The shipped catalogue as the pipeline last wrote it: every model priced and rewarded.
TEST(PipelineCatalogue, ShippedCategoriesStartFreeAndRiseWithRewardsInRange) {
    const std::filesystem::path data = std::filesystem::path(MARBLES_TEST_CONTENT_DIR) / "Data";
    // With exceptions off, a missing or malformed file gives a discarded value, which the callers
    // assert on.
    auto read = [&](const std::string& name) {
        std::ifstream in(data / (name + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::ordered_json::parse(text.str(), nullptr, false);
    };
    const auto categories = read("Catergory");
    ASSERT_FALSE(categories.is_discarded());
    ASSERT_FALSE(categories["Catergorys"].empty());
    for (const auto& c : categories["Catergorys"]) {
        const std::string category = c["type"].get<std::string>();
        const auto json = read(category);
        ASSERT_FALSE(json.is_discarded()) << category;
        int index = 0, lastPrice = 0;
        for (const auto& e : json["AssetModels"]) {
            const int price = e.at("price").get<int>(), reward = e.at("reward").get<int>();
            if (index < kFreeModels) {
                EXPECT_EQ(price, 0) << category << " " << e["type"];
            } else {
                // The first priced model must cost at least one step, and later ones no less than
                // the one before. Equal prices are allowed because of the cap.
                EXPECT_GE(price, std::max(lastPrice, kPriceStep)) << category << " " << e["type"];
                EXPECT_LE(price, kMaxPrice) << category << " " << e["type"];
            }
            EXPECT_GE(reward, 50) << e["type"];
            EXPECT_LE(reward, 300) << e["type"];
            lastPrice = price;
            ++index;
        }
        // An empty model list would skip every check above, so at least one entry is required.
        EXPECT_GT(index, 0) << category;
    }
}

}  // namespace
}  // namespace pipeline
