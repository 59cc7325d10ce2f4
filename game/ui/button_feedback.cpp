/*
 * Forwards button clicks to the feedback service that Services finds for the given world.
 */
#include "game/ui/button_feedback.h"

#include "game/services/services.h"

namespace game {

void ButtonFeedback::Click(engine::World& world) { Services::Of(world).feedback().PlayClick(); }

void ButtonFeedback::ClickSound(engine::World& world) { Services::Of(world).feedback().PlayClickSound(); }

}  // namespace game
