#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Outside JSON (settings, remote values) nests far less than this; deeper text is refused so
// that no recursive walk of what was read (a dump into a log line) can overflow the stack.
constexpr int kMaxOutsideJsonDepth = 64;

// Parses JSON text without throwing. Nothing, with the reason, for text that is not JSON or
// nests deeper than `maxDepth`.
std::optional<nlohmann::json> ParseBoundedJson(std::string_view text, std::string* why = nullptr,
                                               int maxDepth = kMaxOutsideJsonDepth);

// A value as a log line or a message shows it: compact JSON, cut after `maxChars` with "...".
std::string ShortJson(const nlohmann::json& value, size_t maxChars = 80);

}  // namespace engine
