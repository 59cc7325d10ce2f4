/*
 * Walks a content folder from the palette to the category list, then to each category's models and
 * their templates, gathering faults instead of stopping at the first. The palette is read first
 * because template and colour checks need its size and colours. The game's own parsers do the
 * loading, and since they drop entries they cannot use, the raw JSON is compared with the parsed
 * result to expose the losses. Only an unusable category list ends the walk early; other failures
 * skip just the item concerned.
 */
#include "tools/pipeline/content_check.h"

#include <cstdio>
#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "game/data/catalogue.h"
#include "game/data/data_asset.h"
#include "game/data/type_catergory.h"
#include "game/data/type_model.h"
#include "game/model/marble_preparation.h"
#include "game/model/model_template.h"
#include "tools/pipeline/content_hash.h"

namespace pipeline {

ContentReport CheckContent(const std::string& dir, const ContentLimits& limits) {
    namespace fs = std::filesystem;
    ContentReport report;
    auto fault = [&](const std::string& path, const std::string& what) {
        report.faults.push_back(path + ": " + what);
    };
    // Returns false after recording the fault itself, so callers only have to skip what depended
    // on the file. The path is relative to dir and doubles as the fault's label.
    auto readJson = [&](const std::string& rel, nlohmann::ordered_json* out) {
        bool ok = false;
        std::string text = ReadText(dir + "/" + rel, &ok);
        if (!ok) {
            fault(rel, "missing");
            return false;
        }
        *out = nlohmann::ordered_json::parse(text, nullptr, false);
        // With exceptions turned off, a syntax error yields a discarded value instead of a throw,
        // and this is the only sign of it.
        if (out->is_discarded()) {
            fault(rel, "not valid JSON");
            return false;
        }
        return true;
    };
    // The resource path has no extension, as in the JSON; ".png" is added here for the file on
    // disk.
    auto needPicture = [&](const std::string& resource, const std::string& where) {
        if (resource.empty()) return fault(where, "no picture path");
        if (!fs::is_regular_file(dir + "/" + resource + ".png"))
            fault(where, "picture " + resource + ".png missing");
    };

    // The palette, read the way the game reads it; each name must carry its own number.
    int paletteSize = 0;
    std::vector<glm::vec3> palette;
    nlohmann::ordered_json assetJson;
    if (readJson("Data/DataAsset.json", &assetJson)) {
        std::string err;
        auto asset = game::DataAssetContentFromJson(assetJson, &err);
        if (!asset) {
            fault("Data/DataAsset.json", err);
        } else {
            paletteSize = int(asset->listMaterials.size());
            for (const auto& m : asset->listMaterials) {
                // The vec3 conversion keeps the colour channels only. palette and paletteNames
                // grow together, so one colour number indexes both.
                palette.push_back(glm::vec3(m.material.color));
                report.paletteNames.push_back(m.name);
            }
            if (paletteSize < 2) fault("Data/DataAsset.json", "needs the base look and at least one colour");
            for (int i = 0; i < paletteSize; ++i) {
                const std::string& name = asset->listMaterials[size_t(i)].name;
                // Marbles refer to colours by number, so the number in the name must equal the
                // list position: material 3 has to parse to 3. PaletteToDataAsset writes names
                // from the same index.
                auto n = game::ParseColourNumber(name);
                if (!n || *n != i)
                    fault("Data/DataAsset.json", "material " + std::to_string(i) + " is named '" + name +
                                                     "', which does not carry its number");
            }
        }
    }

    nlohmann::ordered_json categoriesJson;
    if (!readJson("Data/Catergory.json", &categoriesJson)) return report;
    std::string err;
    auto categories = game::AssetCatergoryFromJson(categoriesJson, "Data/Catergory", &err);
    if (!categories) {
        fault("Data/Catergory.json", err);
        return report;
    }
    // The game leaves out entries it cannot use; for shipped content that is a fault.
    if (categoriesJson["Catergorys"].size() != categories->Catergorys.size())
        fault("Data/Catergory.json", "an entry has an unknown or repeated category name");
    // Declared outside the category loop so that it remembers models across all categories.
    std::set<game::TypeModel> seenModels;
    for (const auto& [catergory, icon] : categories->Catergorys) {
        const std::string type(game::ToString(catergory));
        needPicture(icon, "Data/Catergory.json " + type);
        const std::string listPath = "Data/" + type + ".json";
        nlohmann::ordered_json listJson;
        if (!readJson(listPath, &listJson)) continue;
        auto config = game::DataConfigFromJson(listJson, "Data/" + type, &err);
        if (!config) {
            fault(listPath, err);
            continue;
        }
        // A shorter parsed list means entries were dropped: 12 raw entries against 11 parsed ones
        // gives one fault for the file, without naming the entry.
        if (listJson["AssetModels"].size() != config->AssetModels.size())
            fault(listPath, "an entry has an unknown or repeated model name, or no pictures");
        if (config->AssetModels.size() == 0) fault(listPath, "no models");
        for (const auto& [typeModel, pictures] : config->AssetModels) {
            const std::string model(game::ToString(typeModel));
            // The game caches templates by model alone, so a model belongs to one category.
            if (!seenModels.insert(typeModel).second) fault(listPath, model + " is listed in two categories");
            needPicture(pictures.SpriteModelFullColor, listPath + " " + model);
            needPicture(pictures.SpriteModelDefault, listPath + " " + model);
            const std::string templPath = "PrefabModel/" + type + "/" + model + ".json";
            bool ok = false;
            std::string text = ReadText(dir + "/" + templPath, &ok);
            if (!ok) {
                fault(templPath, "missing");
                continue;
            }
            auto t = game::TemplateFromText(text, &err);
            if (!t) {
                fault(templPath, "does not load: " + err);
                continue;
            }
            // The file is found by its path, so the model name stored inside is compared
            // separately; a copied template that kept its old name shows up here.
            if (t->type != model) fault(templPath, "names model '" + t->type + "'");
            for (const auto& f : CheckTemplate(*t, paletteSize, &limits)) fault(templPath, f);
            std::vector<int> colours = t->ColourNumbers();
            // The entry is filled for any template that loads, even if the checks above found
            // faults in it. It holds its own copy of colours, as ClosePairs still needs the list
            // below.
            ContentReport::Model entry{type, model, int(t->parts.size()), int(colours.size()), t->MarbleCount(),
                                       colours, NearestPair(palette, colours)};
            // A pair confused under two deficiencies gives two faults, each with its own distance.
            for (const ColourPair& p : ClosePairs(palette, colours, kConfusedDistance)) {
                char why[160];
                // snprintf cuts the text to the buffer, so long material names shorten the message
                // instead of overrunning it. The at() lookups stay in range because EachPair drops
                // numbers outside the palette.
                std::snprintf(why, sizeof why, "%s and %s look alike to %s eyes (distance %.1f, at least %.0f needed)",
                              report.paletteNames.at(size_t(p.a)).c_str(), report.paletteNames.at(size_t(p.b)).c_str(),
                              ToString(p.deficiency), p.distance, kConfusedDistance);
                fault(templPath, why);
            }
            report.models.push_back(std::move(entry));
        }
    }
    return report;
}

}  // namespace pipeline
