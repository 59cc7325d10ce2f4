/*
 * Checks that ParseGeneratorArgs reads a full command line, with repeated sources kept in order,
 * and refuses incomplete or unknown ones.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tools/pipeline/content_hash.h"

namespace pipeline {
namespace {

// Builds an argv with the program name in slot 0. The pointers are taken only after the insert,
// which may move the strings, and words outlives the call that reads them.
std::optional<GeneratorArgs> Parse(std::vector<std::string> words) {
    words.insert(words.begin(), "tool");
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    return ParseGeneratorArgs(int(argv.size()), argv.data(), "tool");
}

TEST(GeneratorArgsTest, ReadsTheOutputFolderSourcesAndForce) {
    auto args = Parse({"--out", "o", "--tool-sources", "a", "--tool-sources", "b", "--force"});
    ASSERT_TRUE(args);
    EXPECT_EQ(args->out, "o");
    EXPECT_EQ(args->toolSources, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(args->force);
}

TEST(GeneratorArgsTest, RefusesBadCommandLines) {
    const std::vector<std::vector<std::string>> bad = {
        {},                                // no output folder
        {"--tool-sources", "a"},           // still no output folder
        {"--out"},                         // flag without its value
        {"--out", "o", "--fast"},          // unknown flag
    };
    for (const auto& words : bad) EXPECT_FALSE(Parse(words)) << ::testing::PrintToString(words);
}

}  // namespace
}  // namespace pipeline
