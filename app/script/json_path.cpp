/*
 * Parses paths such as a.b[0].# and looks them up in a JSON document. ParseJsonPath turns the text
 * into name and index steps plus a flag for a trailing #, and FindJsonPath follows them from the
 * root, returning a copy of the value reached or its length. Both return nullopt on failure, with
 * a reason if the caller passed `error`; lookup reasons name the place reached so far, using
 * StepText.
 */
#include "app/script/json_path.h"

#include <charconv>

namespace app::script {

namespace {

// Names holding any of these characters can't be written bare; apart from the quote itself, they
// fit in the ["key"] form.
bool IsNameChar(char c) {
    return c != '.' && c != '[' && c != ']' && c != '"' && c != ' ' && c != '\t';
}

// Describes the first `upTo` steps, that is, the container in which step `upTo` failed. For
// a[2].b, 2 gives "a[2]" and 0 gives "the dump".
std::string StepText(const JsonPath& path, size_t upTo) {
    std::string out;
    for (size_t i = 0; i < upTo && i < path.steps.size(); ++i) {
        const auto& s = path.steps[i];
        if (s.index) {
            out += "[" + std::to_string(*s.index) + "]";
        } else {
            if (!out.empty()) out += ".";
            out += s.key;
        }
    }
    return out.empty() ? "the dump" : out;
}

std::string KeysOf(const nlohmann::ordered_json& object) {
    std::string out;
    size_t n = 0;
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Keeps the message short: a thirteenth member is replaced by dots, while exactly twelve
        // are listed in full.
        if (n == 12) {
            out += ", ...";
            break;
        }
        if (n++) out += ", ";
        out += it.key();
    }
    return out.empty() ? "no members" : out;
}

}  // namespace

std::optional<JsonPath> ParseJsonPath(std::string_view text, std::string* error) {
    auto fail = [&](std::string message) -> std::optional<JsonPath> {
        if (error) *error = std::move(message);
        return std::nullopt;
    };
    JsonPath path;
    path.text = std::string(text);
    if (text.empty()) return fail("empty path");
    size_t i = 0;
    // Only a dot or the start sets this, and a bare name requires it. A bracket step clears it
    // without needing it, so both [0].a and a[0][1] parse.
    bool needName = true;  // at the start and after a dot
    while (i < text.size()) {
        char c = text[i];
        if (c == '[') {
            size_t close = text.find(']', i);
            if (i + 1 < text.size() && text[i + 1] == '"') {
                // The key runs to the next quote with no escapes, so it may contain dots or ] but
                // not a quote. For ["a.b"] at i = 0 the closing quote is at 5, the key has 3
                // characters and parsing resumes at 7.
                size_t endQuote = text.find('"', i + 2);
                if (endQuote == std::string_view::npos || endQuote + 1 >= text.size() ||
                    text[endQuote + 1] != ']') {
                    return fail("unterminated [\"key\"] in path \"" + path.text + "\"");
                }
                path.steps.push_back({std::string(text.substr(i + 2, endQuote - i - 2)), {}});
                i = endQuote + 2;
            } else {
                if (close == std::string_view::npos) {
                    return fail("missing ] in path \"" + path.text + "\"");
                }
                std::string_view digits = text.substr(i + 1, close - i - 1);
                int64_t index = 0;
                // from_chars accepts a minus sign but no plus or leading space. Comparing `end`
                // rejects trailing characters as in [1x], and `ec` catches numbers too large for
                // int64_t.
                auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
                if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
                    return fail("bad index [" + std::string(digits) + "] in path \"" + path.text + "\"");
                }
                path.steps.push_back({{}, index});
                i = close + 1;
            }
            needName = false;
        } else if (c == '.') {
            if (needName) return fail("empty name in path \"" + path.text + "\"");
            needName = true;
            ++i;
        } else if (IsNameChar(c)) {
            if (!needName) return fail("missing . before \"" + std::string(text.substr(i)) +
                                       "\" in path \"" + path.text + "\"");
            size_t start = i;
            while (i < text.size() && IsNameChar(text[i])) ++i;
            std::string name(text.substr(start, i - start));
            // Only the bare form means length; a member really named # is reached with ["#"].
            if (name == "#") {
                if (i != text.size()) return fail("# must be the last step of path \"" + path.text + "\"");
                if (path.steps.empty()) return fail("# needs something to count in path \"" + path.text + "\"");
                path.length = true;
            } else {
                path.steps.push_back({std::move(name), {}});
            }
            needName = false;
        } else {
            return fail("unexpected '" + std::string(1, c) + "' in path \"" + path.text + "\"");
        }
    }
    // Empty text was refused at the top, so a name can only be pending here after a final dot.
    if (needName) return fail("path \"" + path.text + "\" ends with a dot");
    return path;
}

std::optional<nlohmann::ordered_json> FindJsonPath(const nlohmann::ordered_json& root, const JsonPath& path,
                                                   std::string* error) {
    // Walks by pointer, so only the final value is copied, not each container on the way.
    const nlohmann::ordered_json* at = &root;
    for (size_t i = 0; i < path.steps.size(); ++i) {
        const auto& step = path.steps[i];
        if (step.index) {
            if (!at->is_array()) {
                if (error) *error = StepText(path, i) + " is " + at->type_name() + ", not an array";
                return std::nullopt;
            }
            int64_t size = int64_t(at->size());
            // Negative indexes count from the end: with 3 entries, [-1] becomes 2, while [-4]
            // becomes -1 and is refused below.
            int64_t index = *step.index < 0 ? size + *step.index : *step.index;
            if (index < 0 || index >= size) {
                if (error) {
                    *error = StepText(path, i) + " has " + std::to_string(size) +
                             (size == 1 ? " entry" : " entries") + ", no [" +
                             std::to_string(*step.index) + "]";
                }
                return std::nullopt;
            }
            at = &(*at)[size_t(index)];
        } else {
            if (!at->is_object()) {
                if (error) *error = StepText(path, i) + " is " + at->type_name() + ", not an object";
                return std::nullopt;
            }
            auto it = at->find(step.key);
            if (it == at->end()) {
                if (error) {
                    *error = "no \"" + step.key + "\" in " + StepText(path, i) + " (it has " +
                             KeysOf(*at) + ")";
                }
                return std::nullopt;
            }
            at = &*it;
        }
    }
    if (!path.length) return *at;
    if (at->is_array() || at->is_object()) return nlohmann::ordered_json(at->size());
    // A string's length is its number of bytes, so a non-ASCII character in UTF-8 counts more than
    // once.
    if (at->is_string()) return nlohmann::ordered_json(at->get_ref<const std::string&>().size());
    if (error) *error = StepText(path, path.steps.size()) + " is " + at->type_name() + ", which has no length";
    return std::nullopt;
}

}  // namespace app::script
