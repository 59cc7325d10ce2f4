#pragma once
#include "engine/core/world.h"

namespace game {

class PanelRating;
class PopupUIGamePlay;

// The rating prompt inside the HUD (so it closes with it), handed to the HUD's rating call
// point and to the session's reward popup seam; and the in-app review with its small dialog
// on `canvas`.
PanelRating& BuildRatingPrompt(engine::World& world, engine::Transform& canvas, PopupUIGamePlay& hud);

}  // namespace game
