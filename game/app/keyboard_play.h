#pragma once
#include <string>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/world.h"

namespace engine {
class Button;
}

namespace game {

class ColorBucketController;
class RotateWithMouse;

// Plays the game from the keyboard. A key does what one of the screen's buttons does, by
// pressing that very button, and only when a tap on it would click it (shown, interactable,
// nothing over it): 1-9 pick the buckets in bar order, R resets the view, F switches
// auto-fill, Space or P pause (and resume), Esc goes back (closes the topmost popup, leaves
// the model or its list; on the catalogue it does nothing). The arrows and W/A/S/D turn the
// model wherever a drag over it would; + and - step the zoom as the wheel does.
class KeyboardPlay : public engine::Component {
public:
    // How fast a held arrow turns the model.
    static constexpr float kTurnDegreesPerSecond = 90.0f;
    // A held zoom key steps again after this delay, then at this interval (real seconds).
    static constexpr double kRepeatDelaySeconds = 0.35;
    static constexpr double kRepeatIntervalSeconds = 0.08;

    engine::Handle<ColorBucketController> bucketBar;
    engine::Handle<RotateWithMouse> rotate;

    // The button Esc would press now, if any (the topmost way back).
    engine::Button* BackButton();

protected:
    void Update() override;

private:
    bool PressFirstClickable(const std::string& under, std::initializer_list<const char*> names);
    bool SelectBucket(int position);
    void Turn();
    void Zoom();

    double zoomHeldFor_ = 0;
    double nextZoomStep_ = 0;
};

// The keys, for the tips panel.
const char* KeyboardPlayHelp();

}  // namespace game
