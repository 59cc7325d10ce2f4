#include "game/ui/button_feedback.h"

#include "game/app/sound_controller.h"

namespace game {

void ButtonFeedback::Click(engine::World&) {
    if (SoundController* sound = SoundController::I()) sound->PlayClick();
}

void ButtonFeedback::ClickSound(engine::World&) {
    if (SoundController* sound = SoundController::I()) sound->PlayClickSound();
}

}  // namespace game
