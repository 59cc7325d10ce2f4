#pragma once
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

// The catalogue documents the game loads: Data/Catergory and Data/<Category>.
nlohmann::ordered_json CategoryListJson(const Catalogue& c);
nlohmann::ordered_json CategoryModelsJson(const CatalogueCategory& c);

}  // namespace pipeline
