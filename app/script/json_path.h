#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace app::script {

// A dotted path into a JSON document: `session.buckets[0].count`, `save["odd.key"]`,
// `log[-1]` (negative indices count from the end), `session.buckets.#` (a last step `#` is
// the number of elements, members or characters).
struct JsonPath {
    struct Step {
        std::string key;     // an object member, when index is unset
        std::optional<int64_t> index;  // an array element
    };
    std::vector<Step> steps;
    bool length = false;  // ends in `#`
    std::string text;  // as written

    bool operator==(const JsonPath& other) const { return text == other.text; }
};

// Nullopt with a message on a malformed path.
std::optional<JsonPath> ParseJsonPath(std::string_view text, std::string* error = nullptr);

// The value at `path`, or nothing with a message naming the step that is missing (and what
// is there instead), so a script author sees at once where the path went wrong.
std::optional<nlohmann::ordered_json> FindJsonPath(const nlohmann::ordered_json& root, const JsonPath& path,
                                                   std::string* error = nullptr);

}  // namespace app::script
