#pragma once
#include "game/data/data_asset.h"

namespace engine {
class World;
}

namespace game {

// The build index of the loading scene the app opens on.
inline constexpr int kLoadingSceneIndex = 0;

// The loading scene: the title, a turning ball of marbles in the palette's colours (a few
// stock colours without one) and the loading bar, under the loader that then opens the game
// scene.
void BuildLoadingScene(engine::World& world, const DataAssetContent* palette);

}  // namespace game
