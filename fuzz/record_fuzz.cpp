// The progress record as stored: any bytes either give a record or a reason, and a record
// read once survives being written and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "game/data/record_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto record = game::DataCatergoryFromText(text, &error);
    if (!record) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    std::string written = game::ToJson(*record).dump();
    auto again = game::DataCatergoryFromText(written, &error);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(game::ToJson(*again).dump() == written);
    return 0;
}
