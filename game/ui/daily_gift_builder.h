#pragma once
#include "engine/core/world.h"

namespace game {

class PopupChooseModelController;
class PopupDaily;

// The daily gift popup over the catalogue screen (`PopupDaily` under the screen's root): a
// card with the gift, the video button with its 600 coins, "no thanks" for 200 and a close
// button.
PopupDaily& BuildDailyGift(engine::World& world, PopupChooseModelController& home);

}  // namespace game
