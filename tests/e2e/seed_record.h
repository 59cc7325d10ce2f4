// What the e2e seeders share: the save store a seeded progress record goes into, and a model's
// part entries made as the game makes them when the model is first opened.
#pragma once
#include <filesystem>
#include <vector>

#include "engine/core/world.h"
#include "engine/store/save_store.h"
#include "game/data/record_setup.h"
#include "game/model/model_template.h"

namespace seed {

// <saveDir>/save.db in `world`, the folder made when it is missing; null when it cannot be opened.
inline engine::SaveStore* OpenSaveStore(engine::World& world, const std::filesystem::path& saveDir) {
    std::error_code ec;
    std::filesystem::create_directories(saveDir, ec);
    auto& store = world.Get<engine::SaveStore>();
    return store.Open(saveDir / "save.db") ? &store : nullptr;
}

// An entry for each part of the template, in its order, unless the record has them already.
inline void FillPartEntries(game::DataModel& record, const game::ModelTemplate& t) {
    std::vector<game::TypePart> parts;
    for (int tp : t.PartTypes()) parts.push_back(game::TypePartFromIndex(tp));
    game::FillPartEntriesIfEmpty(record, parts);
}

}  // namespace seed
