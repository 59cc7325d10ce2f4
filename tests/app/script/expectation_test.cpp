/*
 * Takes script checks through all their steps against one fixed dump: ParseJsonPath reads the
 * path, FindJsonPath follows it into the dump, ParseExpectation reads the operator and the value,
 * and Evaluate compares them. Tables of cases cover the comparison rules and the messages for
 * paths that lead nowhere. The last tests fix how a found value is turned into text.
 */
#include "app/script/expectation.h"

#include <gtest/gtest.h>

#include "app/script/json_path.h"

namespace app::script {
namespace {

using Json = nlohmann::ordered_json;

// Parsed once and shared read-only by the tests. Its details matter: ordered_json keeps the
// members as written, and the expected messages list them in that order, so adding or moving a
// member can break a case far from here.
const Json& Sample() {
    static const Json dump = Json::parse(R"({
        "scene": 1,
        "timeScale": 1.0,
        "screens": ["Canvas/Hud"],
        "popups": [],
        "session": {
            "model": "Vehicle/Car",
            "part": 2,
            "progress": 0.3333333,
            "autoFill": {"on": false, "cooldown": 7.5},
            "buckets": [{"colour": 3, "count": 12}, {"colour": 5, "count": 0}]
        },
        "save": {"Coin": 200, "odd.key": "x"},
        "log": ["New Layer", "Loading done"]
    })");
    return dump;
}

// The operator and the value are given as script text. The value may be JSON or a bare word:
// Vehicle/Car matches with and without quotes, while 1 is a number and does not equal the quoted
// "1".
struct Case {
    const char* path;
    const char* op;
    const char* value;
    bool holds;
};

// Numbers compare with a small tolerance: 0.33333331 passes for 0.3333333, a difference of
// 0.00000001, but 0.34 does not. The contains operator looks for a whole element in an array, a
// piece of text in a string and a member name in an object. A path ending in # gives a length,
// such as 11 for Vehicle/Car, and index -1 is the last entry, here the bucket with colour 5.
TEST(Expectation, EvaluatesAgainstADump) {
    const Case cases[] = {
        {"scene", "==", "1", true},
        {"scene", "==", "1.0", true},
        {"scene", "!=", "1", false},
        {"scene", "==", "\"1\"", false},
        {"timeScale", "==", "1", true},
        {"session.model", "==", "Vehicle/Car", true},
        {"session.model", "==", "\"Vehicle/Car\"", true},
        {"session.model", "!=", "Vehicle/Truck", true},
        {"session.progress", "==", "0.3333333", true},
        {"session.progress", "==", "0.33333331", true},  // float noise
        {"session.progress", "==", "0.34", false},
        {"session.progress", ">", "0.25", true},
        {"session.progress", "<", "0.25", false},
        {"session.part", "<=", "2", true},
        {"session.part", "<", "2", false},
        {"session.part", ">=", "2", true},
        {"session.part", ">", "2", false},
        {"session.autoFill.cooldown", "<", "8", true},
        {"session.autoFill", "==", "{\"cooldown\": 7.5, \"on\": false}", true},  // any member order
        {"session.autoFill", "==", "{\"on\": false}", false},
        {"session.buckets[0].count", "==", "12", true},
        {"session.buckets[-1].colour", "==", "5", true},
        {"session.buckets[1]", "==", "{\"colour\": 5, \"count\": 0}", true},
        {"screens", "contains", "Canvas/Hud", true},
        {"screens", "contains", "Canvas/Hu", false},  // elements match whole
        {"screens", "!contains", "Canvas/Popup", true},
        {"popups", "==", "[]", true},
        {"popups", "!=", "[]", false},
        {"log", "contains", "\"New Layer\"", true},
        {"log[0]", "contains", "Layer", true},
        {"log[1]", "!contains", "Layer", true},
        {"save", "contains", "Coin", true},
        {"save", "!contains", "Date", true},
        {"save[\"odd.key\"]", "==", "x", true},
        {"session.buckets", "contains", "{\"count\": 0, \"colour\": 5}", true},
        {"session.buckets.#", "==", "2", true},
        {"session.autoFill.#", "==", "2", true},
        {"session.model.#", "==", "11", true},
        {"popups.#", "==", "0", true},
        {"log.#", ">", "1", true},
        {"scene", "contains", "1", false},  // a number contains nothing
        {"session.model", "<", "3", false},  // a string is not ordered
    };
    for (const auto& c : cases) {
        std::string error;
        auto path = ParseJsonPath(c.path, &error);
        // The ASSERT lines end the whole test at a broken row, because the results are
        // dereferenced further down; a wrong outcome only fails its own row and the loop goes on.
        ASSERT_TRUE(path) << c.path << ": " << error;
        auto e = ParseExpectation(c.op, c.value, &error);
        ASSERT_TRUE(e) << c.value << ": " << error;
        auto actual = FindJsonPath(Sample(), *path, &error);
        ASSERT_TRUE(actual) << c.path << ": " << error;
        auto outcome = Evaluate(*actual, *e);
        EXPECT_EQ(outcome.holds, c.holds) << c.path << " " << c.op << " " << c.value;
        // An expectation that does not hold must carry some text to show for the value, whichever
        // operator was used.
        if (!outcome.holds) {
            EXPECT_FALSE(outcome.found.empty()) << c.path;
        }
    }
}

// Only a part of the message is compared, so the wording around it is free to change.
struct MissingCase {
    const char* path;
    const char* messagePart;
};

// These paths are all well formed and fail only at the lookup. With two buckets the valid indexes
// run from -2 to 1, so [2] and [-3] each lie one step outside.
TEST(JsonPath, SaysWhereAPathLeavesTheDump) {
    const MissingCase cases[] = {
        {"sesion.part", "no \"sesion\" in the dump (it has scene, timeScale"},
        {"session.buckets[2].count", "session.buckets has 2 entries, no [2]"},
        {"session.buckets[-3]", "has 2 entries, no [-3]"},
        {"popups[0]", "popups has 0 entries"},
        {"scene.x", "scene is number, not an object"},
        {"session[0]", "session is object, not an array"},
        {"session.autoFill.timer", "no \"timer\" in session.autoFill (it has on, cooldown)"},
        {"scene.#", "scene is number, which has no length"},
    };
    for (const auto& c : cases) {
        auto path = ParseJsonPath(c.path);
        ASSERT_TRUE(path) << c.path;
        // Declared anew for each row, so a message left from the previous row cannot satisfy the
        // check.
        std::string error;
        EXPECT_FALSE(FindJsonPath(Sample(), *path, &error)) << c.path;
        EXPECT_NE(error.find(c.messagePart), std::string::npos) << c.path << "\n  message: " << error;
    }
}

// The found value is printed as compact JSON: the space after the colon and the one in the array
// are gone.
TEST(Expectation, FailureShowsWhatWasFound) {
    auto e = ParseExpectation("==", "3");
    ASSERT_TRUE(e);
    auto outcome = Evaluate(Json::parse(R"({"a": [1, 2]})"), *e);
    EXPECT_FALSE(outcome.holds);
    EXPECT_EQ(outcome.found, "{\"a\":[1,2]}");
}

// The limit counts the kept text without the dots: 20 characters and "..." make 23.
TEST(Expectation, AbbreviatesLongValues) {
    Json long_ = std::string(500, 'x');
    std::string text = Abbreviate(long_, 20);
    EXPECT_EQ(text.size(), 23u);
    EXPECT_EQ(text.substr(20), "...");
}

}  // namespace
}  // namespace app::script
