#pragma once
#include "engine/core/world.h"

namespace game {

struct GameSceneObjects;
struct GameSceneSource;

// Adds the screens to the game scene: the canvas, the gameplay HUD over the session, the
// catalogue screen that owns the progress record (and becomes the session's record owner),
// the click feedback, the analytics journal (under the save folder) and keyboard play.
void BuildGameScreens(engine::World& world, GameSceneObjects& objects, std::shared_ptr<const GameSceneSource> source);

}  // namespace game
