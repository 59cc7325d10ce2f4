/*
 * Turns the catalogue's JSON into typed tables of categories, model pictures and prices.
 * LoadCatalogue reads the category list first, then one config for each category it names, through
 * a reader the caller supplies. Faults are contained at the level where they occur: a bad entry is
 * logged and skipped, a bad config becomes an empty one, and only an unusable category list makes
 * the whole load fail.
 */
#include "game/data/catalogue.h"

#include "engine/log/log.h"
#include "game/data/catalogue_paths.h"

namespace game {

using nlohmann::ordered_json;

namespace {

// The pointer returned points into j, so it is valid only while the caller keeps that document
// alive and unchanged.
const ordered_json* EntryList(const ordered_json& j, const char* field, const std::string& path,
                              std::string* error) {
    // The order of the tests matters: indexing a const object by a missing key is undefined in the
    // JSON library, so contains() must pass first.
    if (!j.is_object() || !j.contains(field) || !j[field].is_array()) {
        if (error) *error = path + ": expected an object with a list \"" + field + "\"";
        return nullptr;
    }
    return &j[field];
}

// A field that is not text counts as absent; the caller decides what to log.
std::optional<std::string> StringField(const ordered_json& e, const char* field) {
    auto it = e.find(field);
    if (it == e.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}

// A whole number within 0..max, or nothing (with a log line) when the field is there but
// unusable. An absent field is nothing without a line.
std::optional<int> AmountField(const ordered_json& e, const char* field, int max, const std::string& path,
                               const std::string& model) {
    auto it = e.find(field);
    if (it == e.end()) return std::nullopt;
    // Only whole JSON numbers pass: 5 is accepted, while 5.0 and "5" are refused.
    if (it->is_number_integer()) {
        // Read wide and checked before narrowing: 3000000000 fails the range test as itself and is
        // not first squeezed into an int.
        const auto v = it->get<long long>();
        if (v >= 0 && v <= max) return int(v);
    }
    engine::Log().error("catalogue: {}: {} {} of {} refused (a whole number 0..{} is expected)", path, field,
                        it->dump(), model, max);
    return std::nullopt;
}

// The entry's price and reward; nothing when it gives neither.
std::optional<ModelEconomy> EconomyField(const ordered_json& e, const std::string& path, const std::string& model) {
    // Nothing here means no Economy entry is stored, and EconomyOf then answers with a default
    // ModelEconomy.
    if (!e.contains("price") && !e.contains("reward")) return std::nullopt;
    ModelEconomy out;
    // A refused price leaves the model free: a content mistake must not lock it away.
    out.price = AmountField(e, "price", ModelEconomy::kMaxPrice, path, model).value_or(0);
    // The reward stays empty when absent or refused, so "not given" remains distinct from a reward
    // of 0.
    out.reward = AmountField(e, "reward", ModelEconomy::kMaxReward, path, model);
    return out;
}

}  // namespace

ModelEconomy DataConfig::EconomyOf(TypeModel model) const {
    const ModelEconomy* e = Economy.Find(model);
    return e ? *e : ModelEconomy{};
}

std::optional<AssetCatergory> AssetCatergoryFromJson(const ordered_json& j, const std::string& path,
                                                     std::string* error) {
    const ordered_json* list = EntryList(j, "Catergorys", path, error);
    if (!list) return std::nullopt;
    AssetCatergory out;
    size_t i = 0;
    for (const auto& e : *list) {
        auto typeName = e.is_object() ? StringField(e, "type") : std::nullopt;
        auto type = typeName ? TypeCatergoryFromName(*typeName) : std::nullopt;
        auto icon = e.is_object() ? StringField(e, "icon") : std::nullopt;
        if (!type || !icon) {
            engine::Log().error("catalogue: {}: entry {} left out (needs a known \"type\" and an \"icon\")", path, i);
        } else if (!out.Catergorys.Add(*type, *icon)) {
            engine::Log().error("catalogue: {}: entry {} left out ({} is listed twice)", path, i, *typeName);
        }
        // Counts refused entries too, so the number in a log line is the zero-based position in
        // the file's list.
        ++i;
    }
    return out;
}

std::optional<DataConfig> DataConfigFromJson(const ordered_json& j, const std::string& path,
                                             std::string* error) {
    const ordered_json* list = EntryList(j, "AssetModels", path, error);
    if (!list) return std::nullopt;
    DataConfig out;
    size_t i = 0;
    for (const auto& e : *list) {
        auto typeName = e.is_object() ? StringField(e, "type") : std::nullopt;
        auto type = typeName ? TypeModelFromName(*typeName) : std::nullopt;
        auto full = e.is_object() ? StringField(e, "SpriteModelFullColor") : std::nullopt;
        auto plain = e.is_object() ? StringField(e, "SpriteModelDefault") : std::nullopt;
        if (!type || !full || !plain) {
            engine::Log().error(
                "catalogue: {}: entry {} left out (needs a known \"type\" and both picture paths)", path, i);
        } else if (!out.AssetModels.Add(*type, AssetModel{*full, *plain})) {
            engine::Log().error("catalogue: {}: entry {} left out ({} is listed twice)", path, i, *typeName);
        } else if (auto economy = EconomyField(e, path, *typeName)) {
            // Reached only after Add has accepted the model, so a second listing cannot overwrite
            // the price and reward of the first.
            out.Economy.Set(*type, *economy);
        }
        ++i;
    }
    return out;
}

// Logs each key on its own line, then all of them joined with a comma after each, the last
// included.
void DataConfig::GetNameAllList() const {
    std::string all;
    for (const auto& [type, asset] : AssetModels) {
        engine::Log().info("Key : {}", ToString(type));
        all += "TypeModel." + std::string(ToString(type)) + ",";
    }
    engine::Log().info("{}", all);
}

const DataConfig& Catalogue::Config(TypeCatergory catergory) const {
    // Static, so the reference handed out for an unknown category stays valid after the call.
    static const DataConfig empty;
    const DataConfig* c = configs.Find(catergory);
    return c ? *c : empty;
}

// Gives nothing both when the document cannot be read and when its list is unusable, each with its
// own log line; the caller picks the substitute.
std::optional<DataConfig> LoadDataConfig(const JsonReader& read, TypeCatergory catergory) {
    std::string path = CataloguePaths::Config(catergory);
    std::string error;
    auto doc = read(path, &error);
    if (!doc) {
        engine::Log().error("catalogue: cannot read {}: {}", path, error);
        return std::nullopt;
    }
    auto config = DataConfigFromJson(*doc, path, &error);
    if (!config) engine::Log().error("catalogue: {}", error);
    return config;
}

std::optional<Catalogue> LoadCatalogue(const JsonReader& read) {
    std::string error;
    auto doc = read(CataloguePaths::Catergory, &error);
    if (!doc) {
        engine::Log().error("catalogue: cannot read {}: {}", CataloguePaths::Catergory, error);
        return std::nullopt;
    }
    auto cats = AssetCatergoryFromJson(*doc, CataloguePaths::Catergory, &error);
    if (!cats) {
        engine::Log().error("catalogue: {}", error);
        return std::nullopt;
    }
    Catalogue out;
    // Moved into place before the loop, which walks out.assetCatergory; cats must not be used
    // after this.
    out.assetCatergory = std::move(*cats);
    // Every listed category gets a config, an empty one if its file fails, so one bad file leaves
    // the other categories usable.
    for (const auto& [cat, icon] : out.assetCatergory.Catergorys)
        out.configs.Set(cat, LoadDataConfig(read, cat).value_or(DataConfig{}));
    return out;
}

}  // namespace game
