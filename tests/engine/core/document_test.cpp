/*
 * Checks ParseDocument against the library's own parser and DumpDocument against bad bytes. Parse
 * failures must come back as an empty optional with a message, not as an exception.
 */
#include "engine/core/document.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(DocumentTest, ParsesLikeTheLibraryAndKeepsKeyOrder) {
    const char* texts[] = {
        R"({"z":1,"a":{"y":[1,2,{"k":null}],"b":true},"m":-3.5,"s":"\u00e9\n\"","u":18446744073709551615})",
        R"([])",
        R"({})",
        R"("just text")",
        R"(  42  )",
        R"({"dup":1,"other":2,"dup":3})",
    };
    for (const char* text : texts) {
        auto doc = ParseDocument(text);
        ASSERT_TRUE(doc) << text;
        // Comparing dumped text instead of values makes the key order count too.
        EXPECT_EQ(doc->dump(), Document::parse(text).dump()) << text;
    }
    // Duplicates in a large object are resolved the same way.
    std::string big = "{";
    // Keys repeat after 30 entries: i = 0 and i = 30 both write k0, with the values 0 and 30, so
    // k0 to k9 are duplicates.
    for (int i = 0; i < 40; ++i) big += "\"k" + std::to_string(i % 30) + "\":" + std::to_string(i) + ",";
    // Overwrites the last comma, which would make the text invalid.
    big.back() = '}';
    EXPECT_EQ(ParseDocument(big)->dump(), Document::parse(big).dump());
}

TEST(DocumentTest, RejectsMalformedTextWithAMessageAndNeverThrows) {
    const char* texts[] = {"", "{", R"({"a":})", "[1,2", "nul", R"({"a":1}})", "\"\xff\"", "{'a':1}"};
    for (const char* text : texts) {
        std::string error;
        std::optional<Document> doc;
        EXPECT_NO_THROW(doc = ParseDocument(text, &error)) << text;
        EXPECT_FALSE(doc) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(DocumentTest, RefusesNestingDeeperThanTheLimit) {
    std::string ok(size_t(kMaxDocumentDepth), '[');
    ok += std::string(size_t(kMaxDocumentDepth), ']');
    EXPECT_TRUE(ParseDocument(ok));
    std::string deep(100000, '[');
    std::string error;
    EXPECT_FALSE(ParseDocument(deep + std::string(100000, ']'), &error));
    // The message must name the nesting, so a refusal for some other reason does not pass.
    EXPECT_NE(error.find("nesting"), std::string::npos) << error;
}

TEST(DocumentTest, DumpReplacesInvalidUtf8InsteadOfThrowing) {
    // The byte 0xff cannot occur in UTF-8, and the library's plain dump() throws on it by default.
    Document doc = {{"name", std::string("bad \xff byte")}};
    std::string text;
    EXPECT_NO_THROW(text = DumpDocument(doc));
    EXPECT_TRUE(ParseDocument(text));
}

}  // namespace
}  // namespace engine
