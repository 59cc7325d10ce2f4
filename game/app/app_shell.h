#pragma once

namespace engine {
class World;
}

namespace game {

// The pieces of the app that outlive every scene load: the scene-load listener, the
// preference store's writer and the developer panel. Made once, before the first scene; a second call does nothing.
void SetUpAppShell(engine::World& world);

}  // namespace game
