// Model templates: what the fast text reader accepts, the JSON-tree reader accepts too, as the
// same template. (Not the other way round: with a repeated key the tree keeps the last value
// while the fast reader reads every occurrence and may refuse one of them.)
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/document.h"
#include "fuzz/fuzz_check.h"
#include "game/model/model_template.h"
#include "game/model/template_text_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto fast = game::ReadTemplateText(text, &error);
    auto doc = engine::ParseDocument(text);
    if (!doc) return 0;
    auto tree = game::TemplateFromJson(*doc, &error);
    if (!fast) return 0;
    FUZZ_CHECK(tree.has_value());
    FUZZ_CHECK(game::TemplateToJson(*fast) == game::TemplateToJson(*tree));
    return 0;
}
