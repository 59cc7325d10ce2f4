/*
 * Writes events through the analytics log and reads the file back as JSON, one object per line.
 * The same accepted events are also held in memory, which is where they are checked when the log
 * has no file. Each test gets its own temporary folder, removed afterwards.
 */
#include "sdk/analytics/analytics_log.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

class AnalyticsLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A random suffix keeps runs going on at the same time out of each other's folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("analytics_log_test_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
        std::vector<nlohmann::json> out;
        std::ifstream in(file);
        // parse throws on a line that isn't complete JSON, so a broken line fails the test instead
        // of being skipped.
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }

    std::filesystem::path dir_;
};

TEST_F(AnalyticsLogTest, AppendsOneJsonLinePerEventUnderTheSaveFolder) {
    const auto file = sdk::AnalyticsLog::DefaultFile(dir_);
    {
        // The block ends this log's life before the second one opens the same file, as between two
        // runs of the game.
        sdk::AnalyticsLog log(file);
        EXPECT_TRUE(log.LogEventCheckPoint("checkpoint_pick_item"));
        EXPECT_TRUE(log.LogEvent("pick_model_Armored_Vehicle"));
    }
    {
        // A later run adds to the same file.
        sdk::AnalyticsLog log(file);
        EXPECT_TRUE(log.LogEvent("pick_model_Car"));
    }
    auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["kind"], "checkpoint");
    EXPECT_EQ(lines[0]["name"], "checkpoint_pick_item");
    EXPECT_EQ(lines[1]["kind"], "event");
    EXPECT_EQ(lines[1]["name"], "pick_model_Armored_Vehicle");
    EXPECT_EQ(lines[2]["name"], "pick_model_Car");
}

TEST_F(AnalyticsLogTest, NamesTheServiceWouldRefuseAreDropped) {
    const auto file = dir_ / "events.jsonl";
    sdk::AnalyticsLog log(file);
    // One character over the limit: 41 is refused here, and 40 is accepted below.
    const std::string tooLong(41, 'a');
    for (const std::string& bad : {std::string(), tooLong, std::string("pick model"), std::string("pick\"x"),
                                   std::string("pick_\n")}) {
        EXPECT_FALSE(log.LogEvent(bad)) << bad;
    }
    EXPECT_TRUE(log.LogEvent(std::string(40, 'a')));
    // Only the 40-character name got through, in memory and in the file alike, so a refused name
    // leaves no trace in either.
    EXPECT_EQ(log.events().size(), 1u);
    EXPECT_EQ(ReadLines(file).size(), 1u);
}

TEST_F(AnalyticsLogTest, WithoutAFileEventsStayInMemory) {
    sdk::AnalyticsLog log;
    EXPECT_TRUE(log.LogEvent("finish_model_Car"));
    ASSERT_EQ(log.events().size(), 1u);
    EXPECT_EQ(log.events()[0].name, "finish_model_Car");
}

}  // namespace
