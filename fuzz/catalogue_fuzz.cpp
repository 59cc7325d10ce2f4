// Catalogue documents: the category list and a category's model list, read as content is.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/document.h"
#include "engine/log/log.h"
#include "game/data/catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::SetConsoleLogLevel(spdlog::level::off), true);
    (void)quiet;
    auto doc = engine::ParseDocument(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!doc) return 0;
    std::string error;
    game::AssetCatergoryFromJson(*doc, "Data/Catergory", &error);
    game::DataConfigFromJson(*doc, "Data/Vehicle", &error);
    return 0;
}
