/*
 * Checks how the sound collection is read from JSON and how a clip is looked up in it. The
 * parameterised cases each write a file into a scratch directory, point the resource store there
 * and compare the whole map, so a surplus entry fails just as a missing one does. The last test
 * reads the shipped content instead and also checks that the named clips exist.
 */
#include "game/app/sound_data.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/resources/resource_store.h"

namespace game {
namespace {

struct LoadCase {
    const char* name;
    const char* text;  // nullptr: no file
    // Empty where the file is absent or unusable: loading then yields an empty collection instead
    // of failing.
    std::map<SoundType, std::string> expected;
};

class SoundDataLoad : public ::testing::TestWithParam<LoadCase> {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X characters in place, so the pattern must be a writable
        // string, and the directory's name is known only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "sound-data-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_P(SoundDataLoad, KeepsTheUsableEntries) {
    std::filesystem::create_directories(dir_ / "Data");
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before Load reads it.
    if (GetParam().text) std::ofstream(dir_ / "Data/SoundData.json") << GetParam().text;
    engine::World world;
    auto& resources = world.Get<engine::ResourceStore>();
    resources.SetRoot(dir_);
    EXPECT_EQ(SoundData::Load(resources).soundCollection, GetParam().expected);
}

// Entries are judged singly: in the second case the unknown type and the number are dropped, yet
// the valid entry beside them stays.
INSTANTIATE_TEST_SUITE_P(
    Files, SoundDataLoad,
    ::testing::Values(
        LoadCase{"Whole", R"({"soundCollection": {"Click": "Sounds/click", "Win": "Sounds/win"}})",
                 {{SoundType::Click, "Sounds/click"}, {SoundType::Win, "Sounds/win"}}},
        LoadCase{"UnknownTypeAndNonTextClipLeftOut",
                 R"({"soundCollection": {"Boom": "Sounds/x", "Win": 4, "BallImpact1": "Sounds/pop"}})",
                 {{SoundType::BallImpact1, "Sounds/pop"}}},
        LoadCase{"NoCollection", R"({"sounds": {}})", {}}, LoadCase{"NotJson", "{", {}},
        LoadCase{"NoFile", nullptr, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SoundData, ALookupOfATypeWithoutAClipIsLogged) {
    SoundData data;
    data.soundCollection[SoundType::Click] = "Sounds/click";
    engine::LogCapture log;
    EXPECT_EQ(data.GetSound(SoundType::Click), std::optional<std::string>("Sounds/click"));
    EXPECT_EQ(data.GetSound(SoundType::BallImpact2), std::nullopt);
    EXPECT_TRUE(log.Contains("SoundCollection does not have BallImpact2"));
}

TEST(SoundData, TheShippedCollectionHasEveryPlayedEffect) {
    engine::World world;
    auto& resources = world.Get<engine::ResourceStore>();
    resources.SetRoot(MARBLES_TEST_CONTENT_DIR);
    const SoundData data = SoundData::Load(resources);
    for (SoundType t : {SoundType::BallImpact1, SoundType::Win, SoundType::Click}) {
        auto clip = data.GetSound(t);
        // Stops the test here, since the next line dereferences the optional.
        ASSERT_TRUE(clip) << ToString(t);
        EXPECT_TRUE(resources.Exists(*clip)) << *clip;
    }
}

}  // namespace
}  // namespace game
