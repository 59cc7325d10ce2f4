#pragma once
#include <string>

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace app::script {

class Device;

// Taps a button at its centre through the device's fingers, after dragging the list it sits
// in until it shows. Throws ScriptFailure saying why a player could not press it: hidden,
// not a button, not interactable, covered, out of the list's reach, or the tap not taken.
void PressButton(Device& device, engine::GameObject& button, const std::string& label);

// Runs frames (a second at most) until the screen holding the button takes clicks, as a
// person waits for a screen that has just appeared. For commands that pace themselves.
void WaitUntilItTakesClicks(Device& device, engine::GameObject& button);

// Where an object path leaves the scene, and what is there instead.
std::string DescribeMissingObject(engine::World& world, const std::string& path);

}  // namespace app::script
