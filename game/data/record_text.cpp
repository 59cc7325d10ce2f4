/*
 * Builds the record's JSON text by hand around cached model texts. The frame of categories and
 * keys is written anew on each call, while a model is dumped only when the cache has no text for
 * it.
 */
#include "game/data/record_text.h"

#include "engine/core/document.h"
#include "game/data/record_json.h"

namespace game {

namespace {

void AppendKey(std::string& out, std::string_view name) {
    out += engine::DumpDocument(engine::Document(std::string(name)));
    out += ':';
}

}  // namespace

std::string RecordTextCache::Text(const DataCatergory& record) {
    std::string out;
    out.reserve(256 * 1024);
    out += "{\"Catergorys\":{";
    bool firstCat = true;
    for (const auto& [cat, all] : record.Catergorys) {
        if (!firstCat) out += ',';
        firstCat = false;
        AppendKey(out, ToString(cat));
        out += "{\"DataAll\":{";
        bool firstModel = true;
        if (all) {
            for (const auto& [type, model] : all->DataAll) {
                // Skipped before the comma is written, so a null model leaves no stray separator.
                if (!model) continue;
                if (!firstModel) out += ',';
                firstModel = false;
                AppendKey(out, ToString(type));
                auto it = models_.find({cat, type});
                // A cached text is not compared with the model, so a change without Invalidate
                // would write the old text.
                if (it == models_.end()) it = models_.emplace(std::pair{cat, type}, engine::DumpDocument(ToJson(*model))).first;
                out += it->second;
            }
        }
        out += "}}";
    }
    out += "}}";
    return out;
}

}  // namespace game
