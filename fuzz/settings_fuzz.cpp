// The settings file: every value read is within its documented range, every problem is one
// short line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/bounded_json.h"
#include "fuzz/fuzz_check.h"
#include "game/services/service_settings.h"

// Sends the input through the bounded JSON parser and then the settings parser, and aborts if a
// field or a reported problem breaks its rule. Bytes that do not parse end the run early, so the
// checks only ever judge settings built from a real document. The page address is tested by prefix
// alone: rfind with position 0 matches only at the start, so "https" passes as well as "http".
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto doc = engine::ParseBoundedJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!doc) return 0;
    std::vector<std::string> problems;
    const game::ServiceSettings s = game::ParseServiceSettings(*doc, "/base", problems);
    FUZZ_CHECK(s.remoteConfig.timeoutSeconds > 0 && s.remoteConfig.timeoutSeconds <= 86400);
    FUZZ_CHECK(s.analytics.retryMaxSeconds > 0 && s.analytics.retryMaxSeconds <= 86400);
    FUZZ_CHECK(s.analytics.batchSize >= 1 && s.analytics.queueMaxEvents >= 1);
    FUZZ_CHECK(s.network.port >= 1 && s.network.port <= 65535);
    FUZZ_CHECK(s.network.mode.empty() || s.network.mode == "probe" || s.network.mode == "on" || s.network.mode == "off");
    FUZZ_CHECK(s.store.pageUrl.empty() || s.store.pageUrl.rfind("http", 0) == 0);
    for (const std::string& p : problems) FUZZ_CHECK(!p.empty() && p.size() < 400 && p.find('\n') == std::string::npos);
    return 0;
}
