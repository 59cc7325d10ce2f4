/*
 * Checks three small tools in a bare world with no game scene: the wipe of saved progress, the log
 * line with the time since start, and the listing of an object's children. Each test builds its
 * own world, so no stored value or clock time carries over from another. The wipe works on the two
 * stores handed to it and returns the keys it removed, while the other two tools are components
 * that must sit on an object first. Log output is read through a capture made before the call
 * under test.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/pref_store.h"
#include "engine/store/save_store.h"
#include "game/app/get_name.h"
#include "game/app/new_behaviour_script1.h"

namespace game {
namespace {

TEST(DeleteData, RemovesProgressAndTheMusicSwitchAndKeepsCoinsAndTheOtherSettings) {
    engine::World world;
    auto& save = world.Get<engine::SaveStore>();
    auto& prefs = world.Get<engine::PrefStore>();
    for (const char* key : {"ColorR", "ColorG", "ColorB", "ColorA"}) save.Save(key, 0.5f);
    save.Save("Date", std::string("2026-12-24"));
    save.Save("DataProgressModels", engine::Document::object());
    save.Save("music", false);
    save.Save("KeyTut", true);
    save.Save("Coin", 250);
    save.Save("Year", 2026);
    save.Save("KeyRating", true);
    save.Save("sound", false);
    save.Save("vibration", false);
    prefs.SetInt("IS_SHOW_RATE", 1);
    prefs.SetInt("CountOpenGame", 7);

    // The result lists the removed keys in a fixed order, and comparing whole vectors checks that
    // order as well as the content.
    const auto removed = NewBehaviourScript1::DeleteData(save, prefs);
    EXPECT_EQ(removed, (std::vector<std::string>{"ColorR", "ColorG", "ColorB", "ColorA", "Date", "DataProgressModels",
                                                 "music", "KeyTut"}));
    for (const auto& key : removed) EXPECT_FALSE(save.Exists(key)) << key;
    // The defaults in these loads differ from the stored values, so a key removed by mistake would
    // give the default and fail the check.
    EXPECT_EQ(save.Load<int>("Coin", 0), 250);
    EXPECT_EQ(save.Load<int>("Year", 0), 2026);
    EXPECT_TRUE(save.Load<bool>("KeyRating", false));
    EXPECT_FALSE(save.Load<bool>("sound", true));
    EXPECT_FALSE(save.Load<bool>("vibration", true));
    // The rating answer is reset to 0 and not removed; a missing key would give -1 here.
    EXPECT_EQ(prefs.GetInt("IS_SHOW_RATE", -1), 0);
    EXPECT_EQ(prefs.GetInt("CountOpenGame", -1), 7);
}

TEST(DeleteData, OnAFreshInstallRemovesNothingAndStillClearsTheRatingAnswer) {
    engine::World world;
    // With nothing saved the list is empty, as it names just the keys that existed, yet the rating
    // answer is still written.
    const auto removed = NewBehaviourScript1::DeleteData(world.Get<engine::SaveStore>(), world.Get<engine::PrefStore>());
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(world.Get<engine::PrefStore>().GetInt("IS_SHOW_RATE", -1), 0);
}

TEST(SetUI, WritesTheTimeSinceStartToTheLog) {
    engine::World world;
    auto& tools = world.CreateObject("Tools").AddComponent<NewBehaviourScript1>();
    // Thirty ticks of a sixtieth are about half a second, enough for the logged time to be clearly
    // above zero.
    for (int i = 0; i < 30; ++i) world.Tick(1.0 / 60.0);
    ASSERT_GT(world.clock().time(), 0.4);
    engine::LogCapture log;
    tools.SetUI();
    EXPECT_TRUE(log.Contains(" thoi gian " + fmt::format("{}", world.clock().time())));
}

// isAll takes precedence: the first case leaves isActive false and still lists all three children.
// With isAll false, isActive picks either the active or the inactive ones.
struct ListCase {
    const char* name;
    bool isAll;
    bool isActive;
    const char* expected;
};

class GetNameChild : public ::testing::TestWithParam<ListCase> {};

TEST_P(GetNameChild, ListsTheChildrenItIsAskedFor) {
    engine::World world;
    engine::GameObject& root = world.CreateObject("Root");
    world.CreateObject("A", &root.transform());
    // The one inactive child, placed in the middle so that a filter has to skip it and carry on:
    // the active list is A,C, and the inactive one B, with a comma after each name.
    world.CreateObject("B", &root.transform()).SetActive(false);
    world.CreateObject("C", &root.transform());
    auto& lister = root.AddComponent<GetName>();
    lister.isAll = GetParam().isAll;
    lister.isActive = GetParam().isActive;
    engine::LogCapture log;
    EXPECT_EQ(lister.GetNameChild(), GetParam().expected);
    EXPECT_TRUE(log.Contains(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Filters, GetNameChild,
                         ::testing::Values(ListCase{"All", true, false, "ListName:A,B,C,"},
                                           ListCase{"Active", false, true, "ListName:A,C,"},
                                           ListCase{"Inactive", false, false, "ListName:B,"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GetNameChildOfLeaf, AnObjectWithoutChildrenListsNothing) {
    engine::World world;
    auto& lister = world.CreateObject("Leaf").AddComponent<GetName>();
    lister.isAll = true;
    // The prefix is written even when there is nothing to list.
    EXPECT_EQ(lister.GetNameChild(), "ListName:");
}

}  // namespace
}  // namespace game
