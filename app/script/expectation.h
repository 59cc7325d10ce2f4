#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace app::script {

enum class CompareOp { Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Contains, NotContains };

std::optional<CompareOp> ParseCompareOp(std::string_view text);
std::string_view ToString(CompareOp op);

// The right-hand side of an expectation: an operator and the value it compares with.
struct Expectation {
    CompareOp op = CompareOp::Equal;
    nlohmann::ordered_json value;

    bool operator==(const Expectation& other) const {
        return op == other.op && value == other.value;
    }
};

// Values nesting deeper are refused when the script is read, so that no later walk over
// one (comparing, writing it into a dump) can run out of stack.
inline constexpr int kMaxValueDepth = 64;

// `valueText` is JSON (42, 0.5, true, null, "text", [1, 2], {"a": 1}) or, when it is not,
// bare text taken as a string (Vehicle/Car). Ordering operators need a number.
std::optional<Expectation> ParseExpectation(std::string_view opText, std::string_view valueText,
                                            std::string* error = nullptr);

struct ExpectOutcome {
    bool holds = false;
    std::string found;  // when it does not hold: what was there, for the message
};

// Numbers compare as numbers (an int equals the same float; a relative tolerance of 1e-6
// absorbs float noise), objects regardless of member order. `contains`: a substring of a
// string, an element of an array, a member name of an object; `!contains` the opposite.
ExpectOutcome Evaluate(const nlohmann::ordered_json& actual, const Expectation& expectation);

// Compact JSON, cut to `maxChars` with "..." so a failure message stays readable.
std::string Abbreviate(const nlohmann::ordered_json& value, size_t maxChars = 200);

}  // namespace app::script
