#pragma once
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "game/data/ordered_map.h"
#include "game/data/type_catergory.h"
#include "game/data/type_model.h"

namespace game {

// A model's two pictures, as sprite resource paths.
struct AssetModel {
    std::string SpriteModelFullColor;
    std::string SpriteModelDefault;
};

// The categories on offer, in the order of their buttons, with their icons.
struct AssetCatergory {
    OrderedMap<TypeCatergory, std::string> Catergorys;
};

// The models of one category, in the order of their tiles.
struct DataConfig {
    OrderedMap<TypeModel, AssetModel> AssetModels;

    // Authoring aid: logs "Key : <name>" per model, then the enumeration list of the category.
    void GetNameAllList() const;
};

// Content shapes:
//   Data/Catergory: {"Catergorys":[{"type":"Vehicle","icon":"Sprites/Catergory/Vehicle"}, ...]}
//   Data/<category>: {"AssetModels":[{"type":"Car","SpriteModelFullColor":"..",
//                                     "SpriteModelDefault":".."}, ...]}
// A malformed document gives nothing and the reason; a bad entry (unknown or repeated type, a
// missing picture path) is left out with a log line naming the path, the rest is kept.
std::optional<AssetCatergory> AssetCatergoryFromJson(const nlohmann::ordered_json& j,
                                                     const std::string& path, std::string* error);
std::optional<DataConfig> DataConfigFromJson(const nlohmann::ordered_json& j, const std::string& path,
                                             std::string* error);

// Reads a JSON document by resource path; nothing (and the reason) when it is missing or
// cannot be parsed.
using JsonReader =
    std::function<std::optional<nlohmann::ordered_json>(const std::string& path, std::string* error)>;

// The whole catalogue: categories in order, and each category's models.
struct Catalogue {
    AssetCatergory assetCatergory;
    OrderedMap<TypeCatergory, DataConfig> configs;

    // The category's models; an empty list for a category whose configuration is unusable.
    const DataConfig& Config(TypeCatergory catergory) const;
};

// Loads the category list and every category's configuration. A missing or malformed file
// is logged with its path: a bad configuration leaves its category without models, a bad
// category list gives nothing.
std::optional<Catalogue> LoadCatalogue(const JsonReader& read);
std::optional<DataConfig> LoadDataConfig(const JsonReader& read, TypeCatergory catergory);

}  // namespace game
