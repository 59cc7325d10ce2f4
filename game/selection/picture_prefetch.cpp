/*
 * Walks the catalogue and hands picture paths to the image store. One template does the walk, and
 * its callers pass a function that picks which pictures of a model are wanted.
 */
#include "game/selection/picture_prefetch.h"

#include <array>

#include "engine/core/world.h"
#include "engine/ui/image_store.h"

namespace game {

namespace {

// Pick returns an array of pointers to path strings. The pointers refer to the catalogue's own
// strings, so Pick has to take the model by reference; a by-value parameter would leave them
// dangling.
template <typename Pick>
void PrefetchEach(engine::ImageStore& images, const Catalogue& catalogue, Pick pick) {
    for (const auto& [catergory, config] : catalogue.configs)
        for (const auto& [model, pictures] : config.AssetModels)
            for (const std::string* path : pick(pictures))
                if (!path->empty()) images.Prefetch(*path);
}

}  // namespace

void PrefetchTilePictures(engine::World& world, const Catalogue& catalogue) {
    PrefetchEach(world.Get<engine::ImageStore>(), catalogue, [](const AssetModel& p) {
        return std::array{&p.SpriteModelFullColor, &p.SpriteModelDefault};
    });
}

void PrefetchGameScenePictures(engine::World& world, const Catalogue& catalogue) {
    auto& images = world.Get<engine::ImageStore>();
    images.PrefetchFolder("Sprites/UI");
    for (const auto& [catergory, icon] : catalogue.assetCatergory.Catergorys)
        if (!icon.empty()) images.Prefetch(icon);
    // Two walks instead of one pick of both pictures: a single walk would alternate coloured and
    // uncoloured model by model.
    PrefetchEach(images, catalogue, [](const AssetModel& p) { return std::array{&p.SpriteModelFullColor}; });
    PrefetchEach(images, catalogue, [](const AssetModel& p) { return std::array{&p.SpriteModelDefault}; });
}

}  // namespace game
