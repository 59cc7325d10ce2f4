/*
 * Checks that ParseBoundedJson gives either a document or nothing plus a reason, and that
 * ShortJson cuts a long value's text. The inputs sit on both sides of kMaxOutsideJsonDepth, where
 * arrays and objects count alike.
 */
#include "engine/core/bounded_json.h"

#include <string>

#include <gtest/gtest.h>

namespace engine {
namespace {

// The inner text adds levels of its own: limit - 2 arrays, plus the object around them and the {}
// inside, come to exactly the limit, and {"b": {}} inside goes one over.
std::string Nested(int levels, const std::string& inner = "1") {
    return std::string(size_t(levels), '[') + inner + std::string(size_t(levels), ']');
}

TEST(BoundedJson, NestingUpToTheLimitIsReadAndDeeperIsRefusedWithTheReason) {
    const struct {
        std::string text;
        bool read;
        const char* why;
    } cases[] = {
        {Nested(kMaxOutsideJsonDepth), true, ""},
        {Nested(kMaxOutsideJsonDepth, ""), true, ""},
        {Nested(kMaxOutsideJsonDepth + 1), false, "nested deeper than 64 levels"},
        {R"({"a": )" + Nested(kMaxOutsideJsonDepth - 2, "{}") + "}", true, ""},
        {R"({"a": )" + Nested(kMaxOutsideJsonDepth - 2, R"({"b": {}})") + "}", false, "nested deeper than 64 levels"},
        // Far deeper than any stack could take if it were walked recursively.
        {Nested(500000), false, "nested deeper than 64 levels"},
        {R"({"a": 1)", false, "not valid JSON"},
        {"", false, "not valid JSON"},
        {R"({"a": 1} trailing)", false, "not valid JSON"},
    };
    for (const auto& c : cases) {
        std::string why;
        const auto doc = ParseBoundedJson(c.text, &why);
        EXPECT_EQ(doc.has_value(), c.read) << c.text.substr(0, 40);
        if (!c.read) EXPECT_EQ(why, c.why) << c.text.substr(0, 40);
    }
    EXPECT_EQ(ParseBoundedJson(R"({"k": [1, "two", null]})")->dump(), R"({"k":[1,"two",null]})");
}

TEST(BoundedJson, AShortTextOfAValueIsCutWithDots) {
    EXPECT_EQ(ShortJson(nlohmann::json{{"k", 1}}), R"({"k":1})");
    // The limit of 20 includes the opening quote, so 19 x's fit and the dots come on top, 23
    // characters in all.
    const std::string cut = ShortJson(nlohmann::json(std::string(500, 'x')), 20);
    EXPECT_EQ(cut, "\"" + std::string(19, 'x') + "...");
}

}  // namespace
}  // namespace engine
