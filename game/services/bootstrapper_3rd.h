#pragma once

namespace engine {
class GameObject;
class World;
}  // namespace engine

namespace game {

// Run once when the app starts, before the first scene: the persistent "Services" object with
// remote configuration, the analytics door, the dependency check, attribution and the social
// service. Reads the settings already given to the services. A second call changes nothing.
struct Bootstrapper3rd {
    static engine::GameObject& Execute(engine::World& world);
};

}  // namespace game
