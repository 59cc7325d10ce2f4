// Remote values as a server sends them: parsed as the service parses its answer, each value
// read as every kind of tunable. A value that cannot be used leaves the field alone; one that
// can is in range; a log line of any value is short.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/bounded_json.h"
#include "fuzz/fuzz_check.h"
#include "game/services/remote_value_reading.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto doc = engine::ParseBoundedJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!doc || !doc->is_object()) return 0;
    for (const auto& [key, value] : doc->items()) {
        bool on = true;
        if (!game::ReadRemoteValue(value, on)) FUZZ_CHECK(on);
        int seconds = 7;
        if (game::ReadRemoteValue(value, seconds)) FUZZ_CHECK(seconds >= 0);
        else FUZZ_CHECK(seconds == 7);
        std::string unit = "kept";
        if (game::ReadRemoteValue(value, unit)) FUZZ_CHECK(unit == "kept" || game::IsAdUnitId(unit));
        else FUZZ_CHECK(unit == "kept");
        FUZZ_CHECK(engine::ShortJson(value).size() <= 83);
    }
    return 0;
}
