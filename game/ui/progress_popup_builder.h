#pragma once
#include "engine/core/world.h"

namespace game {

class PopupProcessController;
class PopupUIGamePlay;
struct GameSceneObjects;

// The progress popup inside the HUD (`PopupProcess`), opened by a tap on the HUD's progress
// bar: the model's pictures, the percent, continue and a close button.
PopupProcessController& BuildProgressPopup(engine::World& world, PopupUIGamePlay& hud, const GameSceneObjects& scene);

}  // namespace game
