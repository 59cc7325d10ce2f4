#pragma once
#include "game/data/catalogue.h"
#include "game/data/data_records.h"

namespace game {

// A model waits behind its unlock popup while its record is locked and it has a price; a
// free model is never locked, whatever its record says (records are created locked).
inline bool IsModelLocked(const DataModel* record, const ModelEconomy& economy) {
    return record && record->IsLock && economy.price > 0;
}

}  // namespace game
