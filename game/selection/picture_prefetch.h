#pragma once
#include "game/data/catalogue.h"

namespace engine {
class World;
}

namespace game {

// Queues every tile picture of the catalogue (coloured and uncoloured) to be decoded in the
// background, so opening a category's list does not decode a dozen pictures in one frame.
void PrefetchTilePictures(engine::World& world, const Catalogue& catalogue);

// Queues what the game scene shows when it is built: the UI art and category icons, then the coloured tile
// pictures (the how-to-play showcase), then the uncoloured ones. Called while the loading
// screen is up, so building the game scene takes decoded pictures instead of decoding them.
void PrefetchGameScenePictures(engine::World& world, const Catalogue& catalogue);

}  // namespace game
