/*
 * Checks the script parser on text alone, without a world or a runner. Two tables carry most of
 * it: one pairs a line with the action it must give, the other with a piece of the error it must
 * raise. ExpectSameAction compares the actions, which are variants, by first matching the
 * alternative and then its fields. The other tests pass in whole scripts, to show what a single
 * line can't: line numbers across comments and blanks, several errors at once, binary content, and
 * the limits on depth and length.
 */
#include "app/script/script_parser.h"

#include <gtest/gtest.h>

namespace app::script {
namespace {

// Compares an action with what the table expects, field by field.
void ExpectSameAction(const Action& got, const Action& want, const std::string& line) {
    // std::get below throws if the two hold different alternatives, so this must stop the helper
    // first. It returns from the helper alone; the calling test goes on to its next line.
    ASSERT_EQ(got.index(), want.index()) << line;
    std::visit(
        [&](const auto& w) {
            using T = std::decay_t<decltype(w)>;
            const T& g = std::get<T>(got);
            // if constexpr, not a plain if: the lambda is compiled once per alternative, and a
            // branch that doesn't apply must be discarded because its fields need not exist on
            // that type.
            if constexpr (std::is_same_v<T, Wait>) {
                EXPECT_DOUBLE_EQ(g.seconds, w.seconds) << line;
            }
            if constexpr (std::is_same_v<T, Frames>) {
                EXPECT_EQ(g.count, w.count) << line;
            }
            if constexpr (std::is_same_v<T, Tap>) {
                EXPECT_EQ(g.at, w.at) << line;
            }
            if constexpr (std::is_same_v<T, Hold>) {
                EXPECT_EQ(g.at, w.at) << line;
                EXPECT_DOUBLE_EQ(g.seconds, w.seconds) << line;
            }
            if constexpr (std::is_same_v<T, Drag>) {
                EXPECT_EQ(g.from, w.from) << line;
                EXPECT_EQ(g.to, w.to) << line;
                EXPECT_DOUBLE_EQ(g.seconds, w.seconds) << line;
            }
            if constexpr (std::is_same_v<T, Pinch>) {
                EXPECT_DOUBLE_EQ(g.scale, w.scale) << line;
                EXPECT_DOUBLE_EQ(g.seconds, w.seconds) << line;
            }
            if constexpr (std::is_same_v<T, Press>) {
                EXPECT_EQ(g.path, w.path) << line;
            }
            if constexpr (std::is_same_v<T, Open>) {
                EXPECT_EQ(g.category, w.category) << line;
                EXPECT_EQ(g.model, w.model) << line;
            }
            if constexpr (std::is_same_v<T, Key>) {
                EXPECT_EQ(g.name, w.name) << line;
            }
            if constexpr (std::is_same_v<T, Focus> || std::is_same_v<T, Pause> ||
                          std::is_same_v<T, Network>) {
                EXPECT_EQ(g.on, w.on) << line;
            }
            if constexpr (std::is_same_v<T, Inject>) {
                EXPECT_EQ(g.fault, w.fault) << line;
            }
            if constexpr (std::is_same_v<T, ClockAdvance>) {
                // Clock steps are compared exactly, as they come out in whole seconds: the table
                // wants 2 for +1.5s and 90 * 60 = 5400 for +90m.
                EXPECT_EQ(g.seconds, w.seconds) << line;
            }
            if constexpr (std::is_same_v<T, Dump> || std::is_same_v<T, Screenshot>) {
                EXPECT_EQ(g.file, w.file) << line;
            }
            if constexpr (std::is_same_v<T, Expect>) {
                EXPECT_EQ(g.path.text, w.path.text) << line;
                EXPECT_EQ(g.expectation.op, w.expectation.op) << line;
                EXPECT_EQ(g.expectation.value, w.expectation.value) << line;
            }
        },
        want);
}

// The path must be a valid one, since the parse result is dereferenced without a check. The value
// is taken by value and moved in, so the table can pass numbers, strings, arrays or null directly.
Expect MakeExpect(const char* path, CompareOp op, nlohmann::ordered_json value) {
    return Expect{*ParseJsonPath(path), Expectation{op, std::move(value)}};
}

struct GoodLine {
    const char* text;
    Action want;
};

TEST(ScriptParser, ParsesEveryCommand) {
    // Some rows pin down edges. tap 0 1920 shows that the limits are inclusive. A # opens a
    // comment at the start of a word, but not within quotes or inside a path such as
    // session.buckets.#. An expected value may be JSON or plain text, so Vehicle/Car and a line
    // with spaces need no quotes.
    const GoodLine cases[] = {
        {"wait 1.5", Wait{1.5}},
        {"wait 0", Wait{0}},
        {"frames 120", Frames{120}},
        {"tap 540 960", Tap{{540, 960}}},
        {"tap 0 1920", Tap{{0, 1920}}},
        {"  tap\t10.5   20  ", Tap{{10.5f, 20}}},
        {"hold 100 200 0.75", Hold{{100, 200}, 0.75}},
        {"drag 100 900 900 900 0.5", Drag{{100, 900}, {900, 900}, 0.5}},
        {"pinch 1.5 0.4", Pinch{1.5, 0.4}},
        {"pinch 0.5 1", Pinch{0.5, 1}},
        {"press Canvas/Hud/BtnBack", Press{"Canvas/Hud/BtnBack"}},
        {"press \"Canvas/Popup Win/Btn \\\"Go\\\"\"", Press{"Canvas/Popup Win/Btn \"Go\""}},
        {"tap_marble", TapMarble{}},
        {"open Vehicle/Car", Open{"Vehicle", "Car"}},
        {"key Escape", Key{"Escape"}},
        {"focus off", Focus{false}},
        {"focus on", Focus{true}},
        {"pause on", Pause{true}},
        {"clock +3600", ClockAdvance{3600}},
        {"clock +90m", ClockAdvance{5400}},
        {"clock +2h", ClockAdvance{7200}},
        {"clock +1d", ClockAdvance{86400}},
        {"clock +1.5s", ClockAdvance{2}},
        {"network off", Network{false}},
        {"inject remote_config.fetch fail 3", Inject{"remote_config.fetch fail 3"}},
        {"inject analytics.upload late 5 wall times 2", Inject{"analytics.upload late 5 wall times 2"}},
        {"inject remote_config.fetch off", Inject{"remote_config.fetch off"}},
        {"dump out/state.json", Dump{"out/state.json"}},
        {"screenshot shot.png  # after the win", Screenshot{"shot.png"}},
        {"expect session.buckets[0].count == 12",
         MakeExpect("session.buckets[0].count", CompareOp::Equal, 12)},
        {"expect scene != 0", MakeExpect("scene", CompareOp::NotEqual, 0)},
        {"expect session.progress >= 0.25", MakeExpect("session.progress", CompareOp::GreaterEqual, 0.25)},
        {"expect time < 10", MakeExpect("time", CompareOp::Less, 10)},
        {"expect log contains \"New Layer\"", MakeExpect("log", CompareOp::Contains, "New Layer")},
        {"expect log !contains \"New Layer\"", MakeExpect("log", CompareOp::NotContains, "New Layer")},
        {"expect session.model == Vehicle/Car", MakeExpect("session.model", CompareOp::Equal, "Vehicle/Car")},
        {"expect popups == []", MakeExpect("popups", CompareOp::Equal, nlohmann::ordered_json::array())},
        {"expect session.buckets[0].colour == [1, 2]",
         MakeExpect("session.buckets[0].colour", CompareOp::Equal, {1, 2})},
        {"expect save.KeyTut == true  # set by the welcome screen",
         MakeExpect("save.KeyTut", CompareOp::Equal, true)},
        {"expect session == null", MakeExpect("session", CompareOp::Equal, nullptr)},
        {"expect session.buckets.# >= 2", MakeExpect("session.buckets.#", CompareOp::GreaterEqual, 2)},
        {"expect analytics contains {\"kind\": \"event\", \"name\": \"pick_model_Car\"}",
         MakeExpect("analytics", CompareOp::Contains, {{"kind", "event"}, {"name", "pick_model_Car"}})},
        {"expect log contains \"a # b \\\" c\"  # not part of the value",
         MakeExpect("log", CompareOp::Contains, "a # b \" c")},
        {"expect log contains a line with spaces",
         MakeExpect("log", CompareOp::Contains, "a line with spaces")},
        {"quit", Quit{}},
    };
    for (const auto& c : cases) {
        auto result = ParseLine(c.text, 7);
        // errors[0] is read just when the check fails, as gtest builds the message on failure
        // alone; on success there may be nothing to read.
        ASSERT_TRUE(result.ok()) << c.text << ": " << result.errors[0].message;
        ASSERT_EQ(result.script.size(), 1u) << c.text;
        EXPECT_EQ(result.script[0].line, 7);
        EXPECT_EQ(result.script[0].source, c.text);
        ExpectSameAction(result.script[0].action, c.want, c.text);
    }
}

struct BadLine {
    const char* text;
    // A fragment and not the whole message, so the wording around it can change without breaking
    // the row.
    const char* messagePart;
};

TEST(ScriptParser, RejectsBadLinesWithAReason) {
    // Besides plain typing errors, the rows hold input that a lenient number reader would accept:
    // nan, inf, 1s, and +-5 with its second sign. A value just past a limit, such as 1920.5, must
    // fail although 1920 itself is allowed. expect # == 1 loses everything from the # on and so
    // falls short of three arguments.
    const BadLine cases[] = {
        {"jump 1", "unknown command \"jump\""},
        {"inject remote_config.fetch", "inject takes"},
        {"inject remote_config.fetch explode", "unknown fault"},
        {"inject remote_config.fetch late soon", "seconds"},
        {"tapp 1 2", "did you mean tap?"},
        {"Wait 1", "did you mean wait?"},
        {"wait", "wait takes 1 argument (wait SECONDS), got 0"},
        {"wait 1 2", "got 2"},
        {"wait abc", "bad number \"abc\" for SECONDS"},
        {"wait 1s", "bad number \"1s\""},
        {"wait -1", "outside 0..3600"},
        {"wait nan", "bad number"},
        {"wait inf", "bad number"},
        {"wait 99999", "outside"},
        {"frames 1.5", "whole number"},
        {"frames -3", "outside"},
        {"tap 540", "tap takes 2 arguments (tap X Y), got 1"},
        {"tap 1081 10", "X 1081 is outside 0..1080"},
        {"tap 10 -1", "Y -1 is outside 0..1920"},
        {"tap 10 1920.5", "outside"},
        {"hold 10 10", "3 arguments"},
        {"drag 0 0 10 10", "5 arguments"},
        {"drag 0 0 10 2000 1", "Y2 2000 is outside"},
        {"pinch 0 1", "SCALE 0 is outside"},
        {"pinch 50 1", "outside"},
        {"press", "press takes 1 argument"},
        {"press \"Canvas/Hud", "unterminated quote"},
        {"press \"a\"b", "a space must follow the closing quote"},
        {"press \"\"", "PATH is empty"},
        {"tap_marble now", "takes 0 arguments"},
        {"open Car", "CATEGORY/MODEL"},
        {"open Vehicle/", "CATEGORY/MODEL"},
        {"open /Car", "CATEGORY/MODEL"},
        {"open a/b/c", "CATEGORY/MODEL"},
        {"focus yes", "expected on or off, not \"yes\""},
        {"pause", "pause takes 1 argument"},
        {"network 1", "expected on or off"},
        {"clock 3600", "+SECONDS"},
        {"clock -5", "+SECONDS"},
        {"clock +", "bad clock step"},
        {"clock +5x", "bad clock step"},
        {"clock +-5", "bad clock step"},
        {"clock +100000d", "more than ten years"},
        {"dump", "dump takes 1 argument"},
        {"expect scene", "at least 3 arguments"},
        {"expect scene = 1", "unknown comparison \"=\""},
        {"expect scene < abc", "< needs a number"},
        {"expect scene == [1, 2", "bad JSON value"},
        {"expect scene == \"abc", "unterminated quote"},
        {"expect a..b == 1", "empty name"},
        {"expect a[x] == 1", "bad index [x]"},
        {"expect a[1 == 1", "missing ]"},
        {"expect a. == 1", "ends with a dot"},
        {"expect a[0]b == 1", "missing . before"},
        {"expect a.#.b == 1", "# must be the last step"},
        {"expect # == 1", "at least 3 arguments"},  // a word starting with # is a comment
        {"expect \"#\" == 1", "# needs something to count"},
        {"quit now", "quit takes 0 arguments"},
    };
    for (const auto& c : cases) {
        auto result = ParseLine(c.text, 3);
        ASSERT_EQ(result.errors.size(), 1u) << c.text;
        EXPECT_TRUE(result.script.empty()) << c.text;
        EXPECT_EQ(result.errors[0].line, 3) << c.text;
        EXPECT_NE(result.errors[0].message.find(c.messagePart), std::string::npos)
            << c.text << "\n  message: " << result.errors[0].message << "\n  wanted: " << c.messagePart;
    }
}

TEST(ScriptParser, NumbersLinesAndSkipsCommentsAndBlanks) {
    // The script starts with a UTF-8 byte order mark, mixes CRLF with LF endings and has no
    // newline after quit. Skipped lines still count: the comment is 1, the blank 2, so open is 3;
    // the indented comment is 4, wait 5 and quit 6.
    auto result = ParseScript(
        "\xEF\xBB\xBF# a test\r\n"
        "\n"
        "open Vehicle/Car\r\n"
        "   # indented comment\n"
        "wait 1 # trailing comment\n"
        "quit");
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.script.size(), 3u);
    EXPECT_EQ(result.script[0].line, 3);
    // The CR of the CRLF ending must not stay in the source.
    EXPECT_EQ(result.script[0].source, "open Vehicle/Car");
    EXPECT_EQ(result.script[1].line, 5);
    EXPECT_EQ(result.script[2].line, 6);
}

TEST(ScriptParser, ReportsEveryBadLineOfAScript) {
    // Parsing goes on after a bad line. Here fly is unknown, tap lacks its Y and ~ is no
    // comparison, while the two waits are fine.
    auto result = ParseScript("wait 1\nfly\ntap 1\nwait 2\nexpect x ~ 1\n");
    ASSERT_EQ(result.errors.size(), 3u);
    EXPECT_EQ(result.errors[0].line, 2);
    EXPECT_EQ(result.errors[1].line, 3);
    EXPECT_EQ(result.errors[2].line, 5);
}

TEST(ScriptParser, RejectsBinaryContent) {
    // The length is given because a C string would end at the NUL: 7 bytes for the first line,
    // then wa, NUL, it and the newline make 13.
    auto result = ParseScript(std::string_view("wait 1\nwa\0it\n", 13));
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_EQ(result.errors[0].line, 2);
    EXPECT_NE(result.errors[0].message.find("NUL"), std::string::npos);
}

TEST(ScriptParser, EmptyScriptIsValid) {
    EXPECT_TRUE(ParseScript("").ok());
    EXPECT_TRUE(ParseScript("\n\n# nothing\n").script.empty());
}

}  // namespace
TEST(ScriptParser, RefusesValuesNestedTooDeepAndOverlongLinesWithTheirLineNumbers) {
    // 200000 characters, too long for a line. Its first and last 30000, used further down, stay
    // within the line limit but are still nested too deep, so the two limits are hit separately.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const std::string limit = std::string(kMaxValueDepth, '[') + std::string(kMaxValueDepth, ']');
    // Never closed, so it is broken JSON as well; the message must still be about depth, which
    // takes precedence.
    const std::string over = std::string(kMaxValueDepth + 1, '{');
    // Brackets in a quoted string are text and must not count as nesting.
    const std::string quoted = "\"" + std::string(200, '[') + "\"";
    struct Case {
        std::string line;
        bool ok;
        const char* says;
    } cases[] = {
        {"expect session.done == " + limit, true, ""},
        {"expect session.done == " + quoted, true, ""},
        {"expect session.done == " + std::string(kMaxValueDepth + 1, '[') + std::string(kMaxValueDepth + 1, ']'),
         false, "deeper than"},
        {"expect session.done == " + over, false, "deeper than"},
        {"expect session.done == " + deep.substr(0, 30000) + deep.substr(170000), false, "deeper than"},
        {"expect session.done == " + deep, false, "longer than"},
    };
    for (const auto& c : cases) {
        // The good lines around it make sure that the error carries the line's place in the
        // script, 2, and that nothing else is reported.
        auto result = ParseScript("wait 1\n" + c.line + "\nwait 1\n");
        EXPECT_EQ(result.ok(), c.ok) << c.line.substr(0, 80);
        if (c.ok) continue;
        ASSERT_EQ(result.errors.size(), 1u);
        EXPECT_EQ(result.errors[0].line, 2);
        EXPECT_NE(result.errors[0].message.find(c.says), std::string::npos) << result.errors[0].message;
    }
}

}  // namespace app::script
