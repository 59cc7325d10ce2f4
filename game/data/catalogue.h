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

// What a model costs to unlock and pays when won, as the catalogue content gives it.
struct ModelEconomy {
    // Highest values taken from content; anything above is a content mistake.
    static constexpr int kMaxPrice = 100000;
    static constexpr int kMaxReward = 10000;

    int price = 0;              // 0: never locked
    std::optional<int> reward;  // unset: the game derives it from the model's size
};

// The models of one category, in the order of their tiles.
struct DataConfig {
    OrderedMap<TypeModel, AssetModel> AssetModels;
    // Only models whose entry gives a price or reward are listed.
    OrderedMap<TypeModel, ModelEconomy> Economy;

    // The model's price and reward; free and size-derived when the content gives none.
    ModelEconomy EconomyOf(TypeModel model) const;

    // Authoring aid: logs "Key : <name>" per model, then the enumeration list of the category.
    void GetNameAllList() const;
};

// Content shapes:
//   Data/Catergory: {"Catergorys":[{"type":"Vehicle","icon":"Sprites/Catergory/Vehicle"}, ...]}
//   Data/<category>: {"AssetModels":[{"type":"Car","SpriteModelFullColor":"..",
//                                     "SpriteModelDefault":"..","price":300,"reward":120}, ...]}
// A malformed document gives nothing and the reason; a bad entry (unknown or repeated type, a
// missing picture path) is left out with a log line naming the path, the rest is kept. A
// price or reward that is not a whole number in range is refused with a log line and the
// model stays playable: free, with the reward its size gives.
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
