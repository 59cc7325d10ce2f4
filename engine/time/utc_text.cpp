/*
 * Writes and checks UTC timestamps with one shared pattern, so both directions agree on the form.
 */
#include "engine/time/utc_text.h"

#include <ctime>

namespace engine {

namespace {
constexpr const char* kForm = "%Y-%m-%dT%H:%M:%SZ";
}

std::string UtcText(int64_t unixSeconds) {
    const std::time_t t = std::time_t(unixSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, kForm, &tm);
    return buf;
}

bool IsUtcText(const std::string& text) {
    std::tm tm{};
    // strptime also takes fields without leading zeros, so the length is checked too.
    if (text.size() != 20) return false;
    const char* end = strptime(text.c_str(), kForm, &tm);
    return end && *end == '\0';
}

}  // namespace engine
