/*
 * Walks the catalogue and turns each model into a row of size and progress figures, which a
 * separate step formats as one line of text. The template supplies parts, marbles and colours, the
 * player's record supplies the coloured ids, and the two are joined through each part's typePart
 * key. A model whose template does not load still gets a row, with its figures left at zero.
 */
#include "game/model/model_listing.h"

#include "game/data/resource_json_reader.h"
#include "game/model/template_loader.h"

namespace game {

int ColouredMarbles(const ModelTemplate& t, const DataModel* record) {
    if (!record) return 0;
    int coloured = 0;
    for (const TemplatePart& part : t.parts) {
        const auto* entry = record->DataPartTheModel.Find(TypePartFromIndex(part.typePart));
        if (!entry || !*entry) continue;
        // Fresh flags for each part, because ids start again at 0 in every part. A record listing
        // 3, 3 and 99 for a ten-marble part adds 1.
        std::vector<uint8_t> seen(part.marbles.size(), 0);
        for (int id : (*entry)->listIdMarblesFillColor) {
            if (id < 0 || size_t(id) >= seen.size() || seen[size_t(id)]) continue;
            seen[size_t(id)] = 1;
            ++coloured;
        }
    }
    return coloured;
}

bool ListModels(const engine::ResourceStore& resources, const DataCatergory* record,
                std::vector<ModelListing>& out) {
    auto catalogue = LoadCatalogue(ResourceJsonReader(resources));
    if (!catalogue) return false;
    for (const auto& [cat, icon] : catalogue->assetCatergory.Catergorys) {
        for (const auto& [model, pictures] : catalogue->Config(cat).AssetModels) {
            ModelListing l;
            l.catergory = cat;
            l.model = model;
            if (auto t = LoadModelTemplate(resources, cat, model)) {
                const DataModel* data = record ? record->FindModel(cat, model) : nullptr;
                l.usable = true;
                l.parts = int(t->parts.size());
                l.marbles = t->MarbleCount();
                l.colours = int(t->ColourNumbers().size());
                l.done = data && data->IsDone;
                // Multiplied before dividing, so 1 of 3 gives 33 and not 0; the 64-bit product
                // cannot overflow, and an empty template skips the division.
                l.progressPercent = l.marbles > 0 ? int(int64_t(ColouredMarbles(*t, data)) * 100 / l.marbles) : 0;
            }
            out.push_back(l);
        }
    }
    return true;
}

std::string FormatListing(const ModelListing& l) {
    return std::string(ToString(l.catergory)) + "/" + std::string(ToString(l.model)) +
           " parts=" + std::to_string(l.parts) + " marbles=" + std::to_string(l.marbles) +
           " colours=" + std::to_string(l.colours) + " progress=" + std::to_string(l.progressPercent) +
           "% done=" + (l.done ? "yes" : "no");
}

}  // namespace game
