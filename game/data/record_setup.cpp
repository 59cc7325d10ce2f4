/*
 * Creates, extends and edits the progress record in memory; writing it out is left to the callers.
 * Records hang on shared pointers, so an edit through one holder is seen by the others, and
 * CopyDataModel exists to break that sharing. Part dictionaries follow the part order passed in,
 * which matters because CheckModelPlay looks at the first entry alone.
 */
#include "game/data/record_setup.h"

#include <algorithm>

namespace game {

DataCatergory BuildFreshRecord(const Catalogue& catalogue) {
    DataCatergory record;
    for (const auto& [cat, icon] : catalogue.assetCatergory.Catergorys) {
        auto all = std::make_shared<DataAllModel>();
        for (const auto& [model, pictures] : catalogue.Config(cat).AssetModels)
            all->DataAll.Add(model, NewDataModel());
        record.Catergorys.Set(cat, std::move(all));
    }
    return record;
}

int ExtendRecord(DataCatergory& record, const Catalogue& catalogue) {
    int added = 0;
    for (const auto& [cat, icon] : catalogue.assetCatergory.Catergorys) {
        auto* slot = record.Catergorys.Find(cat);
        if (!slot) slot = &record.Catergorys.Set(cat, std::make_shared<DataAllModel>());
        // A category can be present with a null record; it is given an empty one before DataAll is
        // used.
        if (!*slot) *slot = std::make_shared<DataAllModel>();
        auto& all = (*slot)->DataAll;
        for (const auto& [model, pictures] : catalogue.Config(cat).AssetModels) {
            auto* existing = all.Find(model);
            // A null model entry counts as missing, so it is replaced and included in the returned
            // number.
            if (existing && *existing) continue;
            all.Set(model, NewDataModel());
            ++added;
        }
    }
    return added;
}

PartRecords InitializeDataModel(const std::vector<TypePart>& partsInOrder) {
    PartRecords parts;
    for (TypePart type : partsInOrder) parts.Add(type, std::make_shared<DataPartTheModel>());
    return parts;
}

bool FillPartEntriesIfEmpty(DataModel& model, const std::vector<TypePart>& partsInOrder) {
    // A finished model may keep an empty dictionary; it is not filled again.
    if (!model.DataPartTheModel.empty() || model.IsDone) return false;
    model.DataPartTheModel = InitializeDataModel(partsInOrder);
    return true;
}

bool AddIdColorMaskFill(DataPartTheModel& part, int id) {
    auto& ids = part.listIdMarblesFillColor;
    if (std::find(ids.begin(), ids.end(), id) != ids.end()) return false;
    ids.push_back(id);
    return true;
}

void CheckModelPlay(DataModel& model) {
    const auto* first = model.DataPartTheModel.First();
    // Ids in later parts do not set IsPlay. With the first part empty and ids in the second, the
    // flag stays as it was.
    if (first && first->second && !first->second->listIdMarblesFillColor.empty()) model.IsPlay = true;
}

void ResetDataModel(DataModel& model, const std::vector<TypePart>& partsInOrder) {
    model.IsDone = false;
    model.IsPlay = false;
    model.DataPartTheModel = InitializeDataModel(partsInOrder);
}

DataModel CopyDataModel(const DataModel& model) {
    // This copies the pointers, so both models still share their parts until the loop replaces
    // each one. A null part becomes an empty one in the copy.
    DataModel copy = model;
    for (auto& [type, part] : copy.DataPartTheModel) {
        part = part ? std::make_shared<DataPartTheModel>(*part) : std::make_shared<DataPartTheModel>();
    }
    return copy;
}

bool HasProgress(const DataModel& model) {
    if (model.IsDone || model.IsPlay) return true;
    // Looks through every part, since ids outside the first part can exist while IsPlay is still
    // false.
    for (const auto& [type, part] : model.DataPartTheModel) {
        if (part && !part->listIdMarblesFillColor.empty()) return true;
    }
    return false;
}

}  // namespace game
