#pragma once
#include <string>
#include <vector>

#include "engine/resources/resource_store.h"
#include "engine/store/save_store.h"
#include "game/data/data_records.h"
#include "game/model/model_template.h"

namespace game {

// One model of the catalogue with its size and how far the player has got.
struct ModelListing {
    TypeCatergory catergory = TypeCatergory::None;
    TypeModel model = TypeModel::None;
    bool usable = false;  // its template loaded
    int parts = 0;
    int marbles = 0;
    int colours = 0;
    int progressPercent = 0;  // coloured marbles over all marbles, rounded down
    bool done = false;
};

// Coloured marbles of a model by its record: each part's listed ids that name a marble of it.
int ColouredMarbles(const ModelTemplate& t, const DataModel* record);

// Every model in catalogue order. `record` may be null (nothing played yet). Returns false
// when the catalogue itself cannot be read.
bool ListModels(const engine::ResourceStore& resources, const DataCatergory* record,
                std::vector<ModelListing>& out);

// "Vehicle/Car parts=6 marbles=3012 colours=8 progress=41% done=no"
std::string FormatListing(const ModelListing& listing);

}  // namespace game
