#pragma once
#include <filesystem>

#include "game/scenes/game_scene.h"

namespace engine {
class ImageStore;
}

namespace game {

// Brings the catalogue's My_Models category in line with the save folder: the models' names
// registered as model values, the category at the end of the catalogue when there is at least
// one model, and gone when there is none.
void ApplyPlayerModels(Catalogue& catalogue, const std::filesystem::path& saveDir);

// Adds the player's own models from the save folder to what the game plays: the catalogue as
// ApplyPlayerModels makes it (again on each refresh, as models come and go while the game
// runs), templates read from the save folder, and pictures through the image store with
// "My_Models/" mounted on that folder.
void AddPlayerModels(GameSceneSource& source, const std::filesystem::path& saveDir,
                     engine::ImageStore& images);

}  // namespace game
