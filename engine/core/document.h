#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// A JSON value whose objects keep their insertion order (progress records, content,
// remote values).
using Document = nlohmann::ordered_json;

// Parses JSON text without throwing. On failure returns nullopt and, if asked, a message
// with the byte offset. Objects are built in one pass (no regrowth copies), and nesting
// deeper than kMaxDocumentDepth is refused so that no later recursive walk can overflow.
constexpr int kMaxDocumentDepth = 256;
// With `ignoreTrailing`, only the first complete value is read and whatever follows it is
// ignored (a stored document's padding, which may itself be damaged).
std::optional<Document> ParseDocument(std::string_view text, std::string* error = nullptr, bool ignoreTrailing = false);

// Whether an object anywhere in the JSON `text` names a key twice (false for text that is not
// JSON). A parsed Document keeps only the last value of such a key; readers that go over the
// text itself refuse it instead, and this says which texts they refuse.
bool HasRepeatedKey(std::string_view text);

// Compact JSON text; invalid UTF-8 in strings is replaced rather than thrown on.
std::string DumpDocument(const Document& doc);

}  // namespace engine
