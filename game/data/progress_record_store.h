#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/store/save_store.h"
#include "game/data/catalogue.h"
#include "game/data/data_records.h"
#include "game/data/record_json.h"

namespace game {

// Where the progress record lives: one document under KeySaveManager::KeyDataProgressModels.
namespace ProgressRecordStore {

// The stored record, or nothing when there is none or it cannot be read (reason in `error`).
// A damaged record gives what could be salvaged from it, with what was lost in `damage`
// (when given; without it any damage means nothing is returned).
std::optional<DataCatergory> Load(const engine::SaveStore& store, std::string* error = nullptr,
                                  RecordDamage* damage = nullptr);

// Writes the whole record in one go, and refreshes the spare copy (LastGoodRecord) when it
// is due. False (logged by the store) when it could not be written.
bool Save(engine::SaveStore& store, const DataCatergory& record);

struct SetUpResult {
    DataCatergory record;
    bool created = false;        // no usable record was stored: a fresh one was built and saved
    int modelsAdded = 0;         // records added for configured models a stored record lacked
    std::string keptAsideUnder;  // the key the damaged record was copied to, if any
    std::vector<std::string> lost;      // models the damaged record lost ("Category.Model")
    int modelsRestored = 0;             // of those, and of models missing from it, taken from the spare copy
    std::string playerMessage;          // what to tell the player about damage; empty when none
};

// The record at app start: the stored one extended with every configured model it lacks, or
// on first launch a fresh one, saved at once. A damaged record is first copied, byte for
// byte, to "DataProgressModels.unreadable-<n>"; every model intact in it is kept, and the
// models it lost are taken from the spare copy when that has them.
SetUpResult SetUp(engine::SaveStore& store, const Catalogue& catalogue);

}  // namespace ProgressRecordStore

// The coin balance; an absent balance reads as no coins.
int ReadCoin(const engine::SaveStore& store);

}  // namespace game
