#pragma once
#include "engine/core/component.h"

namespace game {

// One page of the tips popup with its close button. Closing the HUD's tips popup goes
// through the HUD, so the session it holds is released.
class ItemTuT : public engine::Component {
public:
    engine::ObjectId BtnClose;

    void OnClickClose();
};

}  // namespace game
