#pragma once

namespace engine {
class Transform;
class World;
}  // namespace engine

namespace game {

class PopupWellCome;
struct GameSceneObjects;

// The welcome screen over the game scene's canvas, last so it lies over every screen, with
// its turning marble ball in the 3D view. Shown when `show` (a first launch), else built
// hidden after storing the first-run flags its creation stores. Paths:
// Canvas/PopupWellCome/BtnPlay, Canvas/PopupWellCome/Loading.
PopupWellCome& BuildWelcomeScreen(engine::World& world, engine::Transform& canvas, GameSceneObjects& scene,
                                  bool show);

}  // namespace game
