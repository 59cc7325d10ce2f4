#pragma once
#include <cstdint>
#include <string>

namespace engine {

// "2026-12-23T08:53:00Z": a wall-clock second as ISO 8601 UTC text.
std::string UtcText(int64_t unixSeconds);
// Whether `text` is exactly that form.
bool IsUtcText(const std::string& text);

}  // namespace engine
