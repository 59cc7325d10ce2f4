#pragma once
#include <filesystem>

#include "game/scenes/game_scene.h"

namespace engine {
class ImageStore;
}

namespace game {

// Adds the player's own models from the save folder to what the game plays: their names
// registered as model values, the My_Models category at the end of the catalogue (only when
// there is at least one), templates read from the save folder, and pictures through the image
// store with "My_Models/" mounted on that folder.
void AddPlayerModels(GameSceneSource& source, const std::filesystem::path& saveDir,
                     engine::ImageStore& images);

}  // namespace game
