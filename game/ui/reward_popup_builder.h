#pragma once
#include <glm/glm.hpp>

#include "engine/core/world.h"

namespace game {

class GamePlayController;
class PopupRVGold;
class PopupUIGamePlay;

// The coin reward popup inside the HUD, under the rating prompt, with the HUD's coin label;
// the session opens it through its reward popup seam.
PopupRVGold& BuildRewardPopup(engine::World& world, PopupUIGamePlay& hud, GamePlayController* session);

// A coin icon with the balance, pinned at `anchor` of `parent`, `pos` away from it.
engine::GameObject& BuildCoinLabel(engine::World& world, engine::Transform& parent, glm::vec2 anchor, glm::vec2 pos);

}  // namespace game
