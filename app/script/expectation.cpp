/*
 * Parses the comparisons a script makes and evaluates them against JSON values. ParseExpectation
 * settles everything that depends on the text alone, so Evaluate is left with mismatches that only
 * the actual value can show. Equality and array membership both go through JsonEqual and therefore
 * share one numeric tolerance, which the ordering operators use too. Whenever a comparison does
 * not hold, `found` carries the actual value, shortened by Abbreviate.
 */
#include "app/script/expectation.h"

#include <algorithm>
#include <cmath>

namespace app::script {

namespace {

using Json = nlohmann::ordered_json;

// The floor of 1.0 makes the tolerance absolute for small numbers: 0 and 0.0000005 are equal.
// Above 1 it grows with the larger magnitude, so around 2000 it is about 0.002.
bool NumbersEqual(double a, double b) {
    double scale = std::max({1.0, std::fabs(a), std::fabs(b)});
    return std::fabs(a - b) <= 1e-6 * scale;
}

bool JsonEqual(const Json& a, const Json& b) {
    // Must come before the type check, because the library gives signed, unsigned and
    // floating-point numbers different types and 1 would otherwise differ from 1.0.
    if (a.is_number() && b.is_number()) return NumbersEqual(a.get<double>(), b.get<double>());
    if (a.type() != b.type()) return false;
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i) {
            if (!JsonEqual(a[i], b[i])) return false;
        }
        return true;
    }
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        // Equal sizes plus every key of `a` found in `b` means the same set of members. The
        // library's own == on ordered_json would also compare their order.
        for (auto it = a.begin(); it != a.end(); ++it) {
            auto other = b.find(it.key());
            if (other == b.end() || !JsonEqual(it.value(), *other)) return false;
        }
        return true;
    }
    return a == b;
}

bool IsOrdering(CompareOp op) {
    return op == CompareOp::Less || op == CompareOp::LessEqual || op == CompareOp::Greater ||
           op == CompareOp::GreaterEqual;
}

}  // namespace

std::optional<CompareOp> ParseCompareOp(std::string_view text) {
    static constexpr std::pair<std::string_view, CompareOp> kOps[] = {
        {"==", CompareOp::Equal},     {"!=", CompareOp::NotEqual},    {"<", CompareOp::Less},
        {"<=", CompareOp::LessEqual}, {">", CompareOp::Greater},      {">=", CompareOp::GreaterEqual},
        {"contains", CompareOp::Contains},  {"!contains", CompareOp::NotContains},
    };
    for (auto& [name, op] : kOps) {
        if (text == name) return op;
    }
    return std::nullopt;
}

std::string_view ToString(CompareOp op) {
    switch (op) {
        case CompareOp::Equal: return "==";
        case CompareOp::NotEqual: return "!=";
        case CompareOp::Less: return "<";
        case CompareOp::LessEqual: return "<=";
        case CompareOp::Greater: return ">";
        case CompareOp::GreaterEqual: return ">=";
        case CompareOp::Contains: return "contains";
        case CompareOp::NotContains: return "!contains";
    }
    // Reached only by a value outside the enum; the switch has no default, so compilers can warn
    // when a new operator lacks a case.
    return "?";
}

namespace {

// How deep arrays and objects nest in JSON text (strings skipped); counted on the text so
// that nothing deep is ever built.
int NestingDepth(std::string_view text) {
    // Brackets are only counted, not matched, as malformed text is left to the parser. For [1,
    // {"a": "]"}] the result is 2, since the bracket inside the string is skipped.
    int depth = 0, deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            // Skips the escaped character too, so that \" does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

std::optional<Expectation> ParseExpectation(std::string_view opText, std::string_view valueText,
                                            std::string* error) {
    auto fail = [&](std::string message) -> std::optional<Expectation> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    auto op = ParseCompareOp(opText);
    if (!op) {
        return fail("unknown comparison \"" + std::string(opText) +
                    "\" (use ==, !=, <, <=, >, >=, contains or !contains)");
    }
    if (valueText.empty()) return fail("missing value after " + std::string(opText));
    // Has to run before the parse, which would already build the nested value. Depth 64 passes and
    // 65 is refused.
    if (NestingDepth(valueText) > kMaxValueDepth) {
        return fail("the value nests deeper than " + std::to_string(kMaxValueDepth) + " levels");
    }
    Expectation e;
    e.op = *op;
    Json parsed = Json::parse(valueText, nullptr, /*allow_exceptions=*/false);
    if (!parsed.is_discarded()) {
        e.value = std::move(parsed);
    } else {
        // Something that starts like JSON but is not is a typo, not text.
        char first = valueText.front();
        // Text such as Vehicle/Car fails to parse and becomes a string, whereas [1, 2 without its
        // closing bracket is reported as an error.
        if (first == '"' || first == '[' || first == '{') {
            return fail("bad JSON value " + std::string(valueText));
        }
        e.value = std::string(valueText);
    }
    // Checked after the fallback to text, so both a quoted string and a bare word are refused
    // after an ordering operator.
    if (IsOrdering(e.op) && !e.value.is_number()) {
        return fail(std::string(opText) + " needs a number, not " + std::string(valueText));
    }
    return e;
}

ExpectOutcome Evaluate(const Json& actual, const Expectation& expectation) {
    const Json& want = expectation.value;
    ExpectOutcome out;
    switch (expectation.op) {
        case CompareOp::Equal: out.holds = JsonEqual(actual, want); break;
        case CompareOp::NotEqual: out.holds = !JsonEqual(actual, want); break;
        case CompareOp::Less:
        case CompareOp::LessEqual:
        case CompareOp::Greater:
        case CompareOp::GreaterEqual: {
            // ParseExpectation already guarantees a numeric `want` here, but an Expectation can
            // also be filled in directly.
            if (!actual.is_number() || !want.is_number()) {
                out.found = Abbreviate(actual) + " (" + actual.type_name() + ", not a number)";
                return out;
            }
            double a = actual.get<double>(), b = want.get<double>();
            // Near-equal numbers count as equal for ordering as well: 0.30000000000000004 is not >
            // 0.3, but it is <= 0.3. This keeps <, == and > from overlapping.
            bool eq = NumbersEqual(a, b);
            switch (expectation.op) {
                case CompareOp::Less: out.holds = a < b && !eq; break;
                case CompareOp::LessEqual: out.holds = a < b || eq; break;
                case CompareOp::Greater: out.holds = a > b && !eq; break;
                default: out.holds = a > b || eq; break;
            }
            break;
        }
        case CompareOp::Contains:
        case CompareOp::NotContains: {
            if (actual.is_string()) {
                if (!want.is_string()) {
                    out.found = Abbreviate(actual) + " (a string; give the text to look for)";
                    return out;
                }
                out.holds = actual.get_ref<const std::string&>().find(want.get_ref<const std::string&>()) !=
                            std::string::npos;
            } else if (actual.is_array()) {
                out.holds = std::any_of(actual.begin(), actual.end(),
                                        [&](const Json& element) { return JsonEqual(element, want); });
            } else if (actual.is_object()) {
                // A `want` that is not a string cannot name a member, so `contains` fails and
                // `!contains` holds.
                out.holds = want.is_string() && actual.contains(want.get_ref<const std::string&>());
            } else {
                out.found = Abbreviate(actual) + " (" + actual.type_name() +
                            ", which contains nothing)";
                return out;
            }
            // The type mismatches above return before this negation, so they fail `!contains` just
            // as they fail `contains`.
            if (expectation.op == CompareOp::NotContains) out.holds = !out.holds;
            break;
        }
    }
    if (!out.holds) out.found = Abbreviate(actual);
    return out;
}

std::string Abbreviate(const Json& value, size_t maxChars) {
    // The replace handler substitutes invalid UTF-8, where the default would throw while a failure
    // message is being built. The limit counts bytes and leaves out the three dots.
    std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
    if (text.size() > maxChars) text = text.substr(0, maxChars) + "...";
    return text;
}

}  // namespace app::script
