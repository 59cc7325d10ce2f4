// Scripts of player actions: every line parses or is reported with its line number.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/script/script_parser.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto result = app::script::ParseScript(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const auto& e : result.errors) FUZZ_CHECK(e.line >= 1 && !e.message.empty());
    return 0;
}
