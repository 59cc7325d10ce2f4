/*
 * Turns script text into commands and collects a message for each bad line instead of stopping at
 * the first. ParseScript cuts the text into lines and passes them to ParseLine, where a thrown
 * LineError becomes a ParseError. ParseOne does the work for one line: it splits the line into
 * words, looks the first one up in the command table, checks the argument count and lets the
 * entry's builder check the values and make the Action. Words keep their byte range in the line,
 * so a builder that needs the original quoting can cut it out of the line again.
 */
#include "app/script/script_parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>

#include "engine/faults/fault_injector.h"

namespace app::script {

namespace {

// For `"a b"` at the start of a line, text is the three characters a b without the quotes, begin
// is 0 and end is 5. Code that needs the quotes has to slice the line with begin and end, since
// text has lost them.
struct Token {
    std::string text;
    size_t begin = 0;  // byte range in the line, quotes included
    size_t end = 0;
    bool quoted = false;
};

// Thrown inside this file only, turned into a ParseError for the line.
struct LineError {
    std::string message;
};

// Being noreturn, it can end a function that returns a value, as in OnOff. Call it only from code
// that runs under ParseLine, which holds the one handler for LineError.
[[noreturn]] void Fail(std::string message) { throw LineError{std::move(message)}; }

// The rest of a line from `i` as one word (JSON values with quotes and spaces), without a
// trailing comment: a # at the start of a word outside a string.
Token RestOfLine(std::string_view line, size_t i) {
    size_t end = i;
    bool inString = false;
    for (size_t k = i; k < line.size(); ++k) {
        char c = line[k];
        if (inString) {
            // Skips the escaped character, so that `\"` does not end the string. A backslash at
            // the very end of the line leaves inString set and fails below, before end is used.
            if (c == '\\') ++k;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '#' && (k == i || line[k - 1] == ' ' || line[k - 1] == '\t')) {
            break;
        }
        // end moves only past characters that are not blank, which drops the blanks before a
        // comment or the line end: `5  # note` gives `5`.
        if (c != ' ' && c != '\t') end = k + 1;
    }
    if (inString) Fail("unterminated quote");
    Token t;
    t.begin = i;
    t.end = end;
    t.text = std::string(line.substr(i, end - i));
    return t;
}

// Words of a line; after `wordsBeforeRest` words (when given) the rest is one word.
std::vector<Token> Tokenize(std::string_view line, size_t wordsBeforeRest = SIZE_MAX) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < line.size()) {
        // The rest is taken raw, quotes and escapes included. Nothing is pushed when only blanks
        // or a comment remain, so the argument count then shows the value as missing.
        if (tokens.size() == wordsBeforeRest) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            if (i < line.size() && line[i] != '#') tokens.push_back(RestOfLine(line, i));
            break;
        }
        char c = line[i];
        if (c == ' ' || c == '\t') {
            ++i;
            continue;
        }
        // Reached only where a word would start. A # inside a word, as in `session.buckets.#`, is
        // read by the loops below and stays part of the word.
        if (c == '#') break;
        Token t;
        t.begin = i;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char q = line[i++];
                // Only `\"` and `\\` are escapes; a backslash before anything else is kept as it
                // is.
                if (q == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    t.text += line[i++];
                } else if (q == '"') {
                    closed = true;
                    break;
                } else {
                    t.text += q;
                }
            }
            if (!closed) Fail("unterminated quote");
            // Without this, `"a"b` would silently become two words.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                Fail("a space must follow the closing quote");
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') t.text += line[i++];
        }
        t.end = i;
        tokens.push_back(std::move(t));
    }
    return tokens;
}

// Levenshtein distance kept in a single row: after round i, row[j] is the cost of turning the
// first i characters of a into the first j of b. A swap of two letters counts as 2, so `tpa` is 2
// away from `tap`.
size_t EditDistance(std::string_view a, std::string_view b) {
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t above = row[j];
            // row[j] still holds the value of the previous round here, and diagonal the previous
            // round's row[j - 1], which has already been overwritten. That is why above is saved
            // first.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

double Number(const Token& t, const char* what) {
    double value = 0;
    const char* first = t.text.data();
    const char* last = first + t.text.size();
    // std::from_chars does not accept a leading plus sign, so it is stepped over.
    if (first != last && *first == '+') ++first;
    auto [end, ec] = std::from_chars(first, last, value);
    // The whole word must be used up, which refuses `5x`. The isfinite test is needed because
    // from_chars also reads `inf` and `nan`, and a NaN would pass both comparisons in InRange.
    if (t.text.empty() || ec != std::errc() || end != last || !std::isfinite(value)) {
        Fail(std::string("bad number \"") + t.text + "\" for " + what);
    }
    return value;
}

// Both bounds are allowed values. snprintf cuts the message to the buffer if the word is very
// long.
double InRange(const Token& t, const char* what, double min, double max) {
    double v = Number(t, what);
    if (v < min || v > max) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s %s is outside %g..%g", what, t.text.c_str(), min, max);
        Fail(buf);
    }
    return v;
}

double Seconds(const Token& t) { return InRange(t, "SECONDS", 0, kMaxSeconds); }

glm::vec2 Point(const Token& x, const Token& y, const char* xName, const char* yName) {
    return {float(InRange(x, xName, 0, kCanvasWidth)), float(InRange(y, yName, 0, kCanvasHeight))};
}

bool OnOff(const Token& t) {
    if (t.text == "on") return true;
    if (t.text == "off") return false;
    Fail("expected on or off, not \"" + t.text + "\"");
}

// Gives whole seconds from a plus sign, a number and an optional unit letter: `+90m` has unit 60
// and value 90, so 5400, and `+1.5h` gives 5400 too. A bare number counts as seconds.
int64_t ClockSeconds(const Token& t) {
    std::string_view text = t.text;
    if (text.empty() || text.front() != '+') {
        Fail("clock takes +SECONDS (the wall clock only moves forward), not \"" + t.text + "\"");
    }
    text.remove_prefix(1);
    int64_t unit = 1;
    if (!text.empty()) {
        switch (text.back()) {
            case 's': unit = 1; text.remove_suffix(1); break;
            case 'm': unit = 60; text.remove_suffix(1); break;
            case 'h': unit = 3600; text.remove_suffix(1); break;
            case 'd': unit = 86400; text.remove_suffix(1); break;
            default: break;
        }
    }
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The empty test catches `+` and also `+h`, where nothing is left once the unit is removed.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value) || value < 0) {
        Fail("bad clock step \"" + t.text + "\" (e.g. +30, +90m, +2h, +1d)");
    }
    // Rounds after applying the unit, so fractions of a unit survive. The limit is compared while
    // the value is still a double, because converting a double too large for int64_t is undefined.
    double seconds = std::round(value * double(unit));
    if (seconds > double(kMaxClockSeconds)) Fail("clock step " + t.text + " is more than ten years");
    return int64_t(seconds);
}

std::string NonEmpty(const Token& t, const char* what) {
    if (t.text.empty()) Fail(std::string(what) + " is empty");
    return t.text;
}

// One row per command. build gets the words, with the command name at index 0 and the arguments
// from 1, and the raw line they point into. It may index up to minArgs without checking, because
// ParseOne has compared the count first.
struct CommandForm {
    std::string_view name;
    std::string_view usage;  // the arguments, for messages
    int minArgs;
    int maxArgs;  // -1: the rest of the line
    std::function<Action(const std::vector<Token>&, std::string_view)> build;
};

const std::vector<CommandForm>& CommandForms() {
    static const std::vector<CommandForm> forms = {
        {"wait", "SECONDS", 1, 1, [](auto& a, auto) -> Action { return Wait{Seconds(a[1])}; }},
        {"frames", "N", 1, 1,
         [](auto& a, auto) -> Action {
             double n = InRange(a[1], "N", 0, double(kMaxFrames));
             // `2.5` is refused rather than cut to 2, while `1e3` passes as 1000. The range check
             // above has already made the cast safe from overflow.
             if (n != std::floor(n)) Fail("N must be a whole number, not " + a[1].text);
             return Frames{int64_t(n)};
         }},
        {"tap", "X Y", 2, 2, [](auto& a, auto) -> Action { return Tap{Point(a[1], a[2], "X", "Y")}; }},
        {"hold", "X Y SECONDS", 3, 3,
         [](auto& a, auto) -> Action { return Hold{Point(a[1], a[2], "X", "Y"), Seconds(a[3])}; }},
        {"drag", "X1 Y1 X2 Y2 SECONDS", 5, 5,
         [](auto& a, auto) -> Action {
             return Drag{Point(a[1], a[2], "X1", "Y1"), Point(a[3], a[4], "X2", "Y2"), Seconds(a[5])};
         }},
        {"pinch", "SCALE SECONDS", 2, 2,
         [](auto& a, auto) -> Action {
             return Pinch{InRange(a[1], "SCALE", kMinPinchScale, kMaxPinchScale), Seconds(a[2])};
         }},
        {"press", "PATH", 1, 1, [](auto& a, auto) -> Action { return Press{NonEmpty(a[1], "PATH")}; }},
        {"tap_marble", "", 0, 0, [](auto&, auto) -> Action { return TapMarble{}; }},
        {"open", "CATEGORY/MODEL", 1, 1,
         [](auto& a, auto) -> Action {
             const std::string& t = a[1].text;
             size_t slash = t.find('/');
             // Exactly one slash with text on both sides: `Vehicle/Car` splits at 7, while `/Car`,
             // `Vehicle/` and `a/b/c` fail.
             if (slash == std::string::npos || slash == 0 || slash + 1 == t.size() ||
                 t.find('/', slash + 1) != std::string::npos) {
                 Fail("open takes CATEGORY/MODEL (e.g. Vehicle/Car), not \"" + t + "\"");
             }
             return Open{t.substr(0, slash), t.substr(slash + 1)};
         }},
        {"key", "NAME", 1, 1, [](auto& a, auto) -> Action { return Key{NonEmpty(a[1], "NAME")}; }},
        {"focus", "on|off", 1, 1, [](auto& a, auto) -> Action { return Focus{OnOff(a[1])}; }},
        {"pause", "on|off", 1, 1, [](auto& a, auto) -> Action { return Pause{OnOff(a[1])}; }},
        {"clock", "+SECONDS", 1, 1, [](auto& a, auto) -> Action { return ClockAdvance{ClockSeconds(a[1])}; }},
        {"network", "on|off", 1, 1, [](auto& a, auto) -> Action { return Network{OnOff(a[1])}; }},
        {"inject", "OPERATION fail [CODE [TEXT]]|never|twice|late SECONDS [game|wall]|off [times N]", 2, -1,
         [](auto& a, std::string_view line) -> Action {
             // Cut from the line rather than joined from the words, so quotes and inner spacing
             // reach the fault injector unchanged. Ending at the last word leaves out a trailing
             // comment.
             std::string fault(line.substr(a[1].begin, a.back().end - a[1].begin));
             std::string error;
             // ParseFault gets the text after the operation: in `inject OP twice` the words begin
             // at 7 and 10, so substr(3) is `twice`. `OPERATION off` alone skips this check. The
             // operation itself is not checked until the runner sets the fault.
             if (!(a.size() == 3 && a[2].text == "off") && !engine::ParseFault(fault.substr(a[2].begin - a[1].begin), &error))
                 Fail("inject " + a[1].text + ": " + error);
             return Inject{std::move(fault)};
         }},
        {"dump", "FILE", 1, 1, [](auto& a, auto) -> Action { return Dump{NonEmpty(a[1], "FILE")}; }},
        {"screenshot", "FILE", 1, 1,
         [](auto& a, auto) -> Action { return Screenshot{NonEmpty(a[1], "FILE")}; }},
        {"expect", "JSONPATH OP VALUE", 3, -1,
         [](auto& a, std::string_view line) -> Action {
             std::string error;
             auto path = ParseJsonPath(a[1].text, &error);
             if (!path) Fail(error);
             // ParseOne reads this command with three leading words, so a[3] is the whole value
             // with its JSON quotes intact.
             std::string_view value = line.substr(a[3].begin, a.back().end - a[3].begin);
             auto expectation = ParseExpectation(a[2].text, value, &error);
             if (!expectation) Fail(error);
             return Expect{std::move(*path), std::move(*expectation)};
         }},
        {"quit", "", 0, 0, [](auto&, auto) -> Action { return Quit{}; }},
    };
    return forms;
}

std::string CountWord(int n) { return std::to_string(n) + (n == 1 ? " argument" : " arguments"); }

// Returns nothing for a blank or comment line and throws LineError for a bad one.
std::optional<Command> ParseOne(std::string_view text, int line) {
    // An expectation's value is JSON, which has quotes and spaces of its own.
    auto head = Tokenize(text, 1);
    // The first pass exists to learn the command name, as the way to split the line depends on it.
    auto tokens = !head.empty() && head[0].text == "expect" ? Tokenize(text, 3) : Tokenize(text);
    if (tokens.empty()) return std::nullopt;
    const std::string& name = tokens[0].text;
    const auto& forms = CommandForms();
    auto form = std::find_if(forms.begin(), forms.end(), [&](const CommandForm& s) { return s.name == name; });
    if (form == forms.end()) {
        std::string message = "unknown command \"" + name + "\"";
        std::string_view best;
        // Starting at 3 with a strict comparison means only names at most two edits away are
        // suggested; on a tie the earlier row of the table wins.
        size_t bestDistance = 3;
        for (auto& s : forms) {
            size_t d = EditDistance(name, s.name);
            if (d < bestDistance) bestDistance = d, best = s.name;
        }
        if (!best.empty()) message += " (did you mean " + std::string(best) + "?)";
        Fail(message);
    }
    int args = int(tokens.size()) - 1;
    if (args < form->minArgs || (form->maxArgs >= 0 && args > form->maxArgs)) {
        std::string usage = std::string(form->name) + (form->usage.empty() ? "" : " ") +
                            std::string(form->usage);
        // Naming minArgs alone is enough, since every row with a fixed count has equal minimum and
        // maximum. A new row with a range would need another wording here.
        std::string takes = form->maxArgs < 0 ? "at least " + CountWord(form->minArgs)
                                              : CountWord(form->minArgs);
        Fail(std::string(form->name) + " takes " + takes + " (" + usage + "), got " +
             std::to_string(args));
    }
    Command c;
    c.line = line;
    c.source = std::string(text);
    c.action = form->build(tokens, text);
    return c;
}

}  // namespace

const std::vector<std::string_view>& CommandNames() {
    // The views point into the string literals of the table, so they stay valid for the whole run.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (auto& s : CommandForms()) out.push_back(s.name);
        return out;
    }();
    return names;
}

// Gives one command, one error, or neither for a blank or comment line.
ParseResult ParseLine(std::string_view text, int line) {
    ParseResult result;
    try {
        if (auto c = ParseOne(text, line)) result.script.push_back(std::move(*c));
    } catch (const LineError& e) {
        result.errors.push_back({line, e.message});
    }
    return result;
}

ParseResult ParseScript(std::string_view text) {
    ParseResult result;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);  // a byte order mark
    int line = 0;
    size_t start = 0;
    // Uses <= so that text ending in a newline yields one last empty row, which parses to nothing.
    // The break below ends the loop when a row reaches the end of the text.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view row = text.substr(start, end - start);
        // Drops the carriage return of a Windows line ending, which would otherwise stick to the
        // last word.
        if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
        ++line;
        if (row.find('\0') != std::string_view::npos) {
            result.errors.push_back({line, "the line holds a NUL byte (is this a text file?)"});
        } else if (row.size() > kMaxLineLength) {
            result.errors.push_back({line, "the line is longer than " + std::to_string(kMaxLineLength) + " characters"});
        } else {
            // Commands from good lines are kept even when other lines fail, so check ok() before
            // playing the script.
            auto one = ParseLine(row, line);
            for (auto& c : one.script) result.script.push_back(std::move(c));
            for (auto& e : one.errors) result.errors.push_back(std::move(e));
        }
        if (end == text.size()) break;
        start = end + 1;
    }
    return result;
}

}  // namespace app::script
