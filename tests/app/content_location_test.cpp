/*
 * Checks how a program finds its content: from a bin folder it takes share/marbles next to it,
 * provided the catalogue file is there, and from the build folder it uses the compiled-in path.
 * The fixture builds a small install tree for each test and removes it afterwards.
 */
#include "app/content_location.h"

#include <fstream>

#include <gtest/gtest.h>

namespace app {
namespace {

namespace fs = std::filesystem;

class InstalledContent : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("marbles_content_location_" + std::to_string(::getpid()));
        // A run that crashed may have left this folder behind, and process ids come round again.
        fs::remove_all(root_);
        fs::create_directories(root_ / "usr/bin");
    }
    void TearDown() override { fs::remove_all(root_); }
    void Catalogue(const fs::path& contentDir) {
        fs::create_directories(contentDir / "Data");
        std::ofstream(contentDir / "Data/Catergory.json") << "{}";
    }
    fs::path root_;
};

TEST_F(InstalledContent, ProgramInBinReadsShareBesideIt) {
    Catalogue(root_ / "usr/share/marbles");
    EXPECT_EQ(InstalledContentDir(root_ / "usr/bin/marbles"), (root_ / "usr/share/marbles").lexically_normal());
}

TEST_F(InstalledContent, AFolderWithoutTheCatalogueIsNotContent) {
    // The Data folder exists but is empty, so this fails if the folder alone is taken as proof of
    // content.
    fs::create_directories(root_ / "usr/share/marbles/Data");
    EXPECT_TRUE(InstalledContentDir(root_ / "usr/bin/marbles").empty());
}

TEST_F(InstalledContent, NoShareFolderGivesNothing) {
    EXPECT_TRUE(InstalledContentDir(root_ / "usr/bin/marbles").empty());
}

TEST(DefaultContent, ABuildFolderProgramFallsBackToTheSourceTree) {
    // The test program lives in the build folder, which has no share/marbles beside it.
    EXPECT_EQ(DefaultContentDir(), MARBLES_DEFAULT_CONTENT_DIR);
}

}  // namespace
}  // namespace app
