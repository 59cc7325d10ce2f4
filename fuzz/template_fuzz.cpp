// Model templates: the game's text reader and the tests' JSON-tree reader accept the same
// texts, as the same template. A text that repeats a key is refused by the text reader; a tree
// cannot hold a repeat (it keeps the last value), so the tree side refuses such text before it
// is built.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/document.h"
#include "fuzz/fuzz_check.h"
#include "game/model/model_template.h"
#include "game/model/template_text_reader.h"
#include "tests/game/model/template_tree_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto fast = game::ReadTemplateText(text, &error);
    auto doc = engine::ParseDocument(text);
    std::optional<game::ModelTemplate> tree;
    if (doc && !engine::HasRepeatedKey(text)) tree = game::test::TemplateFromTree(*doc, &error);
    FUZZ_CHECK(fast.has_value() == tree.has_value());
    if (fast) FUZZ_CHECK(game::TemplateToJson(*fast) == game::TemplateToJson(*tree));
    return 0;
}
