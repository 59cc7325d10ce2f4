/*
 * Connects the catalogue code to the resource store, through a reader function for JSON documents
 * and a loader for the palette asset that logs its failures.
 */
#include "game/data/resource_json_reader.h"

#include "engine/log/log.h"
#include "game/data/catalogue_paths.h"

namespace game {

JsonReader ResourceJsonReader(const engine::ResourceStore& resources) {
    return [&resources](const std::string& path, std::string* error) { return resources.ReadJson(path, error); };
}

std::optional<DataAssetContent> LoadDataAssetContent(const engine::ResourceStore& resources) {
    std::string error;
    auto doc = resources.ReadJson(CataloguePaths::DataAsset, &error);
    if (!doc) {
        engine::Log().error("catalogue: cannot read {}: {}", CataloguePaths::DataAsset, error);
        return std::nullopt;
    }
    auto content = DataAssetContentFromJson(*doc, &error);
    // The document was read but has the wrong content; the empty result is passed on to the caller
    // after logging.
    if (!content) engine::Log().error("catalogue: {}: {}", CataloguePaths::DataAsset, error);
    return content;
}

}  // namespace game
