#pragma once
#include "engine/core/world.h"

namespace game {

struct GameSceneObjects;
class PopupUIGamePlay;

// Builds the gameplay HUD under the canvas as "UIGamePlay": back, replay, pause, tips,
// background colour and view-reset buttons, the playing / won / finished-model groups, the
// tips popup and the pause panel, the win effects; and places the session's own pieces in it
// (the input area behind everything, the progress bar at the top, the bucket bar and the
// auto-fill buttons at the bottom). The HUD starts hidden; the session shows it.
PopupUIGamePlay& BuildGameplayHud(engine::World& world, engine::Transform& canvas, const GameSceneObjects& scene);

}  // namespace game
