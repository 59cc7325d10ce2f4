/*
 * Exercises the folder of imported models on a real temporary directory: cleaning names, adding,
 * listing, loading and removing. Each test starts and ends with the save folder deleted, so none
 * sees another's models. Models are made in memory from a small voxel box and the shipped palette,
 * so no sample file is needed.
 */
#include "game/my_models/my_models_folder.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "game/my_models/game_palette_support.h"
#include "game/my_models/vox_fixtures.h"

namespace game {
namespace {

namespace fs = std::filesystem;

struct MyModelsFolderTest : ::testing::Test {
    fs::path save = fs::temp_directory_path() / ("my_models_test_" + std::to_string(::getpid()));
    void SetUp() override { fs::remove_all(save); }
    void TearDown() override { fs::remove_all(save); }

    // Of the 27 cells in a 3 x 3 x 3 box, 26 lie on the surface; that is the marble count the
    // tests expect.
    VoxelImportResult Model() {
        VoxFile f;
        testing::FillTestPalette(f);
        f.models.push_back(testing::BoxModel({3, 3, 3}, 2));
        std::string error;
        auto r = ImportVoxels(f, "M", testing::ShippedPalette(), VoxelImportLimits{}, &error);
        EXPECT_TRUE(r) << error;
        return *r;
    }
};

TEST_F(MyModelsFolderTest, NamesAreCleaned) {
    // Runs of other characters shrink to one underscore and vanish at the ends, hyphens stay, and
    // 60 characters are cut to 40.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"castle", "castle"}, {"My Castle (2)", "My_Castle_2"},
        {"../../etc", "etc"}, {"__a__b__", "a_b"},
        {"x-y", "x-y"},       {std::string(60, 'k'), std::string(40, 'k')},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(MyModels::CleanName(in, nullptr).value_or("?"), out) << in;
    std::string error;
    EXPECT_FALSE(MyModels::CleanName("...", &error));
    EXPECT_NE(error.find("no letters or digits"), std::string::npos);
}

TEST_F(MyModelsFolderTest, AddListRemove) {
    std::string error;
    // Zed goes in before Abe so that import order and alphabetical order differ.
    ASSERT_TRUE(MyModels::Add(save, "Zed", Model(), testing::ShippedPalette(), "zed.vox", &error))
        << error;
    ASSERT_TRUE(MyModels::Add(save, "Abe", Model(), testing::ShippedPalette(), "abe.vox", &error))
        << error;
    auto list = MyModels::List(save);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].name, "Zed");  // import order, not names
    EXPECT_EQ(list[1].name, "Abe");
    EXPECT_EQ(list[0].source, "zed.vox");
    EXPECT_EQ(list[0].marbles, 26);
    auto t = MyModels::LoadTemplate(save, "Abe", &error);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->MarbleCount(), 26);

    EXPECT_FALSE(
        MyModels::Add(save, "Zed", Model(), testing::ShippedPalette(), "again.vox", &error));
    EXPECT_NE(error.find("already there"), std::string::npos);
    // The refused second Add must leave the first model's data as it was.
    EXPECT_EQ(MyModels::List(save)[0].source, "zed.vox");

    ASSERT_TRUE(MyModels::Remove(save, "Zed", &error)) << error;
    EXPECT_EQ(MyModels::List(save).size(), 1u);
    EXPECT_FALSE(MyModels::Remove(save, "Zed", &error));
    EXPECT_NE(error.find("no model named Zed"), std::string::npos);
    // As a path, ".." under My_Models would mean the save folder itself, so it must not be
    // accepted as a model name.
    EXPECT_FALSE(MyModels::Remove(save, "..", &error));
    EXPECT_TRUE(fs::exists(save / "My_Models" / "Abe"));
    // Nothing but the models' own folders is left behind.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(save / "My_Models")) ++entries;
    // Only Abe remains; a leftover working folder would raise the count.
    EXPECT_EQ(entries, 1);
}

TEST_F(MyModelsFolderTest, IncompleteFoldersAreNotListed) {
    // A template.json alone does not make a listed model, and neither does the empty dot folder
    // below.
    fs::create_directories(save / "My_Models" / "Half");
    std::ofstream(save / "My_Models" / "Half" / "template.json") << "{}";
    fs::create_directories(save / "My_Models" / ".incoming-X-1");
    EXPECT_TRUE(MyModels::List(save).empty());
}

}  // namespace
}  // namespace game
