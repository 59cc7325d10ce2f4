#include "engine/core/bounded_json.h"

namespace engine {

std::optional<nlohmann::json> ParseBoundedJson(std::string_view text, std::string* why, int maxDepth) {
    using Json = nlohmann::json;
    bool tooDeep = false;
    // The parser itself keeps no recursion; what is deeper than allowed is dropped as it is
    // read, so even a refused text never builds a deep value.
    Json doc = Json::parse(
        text.begin(), text.end(),
        [&](int depth, Json::parse_event_t event, Json&) {
            // `depth` counts the containers already open around the one that starts.
            const bool opens = event == Json::parse_event_t::object_start || event == Json::parse_event_t::array_start;
            if (opens && depth + 1 > maxDepth) tooDeep = true;
            return !tooDeep;
        },
        /*allow_exceptions=*/false);
    if (doc.is_discarded() && !tooDeep) {
        if (why) *why = "not valid JSON";
        return std::nullopt;
    }
    if (tooDeep) {
        if (why) *why = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return std::nullopt;
    }
    return doc;
}

std::string ShortJson(const nlohmann::json& value, size_t maxChars) {
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    if (text.size() > maxChars) {
        text.resize(maxChars);
        text += "...";
    }
    return text;
}

}  // namespace engine
