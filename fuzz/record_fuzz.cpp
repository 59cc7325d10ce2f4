// The progress record as stored: any bytes either give a record or a reason, and a record
// read once (or salvaged from damaged text) survives being written and read again unchanged.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/log/log.h"
#include "fuzz/fuzz_check.h"
#include "game/data/record_json.h"
#include "game/data/record_salvage.h"

namespace {

void CheckRoundTrip(const game::DataCatergory& record) {
    std::string error;
    std::string written = game::ToJson(record).dump();
    auto again = game::DataCatergoryFromText(written, &error);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(game::ToJson(*again).dump() == written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::SetConsoleLogLevel(spdlog::level::off), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    game::RecordDamage damage;
    if (auto salvaged = game::SalvageRecordText(text, damage)) CheckRoundTrip(*salvaged);
    std::string error;
    auto record = game::DataCatergoryFromText(text, &error);
    if (!record) {
        FUZZ_CHECK(!error.empty());
        return 0;
    }
    CheckRoundTrip(*record);
    return 0;
}
