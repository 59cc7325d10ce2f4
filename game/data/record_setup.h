#pragma once
#include <vector>

#include "game/data/catalogue.h"
#include "game/data/data_records.h"

namespace game {

// How the progress record is created, extended and changed; the catalogue screen and the
// play session call these on the one live record.

// First launch: one category record per category and one fresh model record per configured
// model, both in catalogue order.
DataCatergory BuildFreshRecord(const Catalogue& catalogue);

// Returning player: adds a fresh record for every configured model that has none (and a
// category record for a category that has none), at the end, in catalogue order. Entries that
// exist are left as they are, also those the catalogue no longer lists. Returns how many model
// records were added.
int ExtendRecord(DataCatergory& record, const Catalogue& catalogue);

// One new part record (no ids, not shown) per part type in the order given, each type once.
PartRecords InitializeDataModel(const std::vector<TypePart>& partsInOrder);

// When a model is opened whose part dictionary is empty and which is not done, fills the
// dictionary. Returns whether it did (the caller then writes the record).
bool FillPartEntriesIfEmpty(DataModel& model, const std::vector<TypePart>& partsInOrder);

// Appends the id unless the list holds it; returns whether it was added.
bool AddIdColorMaskFill(DataPartTheModel& part, int id);

// IsPlay becomes true once the first part record lists a coloured marble; never cleared here.
void CheckModelPlay(DataModel& model);

// Replay from scratch: not done, not played, fresh part records. IsLock is kept.
void ResetDataModel(DataModel& model, const std::vector<TypePart>& partsInOrder);

// A copy that shares no part record with the original (the live parts keep theirs).
DataModel CopyDataModel(const DataModel& model);
// Whether a replay would lose anything of this record.
bool HasProgress(const DataModel& model);

}  // namespace game
