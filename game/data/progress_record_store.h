#pragma once
#include <optional>
#include <string>

#include "engine/store/save_store.h"
#include "game/data/catalogue.h"
#include "game/data/data_records.h"

namespace game {

// Where the progress record lives: one document under KeySaveManager::KeyDataProgressModels.
namespace ProgressRecordStore {

// The stored record, or nothing when there is none or it cannot be read (reason in `error`).
std::optional<DataCatergory> Load(const engine::SaveStore& store, std::string* error = nullptr);

// Writes the whole record in one go. False (logged by the store) when it could not be written.
bool Save(engine::SaveStore& store, const DataCatergory& record);

struct SetUpResult {
    DataCatergory record;
    bool created = false;        // no usable record was stored: a fresh one was built and saved
    int modelsAdded = 0;         // records added for configured models a stored record lacked
    std::string keptAsideUnder;  // the key the unreadable record was copied to, if any
};

// The record at app start: the stored one extended with every configured model it lacks, or
// on first launch (or when the stored one cannot be read) a fresh one, saved at once. An
// unreadable record is first copied, byte for byte, to "DataProgressModels.unreadable-<n>".
SetUpResult SetUp(engine::SaveStore& store, const Catalogue& catalogue);

}  // namespace ProgressRecordStore

// The coin balance; an absent balance reads as no coins.
int ReadCoin(const engine::SaveStore& store);

}  // namespace game
