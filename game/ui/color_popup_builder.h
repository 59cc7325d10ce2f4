#pragma once
#include "engine/core/world.h"

namespace game {

class ColorController;
class PopupUIGamePlay;
class SettingController;
struct GameSceneObjects;

// The background colour popup inside the HUD (`PopupChageColorBg`): the picker, a swatch
// that previews the colour behind the model's picture, and save, default and close. Hooks it
// to the HUD's colour button (which then shows) and to the session's model pictures.
ColorController& BuildColorPopup(engine::World& world, PopupUIGamePlay& hud, const GameSceneObjects& scene,
                                 SettingController* settings);

}  // namespace game
