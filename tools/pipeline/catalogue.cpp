/*
 * Turns the authored catalogue JSON into a checked Catalogue and writes the JSON documents the
 * game loads from it. CatalogueFromJson stops at the first problem, so the two writers can take
 * for granted that each category has a non-empty model list without repeats. Order matters
 * throughout: entries are written in the order they were read, and a model's position sets its
 * price.
 */
#include "tools/pipeline/catalogue.h"

#include <algorithm>
#include <set>

#include "game/gameplay/coin_wallet.h"

namespace pipeline {

std::optional<Catalogue> CatalogueFromJson(const nlohmann::json& j, std::string* error) {
    auto fail = [&](const std::string& m) {
        if (error) *error = m;
        return std::nullopt;
    };
    if (!j.is_object() || !j.contains("categories") || !j["categories"].is_array())
        return fail("catalogue needs a \"categories\" array");
    Catalogue c;
    std::set<std::string> seenCategories;
    for (const auto& e : j["categories"]) {
        if (!e.is_object() || !e.contains("type") || !e["type"].is_string() ||
            !e.contains("models") || !e["models"].is_array())
            return fail("each category needs \"type\" and \"models\"");
        CatalogueCategory cat;
        cat.type = e["type"].get<std::string>();
        if (!seenCategories.insert(cat.type).second) return fail("category listed twice: " + cat.type);
        // Fresh for each category, so this catches repeats only within one list; CheckContent
        // reports a model that sits in two categories.
        std::set<std::string> seen;
        for (const auto& m : e["models"]) {
            if (!m.is_string()) return fail(cat.type + ": model names are strings");
            if (!seen.insert(m.get<std::string>()).second)
                return fail(cat.type + ": model listed twice: " + m.get<std::string>());
            cat.models.push_back(m.get<std::string>());
        }
        // Must come before the icon default, because front() on an empty vector is undefined.
        if (cat.models.empty()) return fail(cat.type + ": no models");
        cat.iconModel = e.value("icon", cat.models.front());
        if (!seen.count(cat.iconModel)) return fail(cat.type + ": icon model not in the category");
        c.categories.push_back(std::move(cat));
    }
    return c;
}

std::string ModelSpritePath(const std::string& model, bool fullColour) {
    return "Sprites/Models/" + model + (fullColour ? "_FullColor" : "_Default");
}
std::string CategoryIconPath(const std::string& category) { return "Sprites/Catergory/" + category; }
// CheckContent builds this same path, plus ".json", to find a template, so the two must change
// together.
std::string TemplatePath(const std::string& category, const std::string& model) {
    return "PrefabModel/" + category + "/" + model;
}

nlohmann::ordered_json CategoryListJson(const Catalogue& c) {
    nlohmann::ordered_json j;
    j["Catergorys"] = nlohmann::ordered_json::array();
    for (const auto& cat : c.categories)
        j["Catergorys"].push_back({{"type", cat.type}, {"icon", CategoryIconPath(cat.type)}});
    return j;
}

int UnlockPriceAt(int indexInCategory) {
    if (indexInCategory < kFreeModels) return 0;
    // With the current constants, indexes 0 and 1 are free, 2 costs 300, 3 costs 600, 4 costs 900,
    // and 5 onwards stay at 1200.
    return std::min((indexInCategory - kFreeModels + 1) * kPriceStep, kMaxPrice);
}

nlohmann::ordered_json CategoryModelsJson(const CatalogueCategory& c, const std::map<std::string, int>& marbles) {
    nlohmann::ordered_json j;
    j["AssetModels"] = nlohmann::ordered_json::array();
    int index = 0;
    for (const auto& m : c.models) {
        auto size = marbles.find(m);
        // A model absent from marbles gets the reward for a size of 0 rather than an error.
        j["AssetModels"].push_back({{"type", m},
                                    {"SpriteModelFullColor", ModelSpritePath(m, true)},
                                    {"SpriteModelDefault", ModelSpritePath(m, false)},
                                    {"price", UnlockPriceAt(index++)},
                                    {"reward", game::WinRewardFor(size == marbles.end() ? 0 : size->second)}});
    }
    return j;
}

}  // namespace pipeline
