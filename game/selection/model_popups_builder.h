#pragma once
#include "engine/core/world.h"

namespace game {

class PopupChooseModelController;
class PopupResetDataModel;
class PopupUnLock;

struct ModelPopups {
    PopupUnLock* unlock = nullptr;
    PopupResetDataModel* reset = nullptr;
};

// The unlock and reset popups over the selection screen, and the gate on its model list that
// sends a locked model's tile to the first and a finished model's tile to the second.
ModelPopups BuildModelPopups(engine::World& world, PopupChooseModelController& home);

}  // namespace game
