#pragma once
#include <optional>

#include <glm/glm.hpp>

namespace engine {

class Button;
class GameObject;
class World;

// Where a tap on an element lands: its rectangle's centre in screen pixels, as of the last
// layout. Nothing when the element is on no canvas.
std::optional<glm::vec2> ScreenCentre(GameObject& element);

// The object whose click handler a tap at this screen point reaches: the topmost hit target
// there, or the nearest of its parents that takes clicks. Null when nothing takes it.
GameObject* ClickTakerAt(World& world, glm::vec2 screen);

// Whether a player's tap on the button would click it now: shown, interactable, its centre
// on the screen and nothing over it that takes the tap instead. Keyboard shortcuts ask this
// so a key works exactly where its button does.
bool TapWouldClick(World& world, Button& button);

}  // namespace engine
