#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace pipeline {

struct CatalogueCategory {
    std::string type;               // TypeCatergory value name
    std::string iconModel;          // model whose picture makes the category icon
    std::vector<std::string> models;  // TypeModel value names, in list order
};

// The authored catalogue: categories in button order, models in tile order.
struct Catalogue {
    std::vector<CatalogueCategory> categories;
};

std::optional<Catalogue> CatalogueFromJson(const nlohmann::json& j, std::string* error);

// Resource paths (no extension) the game looks pictures up by.
std::string ModelSpritePath(const std::string& model, bool fullColour);
std::string CategoryIconPath(const std::string& category);
std::string TemplatePath(const std::string& category, const std::string& model);

// The economy of the shipped catalogue: the first kFreeModels of each category cost nothing,
// the next ones kPriceStep more each, up to kMaxPrice; the win reward grows with the size.
constexpr int kFreeModels = 2;
constexpr int kPriceStep = 300;
constexpr int kMaxPrice = 1200;
int UnlockPriceAt(int indexInCategory);

// The catalogue documents the game loads: Data/Catergory and Data/<Category>, the latter with
// each model's price and its win reward from `marbles` (model name -> marble count).
nlohmann::ordered_json CategoryListJson(const Catalogue& c);
nlohmann::ordered_json CategoryModelsJson(const CatalogueCategory& c, const std::map<std::string, int>& marbles);

}  // namespace pipeline
