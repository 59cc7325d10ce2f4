/*
 * Writes a small content tree into a temporary directory, points a ResourceStore at its "content"
 * folder and checks how names turn into files and data. The fixture rebuilds the tree for each
 * test, so tests may add files freely. Lookups go through Resolve, and the read calls are checked
 * for both their results and their error text. LogCapture objects count the log lines written
 * while they are alive.
 */
#include "engine/resources/resource_store.h"

#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/store/temp_dir_support.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ResourceStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Write("Data/DataAsset.json", R"({"b":1,"a":[1,2]})");
        Write("Data/Catergory.json", R"({"broken": )");
        Write("PrefabModel/Vehicle/Car.json", "{}");
        // The hex escape stops at P, which is no hex digit, so the file holds four bytes, the
        // first being 0x89.
        Write("Sprites/UI/Back.png", "\x89PNG");
        Write("Sounds/click.wav", "RIFF");
        Write("Fonts/Main.ttf", "font");
        // Two files share one stem, so looking up "Data/Both" shows which extension wins: json
        // before png.
        Write("Data/Both.json", "[1]");
        Write("Data/Both.png", "png");
        Write("Notes/readme.txt", "plain");
        // This file really exists, one level above the root. A lookup of "../secret" therefore
        // fails because it leaves the root, not because nothing is there.
        std::ofstream(dir_.path() / "secret.json") << "{}";
        resources_.SetRoot(dir_.path() / "content");
    }
    void Write(const std::string& rel, const std::string& text) {
        fs::path p = dir_.path() / "content" / rel;
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a test reads it.
        std::ofstream(p, std::ios::binary) << text;
    }

    TempDir dir_;
    World world_;
    // Bound to an object that world_ owns, so world_ has to be declared before it.
    ResourceStore& resources_ = world_.Get<ResourceStore>();
};

TEST_F(ResourceStoreTest, PathsWithoutExtensionFindTheFirstKnownKind) {
    struct Case {
        const char* path;
        const char* file;  // relative to the root; empty when nothing is found
    };
    const Case cases[] = {
        {"Data/DataAsset", "Data/DataAsset.json"},
        {"PrefabModel/Vehicle/Car", "PrefabModel/Vehicle/Car.json"},
        {"Sprites/UI/Back", "Sprites/UI/Back.png"},
        {"Sounds/click", "Sounds/click.wav"},
        {"Fonts/Main", "Fonts/Main.ttf"},
        {"Data/Both", "Data/Both.json"},
        {"Sprites/UI/Back.png", "Sprites/UI/Back.png"},
        {"Notes/readme.txt", "Notes/readme.txt"},
        {"Notes/readme", ""},
        {"Data/Missing", ""},
        {"Data", ""},
    };
    for (const Case& c : cases) {
        // An empty file name stands for an empty path, not for the root itself. "Data" is such a
        // case: the folder exists, but a folder is not a resource.
        fs::path want = *c.file ? resources_.root() / c.file : fs::path();
        EXPECT_EQ(resources_.Resolve(c.path), want) << c.path;
        EXPECT_EQ(resources_.Exists(c.path), *c.file != '\0') << c.path;
    }
}

TEST_F(ResourceStoreTest, PathsThatLeaveTheRootAreRefusedWithALogLine) {
    for (const char* path : {"../secret", "/etc/passwd", "Data/../../secret", "..", "", "Data\\..\\..\\secret"}) {
        // A fresh capture for each path keeps the count at exactly one. It is checked before
        // ReadText, which gets the same bad path.
        LogCapture log;
        EXPECT_TRUE(resources_.Resolve(path).empty()) << path;
        EXPECT_EQ(log.Count("resources: refused"), 1u) << path;
        std::string error;
        EXPECT_FALSE(resources_.ReadText(path, &error)) << path;
        EXPECT_FALSE(error.empty());
    }
    LogCapture log;
    Write("Data/..hidden.json", "{}");
    EXPECT_TRUE(resources_.Exists("Data/..hidden")) << "a name that merely starts with dots stays inside";
    EXPECT_EQ(log.Count("refused"), 0u);
}

TEST_F(ResourceStoreTest, ReadsTextBytesAndJsonKeepingKeyOrder) {
    EXPECT_EQ(resources_.ReadText("Notes/readme.txt"), "plain");
    auto bytes = resources_.ReadBytes("Sprites/UI/Back");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->size(), 4u);
    EXPECT_EQ((*bytes)[0], 0x89);
    auto doc = resources_.ReadJson("Data/DataAsset");
    ASSERT_TRUE(doc);
    // "b" comes before "a" as in the file; a JSON type that sorts its keys would swap them.
    EXPECT_EQ(doc->dump(), R"({"b":1,"a":[1,2]})");
}

TEST_F(ResourceStoreTest, BadJsonAndMissingFilesGiveAnErrorNamingThePath) {
    std::string error;
    EXPECT_FALSE(resources_.ReadJson("Data/Catergory", &error));
    EXPECT_NE(error.find("Data/Catergory"), std::string::npos) << error;
    EXPECT_NE(error.find("not valid JSON"), std::string::npos) << error;
    // Cleared so that text left from the first failure cannot satisfy the next check.
    error.clear();
    EXPECT_FALSE(resources_.ReadJson("Data/Nothing", &error));
    EXPECT_NE(error.find("'Data/Nothing' not found"), std::string::npos) << error;
    EXPECT_FALSE(resources_.ReadJson("Data/Nothing")) << "no error out-parameter is fine too";
}

TEST(ResourceStoreNoRootTest, FindsNothingUntilARootIsSet) {
    World world;
    auto& resources = world.Get<ResourceStore>();
    LogCapture log;
    EXPECT_FALSE(resources.Exists("Data/DataAsset"));
    EXPECT_EQ(log.Count("no content root"), 1u);
}

}  // namespace
}  // namespace engine
