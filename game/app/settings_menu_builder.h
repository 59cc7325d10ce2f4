#pragma once
#include <string>

#include <glm/glm.hpp>

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace game {

class SettingController;

// Where the menu of toggles opens, next to its button.
struct SettingsMenuLayout {
    // BelowRightwards: under the button, its left edge in line with the button's, for a
    // button near the left edge of the screen.
    enum class Side { Below, Above, BelowRightwards };
    Side side = Side::Below;
    int columns = 1;  // toggles side by side, filled row by row from the button's side
};

// The settings button with its menu of toggles (music, sound, haptic, forgiving taps, find
// the rest, colour numbers) under `parent`: the button pinned at `anchor`, `pos` away from
// it, the menu hung from it as `layout` says. Paths: <parent>/Setting/BtnSetting,
// <parent>/Setting/Menu/BtnMussic, .../BtnSound, .../BtnHaptic, ...
SettingController& BuildSettingsMenu(engine::World& world, engine::Transform& parent, glm::vec2 anchor,
                                     glm::vec2 pos, SettingsMenuLayout layout = {});

}  // namespace game
