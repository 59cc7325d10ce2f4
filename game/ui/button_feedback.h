#pragma once

namespace engine {
class World;
}

namespace game {

// Click feedback for buttons, through the scene's sound service: the click sound (when sound
// is on) and the soft-impact haptic (when vibration is on). Nothing when there is no service.
struct ButtonFeedback {
    static void Click(engine::World& world);
    // The click sound alone.
    static void ClickSound(engine::World& world);
};

}  // namespace game
