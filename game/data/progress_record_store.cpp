#include "game/data/progress_record_store.h"

#include "engine/log/log.h"
#include "game/data/key_save_manager.h"
#include "game/data/persisted_keys.h"
#include "game/data/record_json.h"
#include "game/data/record_setup.h"

namespace game {

namespace ProgressRecordStore {

std::optional<DataCatergory> Load(const engine::SaveStore& store, std::string* error) {
    const std::string& key = KeySaveManager::KeyDataProgressModels;
    if (!store.Exists(key)) {
        if (error) *error = "no record stored";
        return std::nullopt;
    }
    auto doc = store.Load<engine::Document>(key);
    if (!doc) {
        if (error) *error = "the stored value is not a readable document";
        return std::nullopt;
    }
    return DataCatergoryFromJson(*doc, error);
}

bool Save(engine::SaveStore& store, const DataCatergory& record) {
    return store.Save(KeySaveManager::KeyDataProgressModels, engine::Document(ToJson(record)));
}

SetUpResult SetUp(engine::SaveStore& store, const Catalogue& catalogue) {
    const std::string& key = KeySaveManager::KeyDataProgressModels;
    SetUpResult result;
    if (store.Exists(key)) {
        std::string error;
        if (auto loaded = Load(store, &error)) {
            result.record = std::move(*loaded);
            result.modelsAdded = ExtendRecord(result.record, catalogue);
            return result;
        }
        std::string aside;
        for (int n = 1; aside.empty() || store.Exists(aside); ++n) aside = key + ".unreadable-" + std::to_string(n);
        if (store.Copy(key, aside)) result.keptAsideUnder = aside;
        engine::Log().error("progress record: cannot read '{}' ({}); kept aside under '{}', starting afresh", key,
                            error, result.keptAsideUnder.empty() ? "(copy failed)" : result.keptAsideUnder);
    }
    result.record = BuildFreshRecord(catalogue);
    result.created = true;
    Save(store, result.record);
    return result;
}

}  // namespace ProgressRecordStore

int ReadCoin(const engine::SaveStore& store) { return store.Load<int>(KeySaveManager::KeyCoin, SaveDefaults::Coin); }

}  // namespace game
