// JSON text as every store and content file is read: parsing never throws, and what parses
// writes back to text that parses to the same document.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/document.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto doc = engine::ParseDocument(text);
    if (!doc) return 0;
    std::string written = engine::DumpDocument(*doc);
    auto again = engine::ParseDocument(written);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(engine::DumpDocument(*again) == written);
    return 0;
}
