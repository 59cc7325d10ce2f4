/*
 * Loads, saves and repairs the progress record, which is stored as one document. SetUp picks the
 * path: a missing record is built fresh, an intact one is only extended with the catalogue, and a
 * damaged one is copied aside, refilled from the spare copy, extended and saved. Load does the
 * reading for it and reports the damage separately from the record, so a partly readable record
 * can still be used. The copy aside has to come before the final Save, which overwrites the
 * damaged document.
 */
#include "game/data/progress_record_store.h"

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "game/data/key_save_manager.h"
#include "game/data/last_good_record.h"
#include "game/data/persisted_keys.h"
#include "game/data/record_json.h"
#include "game/data/record_salvage.h"
#include "game/data/record_setup.h"

namespace game {

namespace ProgressRecordStore {

std::optional<DataCatergory> Load(const engine::SaveStore& store, std::string* error, RecordDamage* damage) {
    const std::string& key = KeySaveManager::KeyDataProgressModels;
    if (!store.Exists(key)) {
        if (error) *error = "no record stored";
        return std::nullopt;
    }
    std::optional<DataCatergory> record;
    RecordDamage found;
    if (auto doc = store.Load<engine::Document>(key)) {
        record = DataCatergoryFromJson(*doc, error, &found);
    } else if (auto text = store.LoadStoredText(key)) {
        // Set even when the salvage below succeeds, so a filled error does not mean that no record
        // was returned.
        if (error) *error = "the stored document is damaged";
        record = SalvageRecordText(*text, found);
        // This entry records the damage even where the salvage names no lost model.
        if (record) found.lost.insert(found.lost.begin(), "the document itself");
    } else if (error) {
        *error = "the stored value is not a document";
    }
    if (found.any() && !damage) return std::nullopt;
    if (damage) *damage = std::move(found);
    return record;
}

bool Save(engine::SaveStore& store, const DataCatergory& record) {
    if (!store.Save(KeySaveManager::KeyDataProgressModels, engine::Document(ToJson(record)))) return false;
    // Offered only after the write succeeded, so a failed save leaves the spare copy alone.
    store.world().Get<LastGoodRecord>().Offer(store, record);
    return true;
}

namespace {

// Models the spare copy holds that `record` lacks go back in; returns how many.
int RestoreFromCopy(DataCatergory& record, const DataCatergory& copy) {
    int restored = 0;
    for (const auto& [cat, all] : copy.Catergorys) {
        if (!all) continue;
        // Creates the category at the end when the record lost it altogether. Add then refuses
        // models already present, so an intact model wins over its older copy.
        auto& into = record.Catergorys[cat];
        if (!into) into = std::make_shared<DataAllModel>();
        for (const auto& [type, model] : all->DataAll)
            if (model && into->DataAll.Add(type, model)) ++restored;
    }
    return restored;
}

std::string KeepAside(engine::SaveStore& store, const std::string& key) {
    std::string aside;
    // The empty name forces a first pass. If the key ending in 1 is taken, the loop goes on to 2,
    // so an earlier kept copy is not overwritten.
    for (int n = 1; aside.empty() || store.Exists(aside); ++n) aside = key + ".unreadable-" + std::to_string(n);
    return store.Copy(key, aside) ? aside : std::string();
}

}  // namespace

SetUpResult SetUp(engine::SaveStore& store, const Catalogue& catalogue) {
    const std::string& key = KeySaveManager::KeyDataProgressModels;
    SetUpResult result;
    if (!store.Exists(key)) {
        result.record = BuildFreshRecord(catalogue);
        result.created = true;
        Save(store, result.record);
        return result;
    }
    std::string error;
    RecordDamage damage;
    auto loaded = Load(store, &error, &damage);
    if (loaded && !damage.any()) {
        result.record = std::move(*loaded);
        // This path does not save; the added models reach the store with the record's next write.
        result.modelsAdded = ExtendRecord(result.record, catalogue);
        return result;
    }
    result.keptAsideUnder = KeepAside(store, key);
    result.lost = damage.lost;
    // Starting from an empty record lets the spare copy supply every model it holds.
    result.record = loaded ? std::move(*loaded) : DataCatergory{};
    std::string copyTime;
    if (auto copy = LastGoodRecord::Read(store)) {
        // Must come before ExtendRecord: a blank entry added for a configured model would make Add
        // refuse the restored one.
        result.modelsRestored = RestoreFromCopy(result.record, copy->record);
        copyTime = copy->savedAt;
    }
    // The optional still counts as filled after its content was moved out, so this test, like the
    // one for the message below, tells whether anything was read.
    result.created = !loaded && result.modelsRestored == 0;
    result.modelsAdded = ExtendRecord(result.record, catalogue);
    engine::Log().error("progress record: '{}' is damaged ({}); kept aside under '{}'; {} model(s) restored from "
                        "the spare copy",
                        key, error.empty() ? "parts of it are unreadable" : error,
                        result.keptAsideUnder.empty() ? "(copy failed)" : result.keptAsideUnder,
                        result.modelsRestored);
    result.playerMessage = result.modelsRestored > 0
                               ? "Your saved progress was damaged. What was intact is kept, and " +
                                     std::to_string(result.modelsRestored) + " model(s) came back from the copy of " +
                                     copyTime + " UTC."
                           : loaded ? "Your saved progress was damaged. What was intact is kept."
                                    : "Your saved progress was damaged and could not be brought back.";
    Save(store, result.record);
    return result;
}

}  // namespace ProgressRecordStore

int ReadCoin(const engine::SaveStore& store) { return store.Load<int>(KeySaveManager::KeyCoin, SaveDefaults::Coin); }

}  // namespace game
