#pragma once
#include "game/data/catalogue.h"

namespace engine {
class World;
}

namespace game {

// Queues every tile picture of the catalogue (coloured and uncoloured) to be decoded in the
// background, so opening a category's list does not decode a dozen pictures in one frame.
void PrefetchTilePictures(engine::World& world, const Catalogue& catalogue);

}  // namespace game
