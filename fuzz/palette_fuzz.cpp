// The palette asset: materials, the two default looks and the marble size.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/document.h"
#include "fuzz/fuzz_check.h"
#include "game/data/data_asset.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto doc = engine::ParseDocument(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!doc) return 0;
    std::string error;
    auto content = game::DataAssetContentFromJson(*doc, &error);
    if (content) FUZZ_CHECK(std::isfinite(content->meshRadius));
    return 0;
}
