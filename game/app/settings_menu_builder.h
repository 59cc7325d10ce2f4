#pragma once
#include <string>

#include <glm/glm.hpp>

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace game {

class SettingController;

// The settings button with its menu of three toggles (music, sound, haptic) under `parent`:
// the button pinned at `anchor`, `pos` away from it; the menu drops down from the button
// when `down`, else rises above it. Paths: <parent>/Setting/BtnSetting,
// <parent>/Setting/Menu/BtnMussic, .../BtnSound, .../BtnHaptic.
SettingController& BuildSettingsMenu(engine::World& world, engine::Transform& parent, glm::vec2 anchor,
                                     glm::vec2 pos, bool down = true);

}  // namespace game
