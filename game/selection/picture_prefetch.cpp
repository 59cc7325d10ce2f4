#include "game/selection/picture_prefetch.h"

#include "engine/core/world.h"
#include "engine/ui/image_store.h"

namespace game {

void PrefetchTilePictures(engine::World& world, const Catalogue& catalogue) {
    auto& images = world.Get<engine::ImageStore>();
    for (const auto& [catergory, config] : catalogue.configs)
        for (const auto& [model, pictures] : config.AssetModels) {
            if (!pictures.SpriteModelFullColor.empty()) images.Prefetch(pictures.SpriteModelFullColor);
            if (!pictures.SpriteModelDefault.empty()) images.Prefetch(pictures.SpriteModelDefault);
        }
}

}  // namespace game
